/*
 * Reads every CarMileLog entry into the caller's query, newest LogDate first.
 */
#include "data/dispatch/CarMileLog.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

void ReadCarMileLogList(qz::db::Query &q) {
    const QString sql = QStringLiteral("Select * From CarMileLog Order By LogDate DESC");
    q.close();
    // Re-prepares only when the query holds another statement.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}
