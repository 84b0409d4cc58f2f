/*
 * A window handler runs any text through the connection's raw execution.
 */
#include "platform/db/key/StatementKey.h"
// Raw execution.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    conn.executeRaw(qz::db::kStatementKey, text);
}
