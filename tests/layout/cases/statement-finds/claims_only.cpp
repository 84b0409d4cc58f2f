// A record function that only claims its row: the key it names runs the claim's
// statement, which the data layer holds, and none written here.
#include "platform/db/RowVersion.h"
#include "platform/db/key/StatementKey.h"

bool ClaimDispatchRow(qz::db::Connection &conn, qint64 id, qz::db::RowVersion loaded) {
    return qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn, QStringLiteral("CarMile"), QStringLiteral("ID"), id, loaded)
           != qz::db::RowClaim::Gone;
}
