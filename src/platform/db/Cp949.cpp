#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"

#include <iconv.h>
#include <cerrno>
#include <cstring>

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

    iconv_t cd = converters().fromCp949;
    QString result;
    result.resize(size);  // CP949 never yields more UTF-16 units than bytes
    char *in = const_cast<char *>(data);
    size_t inLeft = size_t(size);
    char *dst = reinterpret_cast<char *>(result.data());
    size_t outLeft = size_t(size) * 2;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        if (r != (size_t)-1) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Keep the rest readable: one replacement character per bad byte.
            if (outLeft < 2) break;
            const char16_t rep = 0xFFFD;
            memcpy(dst, &rep, 2);
            dst += 2;
            outLeft -= 2;
            ++in;
            --inLeft;
            continue;
        }
        break;
    }
    result.resize((dst - reinterpret_cast<char *>(result.data())) / 2);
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
