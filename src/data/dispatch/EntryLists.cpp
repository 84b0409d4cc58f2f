/*
 * Builds the statements behind the dispatch entry panel's pick lists and reads its work time
 * classes. Every pick statement matches :TEXT with a backslash escape, but none of them binds
 * TEXT; that is left to whoever runs it. Only the vehicle and operator statements add parameters
 * of their own, and only when their argument asks for a filter.
 */
#include "data/dispatch/EntryLists.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

using qz::db::BoundSql;

BoundSql EntryClientPickSql() {
    return BoundSql(qz::db::kStatementKey, QStringLiteral("select CarNo,SaupJaNo,CustNo,Tel from Business where CarNo like :TEXT "
                                                          "escape '\\' Order by CarNo"));
}

BoundSql EntryPartnerPickSql() {
    return BoundSql(qz::db::kStatementKey, QStringLiteral("select CarNo,SaupJaNo,CustNo,Tel from Baljucher where CarNo like :TEXT "
                                                          "escape '\\' Order by CarNo"));
}

BoundSql EntryVehiclePickSql(bool inUseOnly) {
    QString sql = QStringLiteral("select CarNo, CarName, Boss, WorkSpot, Tel,CarJu From Car Where CarNo like :TEXT escape '\\'");
    BoundSql::Params params;
    if (inUseOnly) {
        // Vehicles registered before the mark existed, or saved with it blank, are in use.
        sql += QStringLiteral(" and ((CARSAYONG=:INUSE) OR (CARSAYONG IS NULL) OR (TRIM(CARSAYONG)=''))");
        params.append({QStringLiteral("INUSE"), QStringLiteral("사용")});
    }
    sql += QStringLiteral(" Order by CarNo");
    return BoundSql(qz::db::kStatementKey, sql, params);
}

BoundSql EntryOperatorPickSql(const QString &owner) {
    BoundSql::Params params;
    // USERNO is bound only for a non-empty owner; OwnerFilter(owner) supplies the condition text
    // that sits between the name match and the ordering.
    if (!owner.isEmpty()) params.append({QStringLiteral("USERNO"), owner});
    return BoundSql(qz::db::kStatementKey,
                    QStringLiteral("select Name,SCode from CONSULTANT where Name like :TEXT escape '\\'")
                        + qz::db::OwnerFilter(owner) + QStringLiteral(" Order by Name"),
                    params);
}

QStringList ReadJobTimes(qz::db::Connection &conn) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select Gubun From CarGubun"));
    q.open();
    QStringList names;
    // Rows come in the order the database returns them, with column 0 as text; an empty table
    // gives an empty list.
    for (int r = 0; r < q.rowCount(); ++r) names << q.at(r, 0).asText();
    return names;
}
