#pragma once

#include <QByteArray>
#include <QString>

namespace qz::db {

// Text crosses the database boundary as CP949 (Korean Windows code page) bytes.
// A Korean syllable is two bytes, which is what column widths count.
//
// Every function throws DbError when the system's converter cannot be opened or
// fails in any other way than on a character CP949 has no bytes for: a text is
// never passed on silently empty or cut.
class Cp949 {
public:
    // Throws DbError with a Korean message naming the first character that CP949 cannot hold.
    static QByteArray encode(const QString &text);
    // Returns false for a character CP949 cannot hold; `bad` receives it.
    static bool tryEncode(const QString &text, QByteArray &out, char32_t *bad = nullptr);
    // Every byte is accounted for: invalid sequences decode to one U+FFFD per byte.
    static QString decode(const char *data, qsizetype size);
    static QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
    // True when every byte sequence is valid CP949.
    static bool isValid(const QByteArray &bytes);
    // Number of bytes the text takes in CP949, or -1 when it cannot be encoded.
    static qsizetype byteLength(const QString &text);
    // Cuts to at most maxBytes without splitting a two-byte character.
    static QString leftBytes(const QString &text, qsizetype maxBytes);
};

} // namespace qz::db
