/*
 * Makes file names and finds or moves files. safeFileStem() replaces characters a file system may
 * refuse, breaks up runs of dots, and adds a hash of the original text when anything changed or
 * the name is too long. findIgnoringCase() looks a name up in a folder, ignoring letter case,
 * compareNatural() orders names with digit runs taken as numbers, and renameWithoutReplacing()
 * moves a file only when the target is free.
 */
#include "platform/os/FileNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

#include <algorithm>

namespace qz::os {

namespace {

// The usual limit for one name in bytes.
constexpr int kMaxNameBytes = 255;
constexpr int kHashDigits = 16;

// Control characters, DEL and the listed punctuation are refused; '~' is among them, so a '~' in a
// result only ever comes from the hash suffix.
bool refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|~").contains(c);
}

// The longest start of `text` that takes at most `bytes` bytes in UTF-8, never splitting a
// character (a surrogate pair counts as one).
QString cutToBytes(const QString &text, int bytes) {
    // Example: "가나" (3 bytes each) with 5 bytes allowed gives "가", because the second character
    // would bring the total to 6.
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype step = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int size = int(text.mid(end, step).toUtf8().size());
        if (used + size > bytes) break;
        used += size;
        end += step;
    }
    return text.left(end);
}

} // namespace

QString safeFileStem(const QString &text, int reservedBytes) {
    // Example: reservedBytes 5 gives 250 bytes; any reserve over 237 still leaves 18, room for the
    // hash and its separator.
    const int budget = std::max(kHashDigits + 2, kMaxNameBytes - std::max(0, reservedBytes));
    QString stem = text;
    bool changed = stem.isEmpty();
    for (qsizetype i = 0; i < stem.size(); ++i) {
        // Neighbours are read from the untouched text, so each dot of "a..b" is caught, giving
        // "a__b"; a single dot inside "a.b" stays, and a leading dot is always replaced.
        const bool dotRun = stem.at(i) == u'.'
                            && (i == 0 || (i > 0 && text.at(i - 1) == u'.') || (i + 1 < text.size() && text.at(i + 1) == u'.'));
        if (refused(stem.at(i)) || dotRun) {
            stem[i] = u'_';
            changed = true;
        }
    }
    // The hash is taken from the original text, so "a:b" and "a*b" both become "a_b" but still end
    // in different suffixes.
    if (!changed && stem.toUtf8().size() <= budget) return stem;

    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits);
    // The result is at most the budget: a stem of budget − 17 bytes, then '~' and 16 hex digits.
    return cutToBytes(stem, budget - kHashDigits - 1) + u'~' + QString::fromLatin1(hash);
}

QString findIgnoringCase(const QString &folder, const QString &name, QDir::Filters filters) {
    if (name.isEmpty() || folder.isEmpty()) return {};
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    // A direct hit avoids listing the folder.
    if (((filters & QDir::Files) && exact.isFile()) || ((filters & QDir::Dirs) && exact.isDir())) return exact.filePath();
    // Hidden entries are searched too, and the first case-insensitive match in name order wins.
    const QStringList entries = dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return {};
}

int compareNatural(const QString &a, const QString &b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit()) ++ei;
            while (ej < b.size() && b.at(ej).isDigit()) ++ej;
            // Leading zeros do not count; then the longer run is the larger number.
            qsizetype si = i, sj = j;
            while (si + 1 < ei && a.at(si) == u'0') ++si;
            while (sj + 1 < ej && b.at(sj) == u'0') ++sj;
            // Example: "a007" and "a12" compare 7 with 12; with leading zeros gone the runs are 1
            // and 2 digits long, so the first is smaller.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
            if (c != 0) return c;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (c != 0) return c;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one comes first.
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Equal but for letter case or leading zeros: a fixed order all the same.
    return a.compare(b);
}

RenameResult renameWithoutReplacing(const QString &from, const QString &to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // A hard link fails when the target exists, so no existing file is ever overwritten; the
    // source name is removed afterwards.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return RenameResult::Done;
    }
    if (errno == EEXIST) return RenameResult::TargetExists;
    // Disks without hard links (some network shares).
    if (QFileInfo::exists(to)) return RenameResult::TargetExists;
    return QFile::rename(from, to) ? RenameResult::Done : RenameResult::Failed;
}

} // namespace qz::os
