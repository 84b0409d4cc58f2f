// A fleet window that borrows a helper of the ledgers' windows, a sibling subsystem.
#include "../../../../../../src/accounts/MonthCombos.h"

#include <QComboBox>

void FillMonths(QComboBox *year, QComboBox *month) { FillYearMonth(year, month, 2000); }
