/*
 * Formats amounts, fixed-point decimals and dates as text, parses typed amounts and stored date
 * texts, and builds LIKE patterns for searches. Each function stands alone and keeps no state.
 * formatWon and parseWon round-trip any amount of at most 18 digits, since parseWon skips the
 * commas formatWon writes.
 */
#include "platform/db/Formats.h"

namespace qz::db {

QString formatWon(qint64 won) {
    // Unsigned magnitude so that the smallest qint64 formats too.
    const bool negative = won < 0;
    // For the smallest qint64 this yields 9223372036854775808, which a signed negation could not
    // hold.
    quint64 magnitude = negative ? quint64(0) - quint64(won) : quint64(won);
    // 19 digits, 6 commas and a sign take 26 places, so 32 is enough; the text is built from the
    // end backwards.
    char16_t buf[32];
    int pos = 32;
    int digits = 0;
    do {
        // A comma goes in before every fourth, seventh, … digit from the right: 1234567 gives
        // 7,6,5 then a comma, 4,3,2, a comma, 1, so "1,234,567".
        if (digits > 0 && digits % 3 == 0) buf[--pos] = u',';
        buf[--pos] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative) buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar *>(buf + pos), 32 - pos);
}

std::optional<qint64> parseWon(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    // Only one sign is taken; in "--5" the second "-" is not a digit and gives no value.
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        negative = t.at(0) == u'-';
        ++i;
    }
    quint64 value = 0;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Commas are skipped wherever they stand, so "1,2,3" parses as 123.
        if (c == u',') continue;
        if (c < u'0' || c > u'9') return std::nullopt;
        // 18 digits always fit a qint64; amounts never come near that.
        if (++digits > 18) return std::nullopt;
        value = value * 10 + quint64(c.unicode() - u'0');
    }
    // A sign or commas with no digit, such as "-" or ",", give no value.
    if (digits == 0) return std::nullopt;
    return negative ? -qint64(value) : qint64(value);
}

// An empty text passes the loop untouched and counts as "no date".
bool isEmptyDateText(const QString &text) {
    for (const QChar c : text)
        if (c != u' ' && c != u'-') return false;
    return true;
}

QDate parseDateText(const QString &text) {
    const QString t = text.trimmed();
    // Only the exact width is taken: a one-digit month or day makes the text 9 long and it is
    // refused.
    if (t.size() != 10 || t.at(4) != u'-' || t.at(7) != u'-') return QDate();
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t.at(i) < u'0' || t.at(i) > u'9') return QDate();
    // Ranges are not checked here; a month of 13 reaches QDate, whose constructor returns an
    // invalid date.
    return QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
}

QString dateText(const QDate &date) {
    if (!date.isValid()) return QString();
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The hand-built text below assumes exactly four year digits; other years go through QDate's
    // own formatting.
    if (y < 1 || y > 9999) return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Written out by hand: every loaded row and field goes through here.
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),       u'-',
                               char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),       u'-',
                               char16_t(u'0' + d / 10),       char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString likeContaining(const QString &text) {
    QString escaped;
    const QString t = text.trimmed();
    escaped.reserve(t.size() + 4);
    escaped += u'%';
    for (const QChar c : t) {
        // The backslash is the escape character the pattern's ESCAPE clause names; "50%" becomes
        // "%50\%%".
        if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

namespace {

qint64 tenToThe(int n) {
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

QString groupThousands(const QString &digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before a digit when the count of digits from it to the end is a multiple of
        // 3: with 7 digits, before indexes 1 and 4.
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

} // namespace

QString decimalText(qint64 units, int decimals, bool grouped) {
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    const quint64 scale = quint64(tenToThe(decimals));
    QString whole = QString::number(magnitude / scale);
    if (grouped) whole = groupThousands(whole);
    // Example: decimalText(165050, 2, true) gives whole "1,650", fraction "50", chopped to "5", so
    // "1,650.5". Units 5 give fraction "05", so "0.05".
    QString fraction = decimals > 0 ? QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0')) : QString();
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);   // "#": no trailing zeros
    // A fraction of all zeros is chopped to nothing, so 165000 with 2 decimals reads "1,650"
    // without a point.
    QString s = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + s : s;
}

bool holdsText(const QString &value, const QString &typed) {
    const QString t = typed.trimmed();
    // contains compares case-sensitively.
    return t.isEmpty() || value.contains(t);
}

} // namespace qz::db
