/*
 * Reads, adds, changes and deletes the per-vehicle payment rows of CarPay. ReadCarPayList composes
 * the SQL for a search and keeps the query's statement when its text has not changed. The insert
 * and the update share bindValues, so both store the same trimmed texts. The change and the delete
 * check the row against the version it was loaded with, inside the caller's transaction.
 */
#include "data/accounts/CarPay.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "records/RowWrites.h"
#include "platform/db/BoundSql.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

void bindValues(Query &q, const CarPayRecord &r) {
    // Every text is trimmed before binding; the fee is bound as money.
    q.bind(QStringLiteral("WORKDAY"), r.workDay.trimmed());
    q.bind(QStringLiteral("CARNO"), r.carNo.trimmed());
    q.bind(QStringLiteral("CARNAME"), r.carName.trimmed());
    q.bind(QStringLiteral("FEELIST"), r.feeList.trimmed());
    q.bind(QStringLiteral("BALMONTH"), r.balMonth.trimmed());
    q.bindMoney(QStringLiteral("FEE"), r.fee);
    q.bind(QStringLiteral("FEECONTENT"), r.feeContent.trimmed());
    q.bind(QStringLiteral("FEEMEMO"), r.feeMemo.trimmed());
}

} // namespace

void ReadCarPayList(Query &q, const CarPaySearch &search) {
    // Closed first so that its statement can be replaced and its parameters bound again.
    q.close();
    // RowVersionSelect adds each row's version columns under the alias P, for a later change or
    // delete.
    QString sql = QStringLiteral("Select P.*, %1 From CarPay P Where ").arg(qz::db::RowVersionSelect(QStringLiteral("P")));
    // A set month takes precedence: from and to are then neither used nor bound.
    sql += search.month.isEmpty() ? QStringLiteral("WorkDay>=:FROMDAY and WorkDay<=:TODAY")
                                  : QStringLiteral("BalMonth=:MONTH");
    if (!search.carNo.isEmpty()) sql += QStringLiteral(" and CarNo=:CARNO");
    // The USERNO bound below when an owner is set belongs to this filter.
    sql += qz::db::OwnerFilter(search.owner) + QStringLiteral(" Order By CarNo,FixID");
    // Only a changed text replaces the statement, so a repeated search of the same shape keeps it;
    // the values are bound anew each time.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    if (search.month.isEmpty()) {
        q.bind(QStringLiteral("FROMDAY"), search.from);
        q.bind(QStringLiteral("TODAY"), search.to);
    } else {
        q.bind(QStringLiteral("MONTH"), search.month);
    }
    if (!search.carNo.isEmpty()) q.bind(QStringLiteral("CARNO"), search.carNo);
    if (!search.owner.isEmpty()) q.bind(QStringLiteral("USERNO"), search.owner);
    q.open();
}

qz::db::BoundSql PaymentItemNamesSql() {
    return qz::db::BoundSql(qz::db::kStatementKey, QStringLiteral("Select FeeList From CarPayList Order By FeeList"));
}

qint64 AddCarPay(Connection &conn, const CarPayRecord &r) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "Insert Into CarPay (WorkDay,CarNo,CarName,FeeList,BalMonth,Fee,NapBuYN,FeeContent,FeeMemo,userno) "
        "values(:WORKDAY,:CARNO,:CARNAME,:FEELIST,:BALMONTH,:FEE,'-',:FEECONTENT,:FEEMEMO,:USERNO) returning FIXID"));
    bindValues(q, r);
    // USERNO is bound only here; the update statement does not set it.
    q.bind(QStringLiteral("USERNO"), r.userNo);
    q.exec();
    return q.at(0, 0).asInt();
}

bool ChangeCarPay(Connection &conn, qint64 fixId, qz::db::RowVersion loaded, const CarPayRecord &r) {
    qz::db::RequireTransaction(conn, "ChangeCarPay");
    // The claim precedes the update in the same transaction; a row found gone returns false
    // without writing.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("CarPay"), QStringLiteral("FIXID"), QVariant(qlonglong(fixId)), loaded)
        == qz::db::RowClaim::Gone)
        return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral(
        "update CarPay Set WorkDay=:WORKDAY,CarNo=:CARNO,CarName=:CARNAME,FeeList=:FEELIST,BalMonth=:BALMONTH,"
        "Fee=:FEE,NapBuYN='-',FeeContent=:FEECONTENT,FeeMemo=:FEEMEMO where FIXID=:FIXID"));
    bindValues(q, r);
    q.bindInt(QStringLiteral("FIXID"), fixId);
    // False when the update touched no row.
    return q.exec() > 0;
}

bool DeleteCarPay(Connection &conn, qint64 fixId, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteCarPay");
    // A count of 0 means no row had the key any more.
    return DeleteLoadedTableRow(conn, QStringLiteral("CarPay"), QStringLiteral("FIXID"), QVariant(qlonglong(fixId)), loaded) > 0;
}
