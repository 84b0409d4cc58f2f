/*
 * A window runs ClientUpdateSql's update through its own keyed query.
 */
#include "platform/db/key/StatementKey.h"
class TFmClient : public QWidget {
    void save();
};
void TFmClient::save() {
    Query q(conn, qz::db::kStatementKey, ClientUpdateSql());
    q.exec();
}
