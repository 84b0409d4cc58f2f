/*
 * Turns a display mask into a small description (text before and after the digit pattern,
 * thousands grouping, forced integer digits, least and most decimals) and builds the number's text
 * from it. The integer and floating overloads scale and round their value into digit strings for
 * the shared assembly step, and the QVariant overload picks one of them by type or by parsing
 * text. RunningSum adds whole amounts exactly into a 64-bit integer and keeps everything else in a
 * separate double, so totals of whole numbers never pick up floating error.
 */
#include "platform/report/Values.h"

#include <cmath>
#include <limits>

namespace qz::report {

namespace {

// Characters that count as part of the digit pattern once it has been found; ',' and '.' alone do
// not start one.
bool isPlaceholder(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

struct Mask {
    QString prefix, suffix;
    bool thousands = false;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Finds the first and last '#' or '0', widens that span over separators and points next to it, and
// reads the span left to right. For "#,0.##": thousands on, one forced integer digit, at most two
// decimals and none forced. For "￦ #,0" the prefix is "￦ " and the suffix is empty.
Mask parse(QStringView mask) {
    Mask m;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'#' || mask[i] == u'0') {
            if (first < 0) first = i;
            last = i;
        }
    }
    // A mask with no '#' or '0' is taken whole as the prefix, so the number prints as that text
    // with no digits at all.
    if (first < 0) {
        m.prefix = mask.toString();
        return m;
    }
    // A separator or point right after the last digit still belongs to the pattern ("#,").
    while (last + 1 < mask.size() && (mask[last + 1] == u',' || mask[last + 1] == u'.')) ++last;
    while (first > 0 && isPlaceholder(mask[first - 1])) --first;
    m.prefix = mask.left(first).toString();
    m.suffix = mask.mid(last + 1).toString();
    bool fraction = false;
    // A ',' after the point does not turn on grouping; a '0' in the fraction forces every decimal
    // up to it, so "0.#0" forces two.
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == u'.') {
            fraction = true;
        } else if (c == u',') {
            if (!fraction) m.thousands = true;
        } else if (fraction) {
            ++m.maxDecimals;
            if (c == u'0') m.minDecimals = m.maxDecimals;
        } else if (c == u'0') {
            ++m.minIntDigits;
        }
    }
    return m;
}

// Puts a comma before each position where a multiple of three digits remain: "1234567" gives
// "1,234,567"; three digits or fewer come back unchanged.
QString groupThousands(const QString &digits) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

// intDigits and decimals are the absolute value's digits, without sign.
QString assemble(const Mask &m, bool negative, QString intDigits, QString decimals) {
    while (decimals.size() > m.minDecimals && decimals.endsWith(u'0')) decimals.chop(1);
    // A lone zero integer part is dropped so that "#," prints zero as an empty text; the padding
    // below puts back as many zeros as the mask forces, so "0.00" still gives "0.00".
    if (intDigits == QStringView(u"0")) intDigits.clear();
    while (intDigits.size() < m.minIntDigits) intDigits.prepend(u'0');
    // The sign is shown only when some digit survived: -0.004 with "#,0.##" rounds to nothing and
    // prints without a minus.
    bool zero = intDigits.isEmpty() || intDigits.count(u'0') == intDigits.size();
    for (QChar c : decimals) zero = zero && c == u'0';
    QString number = m.thousands ? groupThousands(intDigits) : intDigits;
    if (!decimals.isEmpty()) number += u'.' + decimals;
    // The minus goes before the prefix: -5 with "￦ #,0" gives "-￦ 5".
    return (negative && !zero ? QStringLiteral("-") : QString()) + m.prefix + number + m.suffix;
}

} // namespace

// A whole number has no fraction, so its decimals are only the zeros the mask forces: 1234 with
// "#,0.00" gives "1,234.00".
QString formatMask(qint64 value, QStringView mask) {
    const Mask m = parse(mask);
    const bool negative = value < 0;
    // The magnitude of the smallest qint64 does not fit a qint64; go through unsigned.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    return assemble(m, negative, QString::number(magnitude), QString(m.minDecimals, u'0'));
}

QString formatMask(double value, QStringView mask) {
    // Infinity and NaN skip the mask and come back as Qt's own number text.
    if (!std::isfinite(value)) return QString::number(value);
    const Mask m = parse(mask);
    const bool negative = value < 0;
    // The value becomes a whole count of the smallest decimal the mask allows: 0.05 with "0.#"
    // scales to 0.5 and rounds to 1.
    double scaled = std::fabs(value) * std::pow(10.0, m.maxDecimals);
    // Half away from zero; the nudge keeps 0.15 (stored as 0.1499…) rounding up as written.
    scaled = std::floor(scaled * (1 + 4 * std::numeric_limits<double>::epsilon()) + 0.5);
    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= m.maxDecimals) digits.prepend(u'0');
    const QString intDigits = digits.left(digits.size() - m.maxDecimals);
    const QString decimals = digits.right(m.maxDecimals);
    return assemble(m, negative, intDigits, decimals);
}

// A null value prints as an empty text whatever the mask holds.
QString formatMask(const QVariant &value, QStringView mask) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return formatMask(value.toLongLong(), mask);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole doubles below 9e15, where a double still holds every integer exactly, take the
        // integer path and so suffer no scaling or rounding.
        if (std::trunc(d) == d && std::fabs(d) < 9e15) return formatMask(qint64(d), mask);
        return formatMask(d, mask);
    }
    default: {
        bool ok = false;
        const QString text = value.toString();
        // Text that reads as a whole number is formatted as one, then text that reads as a
        // decimal; anything else is returned untouched.
        const qint64 whole = text.trimmed().toLongLong(&ok);
        if (ok) return formatMask(whole, mask);
        const double d = text.trimmed().toDouble(&ok);
        return ok ? formatMask(d, mask) : text;
    }
    }
}

void RunningSum::add(double value) {
    // Whole values under 9e15 go into the exact integer part; any other value goes into the double
    // and marks the sum as having a fraction.
    if (std::trunc(value) == value && std::fabs(value) < 9e15) {
        m_whole += qint64(value);
    } else {
        m_fraction += value;
        m_hasFraction = true;
    }
}

void RunningSum::add(const QVariant &value) {
    // Null values, as NULL columns give, leave the sum unchanged.
    if (value.isNull()) return;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        add(value.toDouble());
        return;
    case QMetaType::QString: {
        bool ok = false;
        const qint64 whole = value.toString().trimmed().toLongLong(&ok);
        if (ok) add(whole);
        else add(value.toString().trimmed().toDouble());
        return;
    }
    default:
        // Other types go in as integers, so a value that cannot convert adds zero.
        add(qint64(value.toLongLong()));
    }
}

qint64 RunningSum::toInt() const {
    if (!m_hasFraction) return m_whole;
    const double f = m_fraction;
    // Only the fractional part is rounded, half away from zero, before joining the exact whole
    // part: whole 10 with fraction -2.5 gives 10 + (-3) = 7.
    return m_whole + qint64(f < 0 ? std::ceil(f - 0.5) : std::floor(f + 0.5));
}

QVariant RunningSum::value() const {
    if (!m_hasFraction) return QVariant(m_whole);
    return QVariant(toDouble());
}

} // namespace qz::report
