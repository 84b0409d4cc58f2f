#include "platform/db/key/StatementKey.h"
// A raw literal spread over several lines.
class TFmClient : public QWidget {
    void save();
};
void TFmClient::save() {
    Query q(conn, qz::db::kStatementKey, QStringLiteral(R"(
        update Business
           set Bigo = :B
         where CustNo = :K)"));
    q.exec();
}
