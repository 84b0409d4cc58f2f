/*
 * Runs one query against ComUser and discards its rows; only whether open throws matters.
 */
#include "data/registers/ConnectionCheck.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

void ProbeDatabase(qz::db::Connection &conn) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select comname from comuser"));
    q.open();
}
