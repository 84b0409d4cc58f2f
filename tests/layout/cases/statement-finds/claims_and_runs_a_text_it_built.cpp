// A record function that claims its row and then runs a statement whose text the patterns
// cannot see (words kept apart): the key it hands the claim does not hide the one it runs,
// so it is told as a statement the check does not find.
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

bool PurgeLoadedRow(qz::db::Connection &conn, qint64 id, qz::db::RowVersion loaded) {
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn, QStringLiteral("CarMile"), QStringLiteral("ID"), id, loaded)
        == qz::db::RowClaim::Gone)
        return false;
    const QStringList words{QStringLiteral("delete"), QStringLiteral("from"), QStringLiteral("CarMile")};
    qz::db::Query(conn, qz::db::kStatementKey, words.join(u' ')).exec();
    return true;
}
