#include "platform/db/key/StatementKey.h"
// A window built on another window class, written in a raw literal.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

class TFmClientEdit : public TFmClient {
    void save();
};
void TFmClientEdit::save() {
    Query q(conn, qz::db::kStatementKey, R"(update Business set Bigo = :B where CustNo = :K)");
}
