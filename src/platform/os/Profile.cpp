/*
 * Reads and edits INI profile files by loading the whole file into a list of lines on every call,
 * finding a section and a key by a linear scan, and, for writes, editing that list and writing the
 * whole file again. load records the file's line ending and byte-order mark so that a rewrite
 * keeps them. findSection and isEntry decide which lines count, and lookup takes the first match.
 * Text is decoded as strict UTF-8 with a CP949 fallback. Writes always produce UTF-8 through
 * QSaveFile and commitWhole.
 */
#include "platform/os/Profile.h"

#include "platform/db/Cp949.h"
#include "platform/os/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qz::os {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Windows matches profile names with ASCII case folding only; Hangul has no case.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Only A to Z are folded, so "Sovel" equals "SOVEL" but any non-ASCII letter must match
        // exactly.
        if (x >= u'A' && x <= u'Z') x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z') y += u'a' - u'A';
        if (x != y) return false;
    }
    return true;
}

// A trimmed line that begins with '[' is a header even without ']': "[Main" gives "Main", and "[
// Main ] x" gives "Main".
bool isSectionHeader(const QString &line, QString *name) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return false;
    const qsizetype close = t.indexOf(u']');
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

// Splits "key=value"; comment lines, blank lines and lines without a key are not entries.
bool isEntry(const QString &line, QString *key, qsizetype *equalsAt = nullptr) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c"; eq indexes the
    // untrimmed line, and callers use it on that same line.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return false;
    *key = line.left(eq).trimmed();
    if (key->isEmpty()) return false;
    if (equalsAt) *equalsAt = eq;
    return true;
}

// The file as lines without line-break characters, plus its line ending (CRLF if any CRLF appears,
// else LF) and whether a UTF-8 BOM began it.
struct ProfileText {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool bom = false;
};

ProfileText load(const QString &filePath) {
    ProfileText p;
    QFile file(filePath);
    // A missing or unreadable file gives no lines, so reads return defaults and a write creates
    // the file with LF endings and no BOM.
    if (!file.open(QIODevice::ReadOnly)) return p;
    const QByteArray bytes = file.readAll();
    p.bom = bytes.startsWith(kUtf8Bom);
    const QString text = Profile::decodeText(bytes);
    // A single CRLF anywhere makes the whole file be written back with CRLF; lone CRs also count
    // as line breaks below.
    if (text.contains(u"\r\n")) p.eol = QStringLiteral("\r\n");
    QString normalised = text;
    normalised.replace(u"\r\n"_s, u"\n"_s);
    normalised.replace(u'\r', u'\n');
    p.lines = normalised.split(u'\n');
    // A final line break leaves an empty last element that is not a line of the file.
    if (!p.lines.isEmpty() && p.lines.constLast().isEmpty()) p.lines.removeLast();
    return p;
}

// Index of the first header of the section, or -1; `end` receives the index after its last line.
qsizetype findSection(const QStringList &lines, const QString &section, qsizetype *end) {
    // start stays -1 until the section's header is seen, and the next header of any name ends the
    // section. For ["[A]","x=1","[B]","[A]"] and "a", end is 2 and 0 is returned; the second [A]
    // is never reached.
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (!isSectionHeader(lines[i], &name)) continue;
        if (start >= 0) {
            *end = i;
            return start;
        }
        if (sameName(name, section)) start = i;
    }
    *end = lines.size();
    return start;
}

// Windows reads the first occurrence of a section and of a key in it.
bool lookup(const QString &filePath, const QString &section, const QString &key, QString *value) {
    const ProfileText p = load(filePath);
    qsizetype end = 0;
    const qsizetype start = findSection(p.lines, section, &end);
    if (start < 0) return false;
    for (qsizetype i = start + 1; i < end; ++i) {
        QString k;
        qsizetype eq = 0;
        // The first matching key wins, and its value is everything after its first '=', trimmed,
        // so " k = a=b " gives "a=b".
        if (isEntry(p.lines[i], &k, &eq) && sameName(k, key)) {
            *value = p.lines[i].mid(eq + 1).trimmed();
            return true;
        }
    }
    return false;
}

} // namespace

// A BOM decides UTF-8 outright. Otherwise a stateless, strict UTF-8 decode is tried, and any
// invalid sequence sends the whole buffer to CP949.
QString Profile::decodeText(const QByteArray &bytes) {
    // After a BOM the bytes are not checked: fromUtf8 puts replacement characters in place of
    // invalid sequences instead of falling back.
    if (bytes.startsWith(kUtf8Bom)) return QString::fromUtf8(bytes.constData() + kUtf8Bom.size(), bytes.size() - kUtf8Bom.size());
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return qz::db::Cp949::decode(bytes);
}

