#include "platform/db/key/StatementKey.h"
// A shared action that asks and shows is no record module, though it defines no window.
bool DeleteClientAction(QWidget *parent, Connection &conn, const QString &key) {
    if (!MessageBox::question(parent, QStringLiteral("삭제하시겠습니까?"), QStringLiteral("질문"))) return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from Business where CustNo=:K"));
    q.bind(QStringLiteral("K"), key);
    return q.exec() > 0;
}
