// A dispatch window whose library was given the whole source tree for its include path
// (target_include_directories): it includes the statement key and runs a statement with it.
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

void PurgeLog() { qz::db::Query(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("delete from CarMileLog")).exec(); }
