#include "platform/db/key/StatementKey.h"
// The plain form: a write statement in a window's handler.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo) values (:N)"));
    q.exec();
}
