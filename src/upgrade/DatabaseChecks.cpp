/*
 * Answers questions about a whole database from the engine's monitoring tables (MON$) and system
 * tables (RDB$). Each query function opens one statement on the given connection and reads the
 * first field of its single row.
 */
#include "upgrade/DatabaseChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

int ReadOtherAttachments(Connection &conn) {
    Query q(conn, qz::db::kStatementKey,
            QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID<>CURRENT_CONNECTION "
                           "and coalesce(MON$SYSTEM_FLAG,0)=0"));
    q.open();
    return int(q.field(0).asInt());
}

bool IsDatabaseShutDown(Connection &conn) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE"));
    q.open();
    return q.field(0).asInt() != 0;
}

bool IsAnyIndexInactive(Connection &conn) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_INACTIVE=1"));
    q.open();
    return q.field(0).asInt() > 0;
}

const QStringList &RequiredTables() {
    static const QStringList tables = {QStringLiteral("COMUSER"), QStringLiteral("USERID"),   QStringLiteral("CARUSER"),
                                       QStringLiteral("BUSINESS"), QStringLiteral("BALJUCHER"), QStringLiteral("CAR"),
                                       QStringLiteral("CARMILE")};
    return tables;
}

QStringList ReadMissingRequiredTables(Connection &conn) {
    QStringList missing;
    for (const QString &table : RequiredTables())
        if (!qz::db::Schema::tableExists(conn, table)) missing << table;
    return missing;
}
