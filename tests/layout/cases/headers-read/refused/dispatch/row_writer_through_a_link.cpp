// A dispatch window that reaches the row writers through its own folder's link and "..",
// and saves a row by the table's name.
#include "dispatch/../records/RowWrites.h"
#include "app/DM.h"

void SaveLog() { AddTableRow(DM->AdoConnR, QStringLiteral("CarMileLog"), {}); }