QString Profile::readString(const QString &filePath, const QString &section, const QString &key,
                            const QString &defaultValue) {
    QString value;
    return lookup(filePath, section, key, &value) ? value : defaultValue;
}

int Profile::readInt(const QString &filePath, const QString &section, const QString &key, int defaultValue) {
    QString value;
    if (!lookup(filePath, section, key, &value)) return defaultValue;
    bool ok = false;
    int result = 0;
    // "0x1F" and "$1F" both give 31. An empty value or trailing text such as "12 px" makes toInt
    // fail, so the default is returned, not 0.
    if (value.startsWith(u"0x", Qt::CaseInsensitive))
        result = value.mid(2).toInt(&ok, 16);
    else if (value.startsWith(u'$'))
        result = value.mid(1).toInt(&ok, 16);
    else
        result = value.toInt(&ok, 10);
    return ok ? result : defaultValue;
}

bool Profile::writeString(const QString &filePath, const QString &section, const QString &key,
                          const QString &value) {
    // A line break in the value would start a new line of the file.
    QString clean = value;
    // CRLF must become one space, not two, so it is replaced before lone CR and LF.
    clean.replace(u"\r\n"_s, u" "_s);
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');

    ProfileText p = load(filePath);
    qsizetype end = 0;
    const qsizetype start = findSection(p.lines, section, &end);
    if (start < 0) {
        // A blank line separates the new section from a non-blank last line; in an empty file the
        // header becomes the first line.
        if (!p.lines.isEmpty() && !p.lines.constLast().trimmed().isEmpty()) p.lines.append(QString());
        p.lines.append(u'[' + section + u']');
        p.lines.append(key + u'=' + clean);
    } else {
        bool replaced = false;
        // Only the first matching key is rewritten, which is the one lookup reads; later
        // duplicates stay as they were.
        for (qsizetype i = start + 1; i < end && !replaced; ++i) {
            QString k;
            qsizetype eq = 0;
            if (!isEntry(p.lines[i], &k, &eq) || !sameName(k, key)) continue;
            // Keep "Key = value" spacing as the file had it.
            const QString rest = p.lines[i].mid(eq + 1);
            qsizetype blanks = 0;
            while (blanks < rest.size() && rest[blanks].isSpace()) ++blanks;
            // "Port = 80" set to 81: the left part is "Port =", one blank is kept and the old
            // value is dropped, giving "Port = 81".
            p.lines[i] = p.lines[i].left(eq + 1) + rest.left(blanks) + clean;
            replaced = true;
        }
        if (!replaced) {
            // After the section's last non-blank line, so the blank line before the next section stays.
            qsizetype at = end;
            while (at > start + 1 && p.lines[at - 1].trimmed().isEmpty()) --at;
            // For "[A]", "x=1", "", "[B]", end is the index of [B]; at steps back over the blank
            // line, so the key goes right after x=1.
            p.lines.insert(at, key + u'=' + clean);
        }
    }

    QByteArray bytes;
    if (p.bom) bytes = kUtf8Bom;
    // Every line, the last one included, gets the file's line ending. A file read as CP949 comes
    // back as UTF-8.
    for (const QString &line : std::as_const(p.lines)) bytes += (line + p.eol).toUtf8();

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write cancels, and commitWhole then checks the flushed size against bytes.size()
    // before the old file is replaced.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitWhole(file, bytes.size());
}

bool Profile::writeInt(const QString &filePath, const QString &section, const QString &key, int value) {
    return writeString(filePath, section, key, QString::number(value));
}

bool Profile::sectionExists(const QString &filePath, const QString &section) {
    qsizetype end = 0;
    return findSection(load(filePath).lines, section, &end) >= 0;
}

QStringList Profile::readSection(const QString &filePath, const QString &section) {
    const ProfileText p = load(filePath);
    qsizetype end = 0;
    const qsizetype start = findSection(p.lines, section, &end);
    QStringList keys;
    if (start < 0) return keys;
    for (qsizetype i = start + 1; i < end; ++i) {
        QString k;
        if (!isEntry(p.lines[i], &k)) continue;
        // A key repeated in any ASCII case is listed once, as first spelt: "Port" then "PORT"
        // gives ["Port"].
        const bool seen = std::any_of(keys.cbegin(), keys.cend(), [&](const QString &s) { return sameName(s, k); });
        if (!seen) keys.append(k);
    }
    return keys;
}

} // namespace qz::os
