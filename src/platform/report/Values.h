#pragma once

#include <QString>
#include <QVariant>

namespace qz::report {

// Formats a number with a display mask as the office's forms write them: "#,0" (whole
// numbers with thousands separators), "#,0.#" / "#,0.##" (at most one or two decimals),
// "0.00" (two decimals always), "#," (no digit forced: zero gives an empty text).
// Text around the digit pattern is kept ("￦ #,0"). Rounds half away from zero.
// Non-numeric values come back as their text.
QString formatMask(const QVariant &value, QStringView mask);
QString formatMask(qint64 value, QStringView mask);
QString formatMask(double value, QStringView mask);

// A running sum that stays exact for whole amounts (won) and still takes litres or unit
// prices with decimals.
class RunningSum {
public:
    void add(const QVariant &value);
    void add(qint64 value) { m_whole += value; }
    void add(double value);
    void reset() { *this = RunningSum(); }

    bool hasFraction() const { return m_hasFraction; }
    qint64 toInt() const;                  // rounded half away from zero
    double toDouble() const { return double(m_whole) + m_fraction; }
    QVariant value() const;                // qint64 while every added value was whole

private:
    qint64 m_whole = 0;
    double m_fraction = 0;
    bool m_hasFraction = false;
};

} // namespace qz::report
