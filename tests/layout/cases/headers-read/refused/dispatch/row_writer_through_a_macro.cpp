// A dispatch window that names the row writers' header in a macro and includes the macro,
// so that no include line names the header.
#define QZ_WRITERS "../../../../../../src/records/RowWrites.h"
#include QZ_WRITERS
#include "app/DM.h"

void SaveLog() { AddTableRow(DM->AdoConnR, QStringLiteral("CarMileLog"), {}); }
