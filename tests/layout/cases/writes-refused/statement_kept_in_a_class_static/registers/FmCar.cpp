/*
 * A window runs Statements::kRemove, a delete, through a keyed query.
 */
#include "platform/db/key/StatementKey.h"
class TFmCar : public QWidget {
    void remove();
};
void TFmCar::remove() {
    Query q(conn, qz::db::kStatementKey, Statements::kRemove);
    q.exec();
}
