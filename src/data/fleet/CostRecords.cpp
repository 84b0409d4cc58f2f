/*
 * Saves, changes and deletes the three kinds of cost record (repairs, fuel and expenses) and lists
 * them by day. Each kind maps to its own table and key column. Each record becomes a list of named
 * column values that the row-writing helpers turn into an insert or an update. Only the insert
 * adds USERNO and returns the new key. Changes and deletes require the caller's transaction and
 * first claim the row as loaded, returning false when it is gone; a repair change also moves the
 * parts issued to it to the repair's vehicle.
 */
#include "data/fleet/CostRecords.h"

#include "records/RowWrites.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/BoundSql.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

// The columns a save writes, by name, with their values (texts trimmed as the
// windows always stored them).
using Values = ColumnValues;

QVariant trimmedText(const QString &s) { return QVariant(s.trimmed()); }
QVariant wholeNumber(qint64 v) { return QVariant(qlonglong(v)); }
// A value with one decimal place goes as its exact decimal text; the engine
// converts it to the column's scale without a floating-point step.
QVariant tenths(qint64 v) { return QVariant(qz::db::decimalText(v, 1, false)); }

// values arrives as a copy, so appending USERNO leaves the caller's list unchanged; the returned
// key comes from AddTableRow for the table's key field.
qint64 insertRow(Connection &conn, CostTable table, Values values, const QString &userNo) {
    values.append({QStringLiteral("USERNO"), trimmedText(userNo)});
    return AddTableRow(conn, CostTableName(table), values, CostKeyField(table));
}

// The claim comes first, so a row deleted since loading returns false with no update; otherwise
// the result is true only when ChangeTableRow reports a changed row.
bool updateRow(Connection &conn, CostTable table, qint64 key, qz::db::RowVersion loaded, const Values &values) {
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               CostTableName(table), CostKeyField(table), QVariant(qlonglong(key)), loaded)
        == qz::db::RowClaim::Gone)
        return false;
    return ChangeTableRow(conn, CostTableName(table), values, CostKeyField(table), QVariant(qlonglong(key))) > 0;
}

Values repairValues(const RepairRecord &r) {
    // An out date treated as empty is stored as the blank mask "-  -", not as a blank.
    const QString out = qz::db::isEmptyDateText(r.chulgoDay) ? QStringLiteral("-  -") : r.chulgoDay.trimmed();
    // IBGODAY receives the work day, the same value as WORKDAY.
    return {{QStringLiteral("WORKDAY"), trimmedText(r.workDay)},   {QStringLiteral("CARNO"), trimmedText(r.carNo)},
            {QStringLiteral("CARNAME"), trimmedText(r.carName)},   {QStringLiteral("MILE"), wholeNumber(r.mile)},
            {QStringLiteral("IBGODAY"), trimmedText(r.workDay)},   {QStringLiteral("CHULGODAY"), QVariant(out)},
            {QStringLiteral("FIXCOMPANY"), trimmedText(r.fixCompany)}, {QStringLiteral("FIXMONEY"), wholeNumber(r.fixMoney)},
            {QStringLiteral("FIX"), trimmedText(r.fix)},           {QStringLiteral("BIGO"), trimmedText(r.bigo)}};
}

Values fuelValues(const FuelRecord &r) {
    return {{QStringLiteral("WORKDAY"), trimmedText(r.workDay)},       {QStringLiteral("CARNO"), trimmedText(r.carNo)},
            {QStringLiteral("CARNAME"), trimmedText(r.carName)},       {QStringLiteral("CAROIL"), trimmedText(r.carOil)},
            {QStringLiteral("OILDANGA"), tenths(r.priceTenths)}, {QStringLiteral("OILMONEY"), wholeNumber(r.amount)},
            {QStringLiteral("OILLITER"), tenths(r.litresTenths)}, {QStringLiteral("OILCOMPANY"), trimmedText(r.oilCompany)},
            {QStringLiteral("CARMILE"), wholeNumber(r.mile)}};
}

Values expenseValues(const ExpenseRecord &r) {
    // BALMONTH is derived from the work day by SettlementMonth; a work day that does not parse
    // stores an empty month.
    return {{QStringLiteral("WORKDAY"), trimmedText(r.workDay)},     {QStringLiteral("CARNO"), trimmedText(r.carNo)},
            {QStringLiteral("CARNAME"), trimmedText(r.carName)},     {QStringLiteral("FEELIST"), trimmedText(r.feeList)},
            {QStringLiteral("FEE"), wholeNumber(r.fee)},           {QStringLiteral("FEECONTENT"), trimmedText(r.feeContent)},
            {QStringLiteral("FEEMEMO"), trimmedText(r.feeMemo)},     {QStringLiteral("BALMONTH"), QVariant(SettlementMonth(r.workDay))}};
}

} // namespace

// Expenses breaks out to the return after the switch, which also covers any value outside the
// enumerators, so CarFee is the fallback.
QString CostTableName(CostTable table) {
    switch (table) {
    case CostTable::Repairs: return QStringLiteral("CarFix");
    case CostTable::Fuel: return QStringLiteral("CarOil");
    case CostTable::Expenses: break;
    }
    return QStringLiteral("CarFee");
}

