#include "platform/db/key/StatementKey.h"
// A writer given a table whose name does not say that it writes: its body does.
qint64 Persist(Connection &conn, const QString &tableName, const ColumnValues &values, const QString &key) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update %1 set %2 where CustNo=:K").arg(tableName, setsOf(values)));
    return q.exec();
}
