/*
 * Supplies the SQL for the cost windows' code pick lists, as BoundSql built with the shared
 * statement key. It also opens the standard repair-text lists on a query the caller owns. The
 * opening helpers close the query, set the SQL again only when it changed, and then open it. The
 * filtered name list binds its own pattern, while the pick statements leave :TEXT to the caller.
 */
#include "data/fleet/CostCodeLists.h"

#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

using qz::db::BoundSql;
using qz::db::Query;

namespace {

BoundSql codeStatement(const QString &sql) { return BoundSql(qz::db::kStatementKey, sql); }

void openCodeList(Query &q, const QString &sql) {
    // Closing first lets a query left open take new SQL; setSql runs only on a text change, so a
    // reused query keeps its prepared statement.
    q.close();
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

} // namespace

BoundSql RepairShopPickSql() {
    return codeStatement(QStringLiteral("select DOCUMENT from CarFixCom where DOCUMENT like :TEXT escape '\\' Order by DOCUMENT"));
}

BoundSql FillingStationPickSql() {
    return codeStatement(QStringLiteral("select DOCUMENT from CarOilCom where DOCUMENT like :TEXT escape '\\' Order by DOCUMENT"));
}

BoundSql ExpenseItemPickSql() {
    return codeStatement(QStringLiteral("select FeeList from CarFeeList where FeeList like :TEXT escape '\\' Order by FeeList"));
}

BoundSql RepairContentPickSql() {
    return codeStatement(QStringLiteral("select DOCUMENT from CarRepair where DOCUMENT like :TEXT escape '\\' Order by DOCUMENT"));
}

BoundSql ExpenseItemNamesSql() { return codeStatement(QStringLiteral("Select FeeList From CarFeeList Order By FeeList")); }

void ReadRepairContentList(Query &q) { openCodeList(q, QStringLiteral("select * from CarRepair")); }

void ReadRepairContentNameList(Query &q) { openCodeList(q, QStringLiteral("select DOCUMENT from CarRepair Order by DOCUMENT")); }

void ReadRepairContentNameList(Query &q, const QString &typed) {
    q.close();
    const QString sql = QStringLiteral("select DOCUMENT from CarRepair where DOCUMENT like :TEXT escape '\\' Order by DOCUMENT");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    // likeContaining builds the escaped "contains" pattern from the typed text, matching the
    // statement's escape '\\' clause.
    q.bind(QStringLiteral("TEXT"), qz::db::likeContaining(typed));
    q.open();
}
