#include "platform/db/key/StatementKey.h"
// A statement split over two literals the compiler joins.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    Query q(conn, qz::db::kStatementKey, "select 1 from rdb$database; merge "
                  "into Car c using x on 1=1");
}
