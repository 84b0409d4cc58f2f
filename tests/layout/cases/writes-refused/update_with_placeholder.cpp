#include "platform/db/key/StatementKey.h"
// Lower case, a table given by the format.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update %1 set Bigo=:B where ID=:ID").arg(table));
}
