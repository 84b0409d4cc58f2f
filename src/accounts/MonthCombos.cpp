/*
 * Fills, sets and reads back the year and month combo boxes. Items are matched by exact text, so
 * the month items are zero-padded to agree with today's "MM" (March gives "03").
 */
#include "accounts/MonthCombos.h"

#include "platform/os/Today.h"

#include <QComboBox>
#include <QDate>

void FillYearMonth(QComboBox *year, QComboBox *month, int firstYear) {
    year->clear();
    for (int y = firstYear; y <= 2045; ++y) year->addItem(QString::number(y));
    month->clear();
    for (int m = 1; m <= 12; ++m) month->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    const QDate today = qz::os::today();
    SelectComboItem(year, QString::number(today.year()));
    SelectComboItem(month, today.toString(QStringLiteral("MM")));
}

// findText gives -1 when nothing matches, and index -1 clears the choice, which ChosenYearMonth
// then reports as empty.
void SelectComboItem(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text, Qt::MatchExactly)); }

QString ChosenYearMonth(const QComboBox *year, const QComboBox *month) {
    if (year->currentIndex() < 0 || month->currentIndex() < 0) return {};
    return year->currentText() + u'-' + month->currentText();
}
