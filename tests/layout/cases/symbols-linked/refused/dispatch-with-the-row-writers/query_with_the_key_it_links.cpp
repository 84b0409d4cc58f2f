// A dispatch window whose library links the row writers and the statement key, as a data
// library does, and runs a statement with the key: it is a window's library all the same.
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

void PurgeLog() { qz::db::Query(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("delete from CarMileLog")).exec(); }
