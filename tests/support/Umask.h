#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace qz::test {

// A umask for the scope of a test: what an office user set so that the others of
// the office can read the files he makes (002, 022) or not (027).
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_old;
};

// The permission bits of a file (0 when it is not there).
inline unsigned fileMode(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return unsigned(st.st_mode) & 07777u;
}

// The umasks the tests of files made for others try.
inline constexpr mode_t kOfficeUmasks[] = {002, 022, 027};

} // namespace qz::test
