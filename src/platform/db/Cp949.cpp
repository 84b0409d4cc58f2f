#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"

#include <iconv.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qz::db {
namespace {

// iconv descriptors are expensive to open; one pair per thread is kept for the process.
struct Converters {
    iconv_t toCp949 = (iconv_t)-1;
    iconv_t fromCp949 = (iconv_t)-1;
    Converters() {
        toCp949 = iconv_open("CP949", "UTF-16LE");
        fromCp949 = iconv_open("UTF-16LE", "CP949");
    }
    ~Converters() {
        if (toCp949 != (iconv_t)-1) iconv_close(toCp949);
        if (fromCp949 != (iconv_t)-1) iconv_close(fromCp949);
    }
};

Converters &converters() {
    thread_local Converters c;
    return c;
}

// CP949 to UTF-16 by table, built once from iconv itself so that both agree:
// every lead/trail pair, and any single byte above 0x7F that stands alone.
// Decoding is the hot path of every list; iconv costs a call per value.
struct DecodeTable {
    std::vector<char16_t> pairs = std::vector<char16_t>(128 * 256, 0);   // [(lead - 0x80) << 8 | trail]
    char16_t singles[128] = {};                                          // [byte - 0x80]

    DecodeTable() {
        iconv_t cd = iconv_open("UTF-16LE", "CP949");
        if (cd == (iconv_t)-1) return;
        auto one = [cd](const unsigned char *bytes, size_t n) -> char16_t {
            char in[2] = {char(bytes[0]), n > 1 ? char(bytes[1]) : '\0'};
            char16_t out[2] = {0, 0};
            char *src = in;
            char *dst = reinterpret_cast<char *>(out);
            size_t inLeft = n, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &inLeft, &dst, &outLeft) == (size_t)-1 || inLeft != 0 || outLeft != 2) return 0;
            return out[0];
        };
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            const unsigned char b = static_cast<unsigned char>(lead);
            singles[lead - 0x80] = one(&b, 1);
            for (int trail = 0; trail <= 0xFF; ++trail) {
                const unsigned char pair[2] = {b, static_cast<unsigned char>(trail)};
                pairs[size_t((lead - 0x80) << 8 | trail)] = one(pair, 2);
            }
        }
        iconv_close(cd);
    }
};

const DecodeTable &decodeTable() {
    static const DecodeTable table;
    return table;
}

bool isAscii(const char *p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

} // namespace

bool Cp949::tryEncode(const QString &text, QByteArray &out, char32_t *bad) {
    out.clear();
    if (text.isEmpty()) return true;
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) { ascii = false; break; }
    if (ascii) { out = text.toLatin1(); return true; }

    iconv_t cd = converters().toCp949;
    if (cd == (iconv_t)-1) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(text.size() * 2 + 8);
    char *in = reinterpret_cast<char *>(const_cast<ushort *>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        if (r == (size_t)-1) {
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = size_t(out.size() - used);
                continue;
            }
            if (bad) {
                const qsizetype idx = (in - reinterpret_cast<const char *>(text.utf16())) / 2;
                char32_t ch = text.at(idx).unicode();
                if (text.at(idx).isHighSurrogate() && idx + 1 < text.size())
                    ch = QChar::surrogateToUcs4(text.at(idx), text.at(idx + 1));
                *bad = ch;
            }
            out.clear();
            return false;
        }
    }
    out.resize(dst - out.data());
    return true;
}

QByteArray Cp949::encode(const QString &text) {
    QByteArray out;
    char32_t bad = 0;
    if (!tryEncode(text, out, &bad)) {
        const QString ch = QString::fromUcs4(&bad, 1);
        throw DbError(QStringLiteral("입력한 내용 중 '%1' 글자는 저장할 수 없는 문자입니다. 다른 글자로 바꾸어 입력하세요.")
                          .arg(ch),
                      0, 0, QStringLiteral("CP949"));
    }
    return out;
}

QString Cp949::decode(const char *data, qsizetype size) {
    if (size <= 0) return QString();
    if (isAscii(data, size)) return QString::fromLatin1(data, size);

    const DecodeTable &table = decodeTable();
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    QString result(size, Qt::Uninitialized);   // CP949 never yields more UTF-16 units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    char16_t *const start = out;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        const char16_t pair = i + 1 < size ? table.pairs[size_t((b - 0x80) << 8 | in[i + 1])] : 0;
        if (pair) {
            *out++ = pair;
            i += 2;
            continue;
        }
        // Keep the rest readable: one replacement character per bad byte.
        const char16_t single = table.singles[b - 0x80];
        *out++ = single ? single : char16_t(0xFFFD);
        ++i;
    }
    result.truncate(out - start);
    return result;
}

bool Cp949::isValid(const QByteArray &bytes) {
    if (isAscii(bytes.constData(), bytes.size())) return true;
    iconv_t cd = converters().fromCp949;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray buf(bytes.size() * 2 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = buf.data();
    size_t outLeft = size_t(buf.size());
    return iconv(cd, &in, &inLeft, &dst, &outLeft) != (size_t)-1 && inLeft == 0;
}

qsizetype Cp949::byteLength(const QString &text) {
    QByteArray out;
    if (!tryEncode(text, out)) return -1;
    return out.size();
}

QString Cp949::leftBytes(const QString &text, qsizetype maxBytes) {
    QByteArray out;
    if (!tryEncode(text, out)) {
        // Not representable: fall back to counting two bytes for anything non-ASCII.
        qsizetype bytes = 0, i = 0;
        for (; i < text.size(); ++i) {
            const int w = text.at(i).unicode() < 0x80 ? 1 : 2;
            if (bytes + w > maxBytes) break;
            bytes += w;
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
