// A dispatch window that reaches the statement key by a path relative to its file.
#include "../../../../../../src/platform/db/key/StatementKey.h"
#include "app/DM.h"

void PurgeLog() { qz::db::Query(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("delete from CarMileLog")).exec(); }
