#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace qz::ui {
class DateEdit;
class MoneyEdit;
} // namespace qz::ui

// The inputs the parts of the insurance window are made of, named for the tests and
// the key order, wide enough to show their whole masked text.
namespace insurance {

QLineEdit *TextInput(QWidget *parent, const QString &name, int bytes);
qz::ui::DateEdit *DateInput(QWidget *parent, const QString &name);
qz::ui::MoneyEdit *MoneyInput(QWidget *parent, const QString &name, bool readOnly = false);

// An edit at least as wide as `widest` (its whole masked text): a squeezed one scrolls
// the year's first digits (or the time's) out of sight.
void FitWholeText(QLineEdit *edit, const QString &widest);

QString Today();

} // namespace insurance
