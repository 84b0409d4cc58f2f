#pragma once

#include <QString>
#include <QStringList>

namespace qz::os {

// Profile (INI) files beside the program. Every call reads the file anew, so a
// value written by one window is seen by the next read anywhere else.
//
// Sections and keys match without regard to ASCII letter case ("Sovel" finds
// [SOVEL]); Korean names ("품목등록") match exactly. Values are trimmed of blanks.
// Files left by older installations are CP949; a file that is valid UTF-8 is
// read as UTF-8, any other as CP949. Writes always produce UTF-8.
class Profile {
public:
    // A missing file, section or key gives the default; a key present with an
    // empty value gives an empty text, not the default.
    static QString readString(const QString &filePath, const QString &section, const QString &key,
                              const QString &defaultValue = {});
    // Decimal, or hexadecimal written "0x1F" / "$1F"; anything else gives the default.
    static int readInt(const QString &filePath, const QString &section, const QString &key,
                       int defaultValue = 0);

    // Replaces the key's line in place (keeping the key as it was spelt there), or
    // appends the key at the end of its section, or appends a new section. Every
    // other line is kept as it was. The file is replaced atomically; a missing file
    // is created (its folder must exist). Returns false when the file could not be written.
    static bool writeString(const QString &filePath, const QString &section, const QString &key,
                            const QString &value);
    static bool writeInt(const QString &filePath, const QString &section, const QString &key,
                         int value);

    // True when the file has a header for the section, even with no keys under it.
    static bool sectionExists(const QString &filePath, const QString &section);
    // The keys of the section in file order, as spelt in the file, each once.
    static QStringList readSection(const QString &filePath, const QString &section);

    // The decoding rule above, for callers that read such files themselves.
    static QString decodeText(const QByteArray &bytes);
};

} // namespace qz::os
