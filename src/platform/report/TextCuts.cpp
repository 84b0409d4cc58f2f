#include "platform/report/TextCuts.h"

#include "platform/db/Cp949.h"

namespace qz::report {

using qz::db::Cp949;

namespace {

// Byte length as the database counts it; characters outside CP949 count two, as the cut does.
qsizetype bytesOf(const QString &text) {
    const qsizetype n = Cp949::byteLength(text);
    if (n >= 0) return n;
    qsizetype bytes = 0;
    for (QChar c : text) bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

QString withoutCrLf(const QString &text) {
    QString out = text;
    out.remove(QStringLiteral("\r\n"));
    return out;
}

// No character takes more than two bytes: most texts need no encoding to know they fit.
bool surelyFits(const QString &text, int maxBytes) { return text.size() * 2 <= maxBytes; }

} // namespace

QString cutBytes(const QString &text, int maxBytes) {
    if (maxBytes < 0 || surelyFits(text, maxBytes) || bytesOf(text) <= maxBytes) return text;
    return Cp949::leftBytes(withoutCrLf(text), maxBytes);
}

QString wrapBytes(const QString &text, int width, int lines) {
    if (width < 0 || surelyFits(text, width) || bytesOf(text) <= width) return text;
    QString rest = withoutCrLf(text);
    QString out;
    for (int i = 0; i < lines; ++i) {
        const QString line = Cp949::leftBytes(rest, width);
        if (i > 0) out += QStringLiteral("\r\n");
        out += line;
        rest = rest.mid(line.size());
    }
    return out;
}

} // namespace qz::report
