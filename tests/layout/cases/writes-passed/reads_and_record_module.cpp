#include "platform/db/key/StatementKey.h"
// Reads are the window's own; writes go through a record module.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

QString SaveClient(Connection &conn, const ClientValues &values);
void TFmClient::BtnSaveClick() {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select * from Business where CarNo like :N"));
    SaveClient(conn, values);
    MessageBox::information(this, QStringLiteral("자료를 수정하였습니다. update 완료"));
}
