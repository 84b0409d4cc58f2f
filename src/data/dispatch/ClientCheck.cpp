/*
 * Looks up a client by its trimmed name in Business, whose CarNo column holds the client names,
 * and returns its registered code trimmed.
 */
#include "data/dispatch/ClientCheck.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

std::optional<QString> RegisteredClientCode(qz::db::Connection &conn, const QString &clientName) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select CarNo,CustNo from Business where CarNo=:NAME"));
    q.bind(QStringLiteral("NAME"), clientName.trimmed());
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(QStringLiteral("CustNo")).asText().trimmed();
}
