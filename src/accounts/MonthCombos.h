#pragma once

#include <QString>

class QComboBox;

// The year and month boxes of the payment and deduction windows: years from
// `firstYear` to 2045, months "01" to "12", the current year and month chosen (no
// year when today lies outside the list).
void FillYearMonth(QComboBox *year, QComboBox *month, int firstYear);
// Chooses the item with exactly this text; none when there is no such item.
void SelectComboItem(QComboBox *box, const QString &text);
// "YYYY-MM" of the two boxes; empty while either has no choice.
QString ChosenYearMonth(const QComboBox *year, const QComboBox *month);
