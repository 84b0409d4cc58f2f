// A dispatch window that reaches the row writers through a link in its own folder, which
// its include path shows: the header is the row writers' for all the link's name says.
#include "cases/RowWrites.h"
#include "app/DM.h"

void SaveLog() { AddTableRow(DM->AdoConnR, QStringLiteral("CarMileLog"), {}); }
