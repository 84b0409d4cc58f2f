#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"

#include <iconv.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace qz::db {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

[[noreturn]] void converterFailure(const char *what, int err) {
    throw DbError(QStringLiteral("한글(CP949) 변환 중 오류가 발생했습니다: %1 (%2)")
                      .arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(err))),
                  0, 0, QStringLiteral("CP949"));
}

// iconv descriptors are expensive to open: one per thread is kept for encoding.
struct Encoder {
    iconv_t cd = iconv_open("CP949", "UTF-16LE");
    int openError = cd == kNoConverter ? errno : 0;
    ~Encoder() {
        if (cd != kNoConverter) iconv_close(cd);
    }
};

iconv_t encoder() {
    thread_local Encoder e;
    if (e.cd == kNoConverter) converterFailure("iconv_open UTF-16LE -> CP949", e.openError);
    return e.cd;
}

// Decoding is the hot path (every text cell a list shows), so it runs on a table
// filled once from the system's converter: what iconv makes of each single byte
// and each two-byte sequence. 0 marks a sequence iconv refuses.
class DecodeTable {
public:
    DecodeTable() : m_pairs(128 * 256, 0) {
        iconv_t cd = iconv_open("UTF-16LE", "CP949");
        if (cd == kNoConverter) converterFailure("iconv_open CP949 -> UTF-16LE", errno);
        for (int b = 0x80; b <= 0xff; ++b) {
            const char one[1] = {char(b)};
            m_single[b - 0x80] = convert(cd, one, 1);
            for (int t = 0x00; t <= 0xff; ++t) {
                const char two[2] = {char(b), char(t)};
                m_pairs[size_t((b - 0x80) * 256 + t)] = convert(cd, two, 2);
            }
        }
        iconv_close(cd);
    }
    char16_t single(unsigned char b) const { return m_single[b - 0x80]; }
    char16_t pair(unsigned char lead, unsigned char trail) const { return m_pairs[size_t((lead - 0x80) * 256 + trail)]; }

private:
    // The one UTF-16 unit that exactly these bytes make, or 0.
    static char16_t convert(iconv_t cd, const char *bytes, size_t n) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char16_t out[4] = {};
        char *in = const_cast<char *>(bytes);
        size_t inLeft = n;
        char *dst = reinterpret_cast<char *>(out);
        size_t outLeft = sizeof out;
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) == size_t(-1) || inLeft != 0) return 0;
        if (sizeof out - outLeft != 2) return 0;
        return out[0];
    }

    char16_t m_single[128] = {};
    std::vector<char16_t> m_pairs;
};

const DecodeTable &decodeTable() {
    // A failed build throws and is tried again on the next call.
    static const DecodeTable table;
    return table;
}

bool isAscii(const char *p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Decodes into `out` (room for `size` units); returns the number of units written.
// Bytes that are no CP949 become one U+FFFD each; `valid` says whether any did.
qsizetype decodeInto(const char *data, qsizetype size, char16_t *out, bool *valid) {
    const DecodeTable &table = decodeTable();
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    char16_t *w = out;
    bool ok = true;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *w++ = b;
            ++i;
            continue;
        }
        if (i + 1 < size) {
            if (const char16_t u = table.pair(b, p[i + 1])) {
                *w++ = u;
                i += 2;
                continue;
            }
        }
        if (const char16_t u = table.single(b)) {
            *w++ = u;
            ++i;
            continue;
        }
        *w++ = 0xFFFD;
        ok = false;
        ++i;
    }
    if (valid) *valid = ok;
    return w - out;
}

QString describe(char32_t ch) {
    const bool printable = !QChar::isSurrogate(ch) && QChar::isPrint(ch);
    if (printable) return QString::fromUcs4(&ch, 1);
    return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool Cp949::tryEncode(const QString &text, QByteArray &out, char32_t *bad) {
    out.clear();
    if (text.isEmpty()) return true;
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) { ascii = false; break; }
    if (ascii) { out = text.toLatin1(); return true; }

    iconv_t cd = encoder();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(text.size() * 2 + 8);
    const char *begin = reinterpret_cast<const char *>(text.utf16());
    char *in = const_cast<char *>(begin);
    size_t inLeft = size_t(text.size()) * 2;
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1)) continue;
        const int err = errno;
        if (err == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        if (err != EILSEQ && err != EINVAL) {
            out.clear();
            converterFailure("iconv UTF-16LE -> CP949", err);
        }
        // A character CP949 has no bytes for, or half of a surrogate pair.
        if (bad) {
            const qsizetype idx = (in - begin) / 2;
            char32_t ch = text.at(idx).unicode();
            if (text.at(idx).isHighSurrogate() && idx + 1 < text.size() && text.at(idx + 1).isLowSurrogate())
                ch = QChar::surrogateToUcs4(text.at(idx), text.at(idx + 1));
            *bad = ch;
        }
        out.clear();
        return false;
    }
    out.resize(dst - out.data());
    return true;
}

QByteArray Cp949::encode(const QString &text) {
    QByteArray out;
    char32_t bad = 0;
    if (!tryEncode(text, out, &bad)) {
        throw DbError(QStringLiteral("입력한 내용 중 '%1' 글자는 저장할 수 없는 문자입니다. 다른 글자로 바꾸어 입력하세요.")
                          .arg(describe(bad)),
                      0, 0, QStringLiteral("CP949"));
    }
    return out;
}

QString Cp949::decode(const char *data, qsizetype size) {
    if (size <= 0) return QString();
    if (isAscii(data, size)) return QString::fromLatin1(data, size);
    QString result(size, Qt::Uninitialized);   // never more UTF-16 units than bytes
    const qsizetype n = decodeInto(data, size, reinterpret_cast<char16_t *>(result.data()), nullptr);
    result.truncate(n);
    return result;
}

bool Cp949::isValid(const QByteArray &bytes) {
    if (isAscii(bytes.constData(), bytes.size())) return true;
    std::vector<char16_t> buf(size_t(bytes.size()));
    bool valid = false;
    decodeInto(bytes.constData(), bytes.size(), buf.data(), &valid);
    return valid;
}

qsizetype Cp949::byteLength(const QString &text) {
    // Every field's check on each load and keystroke: ASCII and the modern Hangul
    // syllables (one and two bytes in CP949) are counted without the converter.
    qsizetype bytes = 0;
    bool counted = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) ++bytes;
        else if (u >= 0xAC00 && u <= 0xD7A3) bytes += 2;
        else {
            counted = false;
            break;
        }
    }
    if (counted) return bytes;
    QByteArray out;
    if (!tryEncode(text, out)) return -1;
    return out.size();
}

QString Cp949::leftBytes(const QString &text, qsizetype maxBytes) {
    QByteArray out;
    if (!tryEncode(text, out)) {
        // A character CP949 cannot hold is refused when the text is saved. Until then
        // each of its UTF-16 units counts two bytes, a surrogate pair is kept or
        // dropped whole, and every other character counts its real CP949 bytes.
        qsizetype bytes = 0, i = 0;
        while (i < text.size()) {
            const qsizetype units =
                text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            const qsizetype w = text.at(i).unicode() < 0x80 ? 1 : 2 * units;
            if (bytes + w > maxBytes) break;
            bytes += w;
            i += units;
        }
        return text.left(i);
    }
    if (out.size() <= maxBytes) return text;
    qsizetype i = 0;
    while (i < maxBytes) {
        const int w = static_cast<unsigned char>(out.at(i)) < 0x80 ? 1 : 2;
        if (i + w > maxBytes) break;
        i += w;
    }
    return decode(out.constData(), i);
}

} // namespace qz::db