// Repairs and expenses both key on FIXID; only fuel uses OILID.
QString CostKeyField(CostTable table) { return table == CostTable::Fuel ? QStringLiteral("OILID") : QStringLiteral("FIXID"); }

void ReadCostDayList(Query &q, CostTable table, const QString &day, const QString &owner) {
    q.close();
    // arg with two strings fills %1 with the table name and %2 with the version select; the later
    // Order By arg is a separate call with its own %1.
    const QString sql = QStringLiteral("Select T.*, %2 From %1 T Where WorkDay=:DAY")
                            .arg(CostTableName(table), qz::db::RowVersionSelect(QStringLiteral("T")))
                        + qz::db::OwnerFilter(owner)
                        + QStringLiteral(" Order By CarNo,%1").arg(CostKeyField(table));
    // The same statement stays prepared from one day to the next.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("DAY"), day);
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
}

qint64 AddRepair(Connection &conn, const RepairRecord &r) {
    return insertRow(conn, CostTable::Repairs, repairValues(r), r.userNo);
}
bool ChangeRepair(Connection &conn, qint64 fixId, qz::db::RowVersion loaded, const RepairRecord &r) {
    qz::db::RequireTransaction(conn, "ChangeRepair");
    if (!updateRow(conn, CostTable::Repairs, fixId, loaded, repairValues(r))) return false;
    // The parts issued to the repair go with its vehicle.
    Query parts(conn, qz::db::kStatementKey, QStringLiteral("update BupumUse set CARNO=:CARNO where ID=(select ID from CarFix where FIXID=:FIXID)"));
    // This runs only after the repair row was changed. The subquery finds the parts through the
    // repair's ID, and the vehicle number is trimmed, as the repair's own CARNO was.
    parts.bind(QStringLiteral("CARNO"), r.carNo.trimmed()).bindInt(QStringLiteral("FIXID"), fixId);
    parts.exec();
    return true;
}
qint64 AddFuel(Connection &conn, const FuelRecord &r) { return insertRow(conn, CostTable::Fuel, fuelValues(r), r.userNo); }
bool ChangeFuel(Connection &conn, qint64 oilId, qz::db::RowVersion loaded, const FuelRecord &r) {
    qz::db::RequireTransaction(conn, "ChangeFuel");
    return updateRow(conn, CostTable::Fuel, oilId, loaded, fuelValues(r));
}
qint64 AddExpense(Connection &conn, const ExpenseRecord &r) {
    return insertRow(conn, CostTable::Expenses, expenseValues(r), r.userNo);
}
// Expense rows key on FIXID, hence the parameter's name.
bool ChangeExpense(Connection &conn, qint64 fixId, qz::db::RowVersion loaded, const ExpenseRecord &r) {
    qz::db::RequireTransaction(conn, "ChangeExpense");
    return updateRow(conn, CostTable::Expenses, fixId, loaded, expenseValues(r));
}

bool DeleteCostRow(Connection &conn, CostTable table, qint64 key, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteCostRow");
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               CostTableName(table), CostKeyField(table), QVariant(qlonglong(key)), loaded,
                               qz::db::RowPurpose::Delete)
        == qz::db::RowClaim::Gone)
        return false;
    // The statement text is built per table from the name and key mappings; the numeric key goes
    // in through KEY_.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from %1 where %2=:KEY_").arg(CostTableName(table), CostKeyField(table)));
    q.bindInt(QStringLiteral("KEY_"), key);
    return q.exec() > 0;
}

QStringList ReadIssuedPartsOfRepair(Connection &conn, qint64 fixId) {
    // Repairs with a null or blank ID are skipped, so a repair without a link gives an empty list.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select U.SNAME, U.SSIZE, U.SNUM from BupumUse U join CarFix F on U.ID=F.ID "
                                 "where F.FIXID=:FIXID and F.ID is not null and trim(F.ID)<>'' order by U.SNAME"));
    q.bindInt(QStringLiteral("FIXID"), fixId);
    q.open();
    QStringList parts;
    for (int r = 0; r < q.rowCount(); ++r) {
        QString line = q.at(r, 0).asText().trimmed();
        const QString size = q.at(r, 1).asText().trimmed();
        // Each line is the trimmed name, a space and the size if there is one, then " x " and the
        // count: a count of 3 ends the line with " x 3".
        if (!size.isEmpty()) line += u' ' + size;
        parts << line + QStringLiteral(" x ") + QString::number(q.at(r, 2).asInt());
    }
    return parts;
}

void ReadPartsIssuedToRepair(Query &q, const QString &link) {
    q.close();
    const QString sql = QStringLiteral("select ID,SNAME,SSIZE,SDANGA,SNUM,SKEUM from BupumUse where ID=:ID Order By SNAME");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    // The link is bound as given, without trimming.
    q.bind(QStringLiteral("ID"), link);
    q.open();
}

QString SettlementMonth(const QString &workDay) {
    // The work day is trimmed before parsing; an invalid day gives an empty text, otherwise its
    // year and month as "yyyy-MM".
    const QDate d = qz::db::parseDateText(workDay.trimmed());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM")) : QString();
}
