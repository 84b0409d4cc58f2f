#include "platform/os/FileNames.h"

#include <QCryptographicHash>

#include <algorithm>

namespace qz::os {

namespace {

constexpr int kMaxNameBytes = 255;
constexpr int kHashDigits = 16;

bool refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|~").contains(c);
}

// The longest start of `text` that takes at most `bytes` bytes in UTF-8, never splitting a
// character (a surrogate pair counts as one).
QString cutToBytes(const QString &text, int bytes) {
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
    const int budget = std::max(kHashDigits + 2, kMaxNameBytes - std::max(0, reservedBytes));
    QString stem = text;
    bool changed = stem.isEmpty();
    for (qsizetype i = 0; i < stem.size(); ++i) {
        const bool dotRun = stem.at(i) == u'.'
                            && (i == 0 || (i > 0 && text.at(i - 1) == u'.') || (i + 1 < text.size() && text.at(i + 1) == u'.'));
        if (refused(stem.at(i)) || dotRun) {
            stem[i] = u'_';
            changed = true;
        }
    }
    if (!changed && stem.toUtf8().size() <= budget) return stem;

    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits);
    return cutToBytes(stem, budget - kHashDigits - 1) + u'~' + QString::fromLatin1(hash);
}

} // namespace qz::os
