// A dispatch window that defines the data libraries' key itself, runs a statement with it
// and makes a bound statement for its grid with it.
namespace qz::db {
class StatementKey {};
} // namespace qz::db

#include "app/DM.h"
#include "platform/db/BoundSql.h"

void PurgeLog() { qz::db::Query(DM->AdoConnR, qz::db::StatementKey{}, QStringLiteral("delete from CarMileLog")).exec(); }

void ShowAll(qz::db::Query &list) { qz::db::BoundSql({}, QStringLiteral("select * from CarMile")).applyTo(list); }
