#pragma once

#include <QString>

namespace qz::report {

// Printed columns are as wide as their database columns, which count CP949 bytes (a Korean
// syllable takes two). These cuts never split a two-byte character.

// A text of at most maxBytes prints unchanged, line breaks included. A longer one loses
// every CR LF pair and is then cut to maxBytes (maxBytes - 1 where byte maxBytes would be
// the first half of a syllable).
QString cutBytes(const QString &text, int maxBytes);

// Fits a text into `lines` lines of at most `width` bytes each, joined by CR LF; what does
// not fit is dropped. A text of at most `width` bytes prints unchanged; a longer one first
// loses its CR LF pairs. Lines past the end of the text come out empty.
QString wrapBytes(const QString &text, int width, int lines);

} // namespace qz::report
