#include "platform/db/key/StatementKey.h"
// Two literals on one line, which the compiler joins into one statement.
class TFmCar : public QWidget {
    void save();
};
void TFmCar::save() {
    Query q(conn, qz::db::kStatementKey, "select 1 from rdb$database; delete " "from Car where CarNo=:N");
}
