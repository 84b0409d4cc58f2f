/*
 * Looks up a client by name in Business, matching CarNo after trimming, and returns its CustNo
 * trimmed, or nothing when no row matches.
 */
#include "dispatch/data/ClientCheck.h"

#include "platform/db/Query.h"

std::optional<QString> RegisteredClientCode(qz::db::Connection &conn, const QString &clientName) {
    qz::db::Query q(conn, QStringLiteral("Select CarNo,CustNo from Business where CarNo=:NAME"));
    q.bind(QStringLiteral("NAME"), clientName.trimmed());
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(QStringLiteral("CustNo")).asText().trimmed();
}
