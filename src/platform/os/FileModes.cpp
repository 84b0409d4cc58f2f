#include "platform/os/FileModes.h"

#include <QFile>

#include <mutex>
#include <sys/stat.h>

namespace qz::os {

namespace {

// The umask as /proc tells it (Linux 4.7 and later); -1 where it does not.
int umaskFromProc() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (!line.startsWith("Umask:")) continue;
        bool ok = false;
        const int mask = line.mid(6).trimmed().toInt(&ok, 8);
        return ok ? mask : -1;
    }
    return -1;
}

// Reading the umask otherwise sets it: set it back at once, one thread at a time.
int umaskBySetting() {
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return int(mask);
}

} // namespace

unsigned plainFileMode() {
    int mask = umaskFromProc();
    if (mask < 0) mask = umaskBySetting();
    return 0666u & ~unsigned(mask);
}

bool givePlainFileMode(const QString &path) {
    return ::chmod(QFile::encodeName(path).constData(), mode_t(plainFileMode())) == 0;
}

} // namespace qz::os
