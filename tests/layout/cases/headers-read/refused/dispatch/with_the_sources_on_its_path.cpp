// A dispatch window whose file the build gives the whole source tree for its include path
// (tests/CMakeLists.txt: a property of this file alone), and which reads the row writers
// through it. Its library's other files keep their own path, and are judged by it.
#include "records/RowWrites.h"
#include "app/DM.h"

void SaveLog() { AddTableRow(DM->AdoConnR, QStringLiteral("CarMileLog"), {}); }
