/*
 * A window runs ClientSql::kDelete through its own keyed query.
 */
#include "platform/db/key/StatementKey.h"
class TFmClient : public QWidget {
    void remove();
};
void TFmClient::remove() {
    Query q(conn, qz::db::kStatementKey, ClientSql::kDelete);
    q.exec();
}
