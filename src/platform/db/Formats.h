#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace qz::db {

// The largest magnitude, in whole units, each kind of number column of the schema
// holds; an entry field takes no more than the column it is saved into.
inline constexpr qint64 kMaxCurrency = 9'999'999'999'999;   // CURRENCY15, NUMERIC(15,2): 13 places before the point
inline constexpr qint64 kMaxNumeric9 = 9'999'999;           // NUMERIC(9,2): 7 places before the point
inline constexpr qint64 kMaxInteger = 2'147'483'647;        // INTEGER

// Whole won as the program shows amounts ("#,0"): "1,234,567", "-15", "0".
QString formatWon(qint64 won);

// A number held in units of 10^-decimals, as the decimal fields show it: "1,650.5" grouped,
// "1650.5" plain; no trailing zeros after the point ("#,0.#").
QString decimalText(qint64 units, int decimals, bool grouped);

// An amount as the user types or pastes it: blanks around it and thousands
// separators are allowed ("1,234", " -15 "). No value for empty or other text.
std::optional<qint64> parseWon(const QString &text);

// Dates are stored as "YYYY-MM-DD" text. An empty text, blanks, and the text an
// empty masked date field leaves behind ("-  -", or "--") all mean "no date".
bool isEmptyDateText(const QString &text);

// The date a "YYYY-MM-DD" text names; an invalid QDate for empty or malformed text.
QDate parseDateText(const QString &text);

// "YYYY-MM-DD", or an empty text for an invalid date.
QString dateText(const QDate &date);

// The pattern of "column like :P escape '\'" that finds the trimmed text anywhere in the
// column, taken literally: "%" + text with "\", "%" and "_" escaped + "%".
QString likeContaining(const QString &text);
// What a row found by that pattern must hold, compared as characters: the trimmed text
// (any value when it is empty). LIKE compares CP949 bytes, so the second byte of one
// syllable and the first of the next can spell a third; lists keep only true matches.
bool holdsText(const QString &value, const QString &typed);

} // namespace qz::db
