/*
 * Builds the SQL text and parameters of the dispatch period searches over CarMile, and of the
 * expense search over CarFee joined with CAR, each as a BoundSql under kStatementKey.
 * DispatchCondition assembles the shared WHERE text and its parameters. DispatchGridSql and
 * DispatchOutputSql put a select in front of that text and an order after it, taken from
 * DispatchOrderClause or fixed per output. The statement text holds only fixed column names and
 * clauses; the typed values are bound as parameters. The pick-list statements bind the period here
 * and leave :TEXT to the caller, while ClientTotalReceivable runs its own query at once.
 */
#include "data/dispatch/DispatchSearch.h"

#include "data/dispatch/CarMileRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Formats.h"
#include "platform/db/key/StatementKey.h"

using qz::db::BoundSql;

namespace {

// field is matched against the grid's sort field ignoring case; clause is appended to the
// statement exactly as written.
struct SortChoice {
    const char *field;
    const char *clause;
};

// The columns a title click orders by, with the order each gives.
constexpr SortChoice kSorts[] = {
    {"STARTDAY", " Order by STARTDAY, ID"},    {"ENTERNAME", " Order by ENTERNAME, STARTDAY"},
    {"TON", " Order by TON, ID"},              {"JOBTIME", " Order by JOBTIME, ID"},
    {"JOBSPOT", " Order by JOBSPOT, ID"},      {"CARNO", " Order by CARNO, STARTDAY"},
    {"WORKMAN", " Order by WORKMAN, ID"},      {"BALJUCH", " Order by BALJUCH, ID"},
    {"MYUNGDAY", " Order by MYUNGDAY, ID"},    {"TAXDAY", " Order by TAXDAY, ID"},
    {"SMBIGO", " Order by SMBIGO, ID"},        {"SUDAY", " Order by SUDAY, ID"},
    {"PAYDAY", " Order by PAYDAY, ID"},
};

// Linear scan over kSorts; "startday" matches STARTDAY. An empty or unknown field gives nullptr,
// which callers treat as the default order.
const SortChoice *sortChoice(const QString &field) {
    for (const SortChoice &s : kSorts)
        if (field.compare(QLatin1String(s.field), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// The never-shown print kinds 1 and 2 list by vehicle and by client.
QString printKindOrder(int printKind) {
    // Every kind other than 1 and 2, 0 included, gives an empty string, which callers read as "no
    // print-kind order".
    if (printKind == 1) return QStringLiteral(" Order by CarNo, StartDay");
    if (printKind == 2) return QStringLiteral(" Order by EnterName, StartDay");
    return QString();
}

// "Text is empty" as the stored columns mean it: NULL or an empty text.
QString emptyText(const char *column) {
    const QString c = QLatin1String(column);
    // For "TAXDAY" this gives ((TAXDAY='') or (TAXDAY is null)).
    return QStringLiteral("((%1='') or (%1 is null))").arg(c);
}

QString notEmptyText(const char *column) {
    const QString c = QLatin1String(column);
    return QStringLiteral("Not((%1 IS NULL) or (%1=''))").arg(c);
}

// The fragment starts with " and " so it can follow the period condition directly; All adds
// nothing at all.
QString issueCondition(IssueState state, const char *column) {
    switch (state) {
    case IssueState::All: return QString();
    case IssueState::Issued: return QStringLiteral(" and ") + notEmptyText(column) + u' ';
    case IssueState::NotIssued: return QStringLiteral(" and ") + emptyText(column) + u' ';
    }
    return QString();
}

} // namespace

namespace {

QString periodColumn(PeriodOf period) {
    switch (period) {
    // The dispatch day falls through to the StartDay return below.
    case PeriodOf::DispatchDay: break;
    case PeriodOf::PayDay: return QStringLiteral("PayDay");
    case PeriodOf::RequestDay: return QStringLiteral("ReqDay");
    }
    return QStringLiteral("StartDay");
}

// The date a list of the period is in when nothing else orders it: the payment day's
// remittances by that day, every other list (the billing day's too) by the dispatch day.
QString defaultOrderColumn(PeriodOf period) {
    return period == PeriodOf::PayDay ? QStringLiteral("PayDay") : QStringLiteral("StartDay");
}

} // namespace

// Precedence: print kind 1 or 2 first, then a known sort field, then the period's default.
// sortField "CARNO" with descending set gives " Order by CARNO, STARTDAY", because direction is
// honoured only for STARTDAY. An unknown field in a PayDay period gives " Order by PAYDAY, ID".
QString DispatchOrderClause(const DispatchOrder &order, PeriodOf period) {
    const QString kind = printKindOrder(order.printKind);
    if (!kind.isEmpty()) return kind;
    const SortChoice *s = sortChoice(order.sortField);
    if (!s) return QStringLiteral(" Order by %1, ID").arg(defaultOrderColumn(period).toUpper());
    if (order.descending && order.sortField.compare(QLatin1String("STARTDAY"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" Order by STARTDAY DESC, ID");
    return QString::fromLatin1(s->clause);
}

bool IsDispatchSortField(const QString &field) { return sortChoice(field) != nullptr; }

BoundSql DispatchCondition(const DispatchFilter &f) {
    BoundSql w(qz::db::kStatementKey);
    QString &sql = w.sqlText(qz::db::kStatementKey);
    qz::db::BoundSql::Params &params = w.values(qz::db::kStatementKey);
    // Both ends are included, and both are trimmed before binding; the column comes from
    // periodColumn, so only fixed names enter the text.
    sql = QStringLiteral(" %1>=:FIRSTDAY and %1<=:LASTDAY ").arg(periodColumn(f.period));
    params = {{QStringLiteral("FIRSTDAY"), f.firstDay.trimmed()}, {QStringLiteral("LASTDAY"), f.lastDay.trimmed()}};

    // Each money state adds at most one condition; Paid and Unpaid both bind PAIDMARK from
    // PaidMark().
    switch (f.money) {
    case MoneyState::All: break;
    case MoneyState::Collected: sql += QStringLiteral(" and SuKeum>0 "); break;
    case MoneyState::Outstanding: sql += QStringLiteral(" and MisuKeum>0 "); break;
    case MoneyState::Paid:
        sql += QStringLiteral(" and PayYN=:PAIDMARK ");
        params.append({QStringLiteral("PAIDMARK"), PaidMark()});
        break;
    // Rows written before the payment mark existed hold NULL there: they are unpaid too.
    case MoneyState::Unpaid:
        sql += QStringLiteral(" and ((PayYN<>:PAIDMARK) or (PayYN is null)) ");
        params.append({QStringLiteral("PAIDMARK"), PaidMark()});
        break;
    }
    sql += issueCondition(f.statement, "MYUNGDAY");
    sql += issueCondition(f.taxInvoice, "TAXDAY");

    // A value that is blank or only spaces adds nothing, so workMan "  " leaves every operator in.
    // Any other value is bound trimmed under its own parameter name.
    const auto equal = [&sql, &params](const QString &column, const QString &param, const QString &value) {
        const QString v = value.trimmed();
        if (v.isEmpty()) return;
        sql += QStringLiteral(" and ") + column + QStringLiteral("=:") + param + u' ';
        params.append({param, v});
    };
    // All three kinds bind the name PARTY, and the switch adds only one of them, so the name never
    // repeats.
    switch (f.party) {
    case PartyKind::Client: equal(QStringLiteral("EnterName"), QStringLiteral("PARTY"), f.partyText); break;
    case PartyKind::Partner: equal(QStringLiteral("Baljuch"), QStringLiteral("PARTY"), f.partyText); break;
    case PartyKind::Tonnage: equal(QStringLiteral("Ton"), QStringLiteral("PARTY"), f.partyText); break;
    }
    equal(QStringLiteral("CarNo"), QStringLiteral("CARNO"), f.carNo);
    equal(QStringLiteral("WorkMan"), QStringLiteral("WORKMAN"), f.workMan);
    equal(QStringLiteral("JobSpot"), QStringLiteral("JOBSPOT"), f.jobSpot);

    // ownerId is bound untrimmed, and the fragment has no trailing blank; the order clauses
    // appended later all begin with a blank.
    if (!f.ownerId.isEmpty()) {
        sql += QStringLiteral(" and userno=:USERNO");
        params.append({QStringLiteral("USERNO"), f.ownerId});
    }
    return w;
}

BoundSql DispatchGridSql(const DispatchFilter &filter, const DispatchOrder &order) {
    BoundSql s = DispatchCondition(filter);
    QString &sql = s.sqlText(qz::db::kStatementKey);
    // Each row with its state as read: a delete of ticked rows takes them only as shown.
    sql = QStringLiteral("Select CarMile.*, %1 From CarMile Where ").arg(qz::db::RowVersionSelect(QStringLiteral("CarMile")))
          + sql + DispatchOrderClause(order, filter.period);
    return s;
}

BoundSql DispatchOutputSql(const DispatchFilter &filter, DispatchOutput output, const DispatchOrder &gridOrder) {
    BoundSql s = DispatchCondition(filter);
    QString &sql = s.sqlText(qz::db::kStatementKey);
    switch (output) {
    case DispatchOutput::Print:
        sql = QStringLiteral("Select * From CarMile Where ") + sql + DispatchOrderClause(gridOrder, filter.period);
        break;
    case DispatchOutput::JobSpot:
        sql = QStringLiteral("Select * From CarMile Where ") + sql + QStringLiteral(" and ") + notEmptyText("JobSpot")
                + QStringLiteral(" Order by JobSpot, StartDay");
        break;
    // left(StartDay,7) keeps "YYYY-MM", so the sums run per month. CNT counts only the rows that
    // have a vehicle number.
    case DispatchOutput::TaxReport:
        // In the order of its groups, so that the sheet reads the same every time.
        sql = QStringLiteral("Select left(StartDay,7) AS StartDay, EnterName,CarNo, SUM(ReqKeum) AS ReqKeum, "
                               "SUM(PayKeum) AS PayKeum, Sum(CASE WHEN (CarNo='') or (CarNo is null) THEN 0 ELSE 1 END) "
                               "AS CNT From CarMile Where ")
                + sql + QStringLiteral(" group by left(StartDay,7), EnterName, CarNo order by 1, 2, 3");
        break;
    // Same default as DispatchOrderClause, but the column keeps its stored case and the grid's
    // sort field is ignored.
    case DispatchOutput::Other: {
        QString order = printKindOrder(gridOrder.printKind);
        if (order.isEmpty()) order = QStringLiteral(" Order by %1, ID").arg(defaultOrderColumn(filter.period));
        sql = QStringLiteral("Select * From CarMile Where ") + sql + order;
        break;
    }
    }
    return s;
}

// The inner join with CAR leaves out expenses whose CarNo has no CAR row. Print kind 4 orders by
// vehicle, and every other kind by day.
BoundSql ExpenseOutputSql(const ExpenseFilter &f, int printKind) {
    BoundSql s(qz::db::kStatementKey);
    QString &sql = s.sqlText(qz::db::kStatementKey);
    qz::db::BoundSql::Params &params = s.values(qz::db::kStatementKey);
    sql = QStringLiteral("Select A.* From CarFee A, CAR B Where A.CARNO=B.CARNO AND  A.WorkDay>=:FIRSTDAY and "
                           "A.WorkDay<=:LASTDAY ");
    params = {{QStringLiteral("FIRSTDAY"), f.firstDay.trimmed()}, {QStringLiteral("LASTDAY"), f.lastDay.trimmed()}};
    const QString car = f.carNo.trimmed();
    if (!car.isEmpty()) {
        sql += QStringLiteral(" and A.CarNo=:CARNO");
        params.append({QStringLiteral("CARNO"), car});
    }
    // The trimmed text decides whether the condition is added, but likeContaining receives f.item
    // as given.
    if (!f.item.trimmed().isEmpty()) {
        sql += QStringLiteral(" and A.FeeList like :ITEM escape '\\' ");
        params.append({QStringLiteral("ITEM"), qz::db::likeContaining(f.item)});
    }
    // The class filter applies only when no single vehicle is asked for; a given carNo overrides
    // carClass.
    if (car.isEmpty() && !f.carClass.trimmed().isEmpty()) {
        sql += QStringLiteral(" and B.CarKuBun=:CARCLASS ");
        params.append({QStringLiteral("CARCLASS"), f.carClass.trimmed()});
    }
    if (!f.ownerId.isEmpty()) {
        sql += QStringLiteral(" and A.userno=:USERNO");
        params.append({QStringLiteral("USERNO"), f.ownerId});
    }
    sql += printKind == 4 ? QStringLiteral(" Order by A.CarNo, A.WorkDay") : QStringLiteral(" Order by A.WorkDay, A.CarNo");
    return s;
}

// Baljuch and Ton are renamed CarNo in the result, so one list field reads every pick kind.
BoundSql DispatchPickSql(DispatchPick column, const QString &firstDay, const QString &lastDay) {
    QString col, alias;
    switch (column) {
    case DispatchPick::CarNo: col = QStringLiteral("CarNo"); break;
    case DispatchPick::WorkMan: col = QStringLiteral("WorkMan"); break;
    case DispatchPick::JobSpot: col = QStringLiteral("JobSpot"); break;
    // Partner firms and tonnages share the party list, whose field is CarNo.
    case DispatchPick::Baljuch: col = QStringLiteral("Baljuch"); alias = QStringLiteral(" as CarNo"); break;
    case DispatchPick::Ton: col = QStringLiteral("Ton"); alias = QStringLiteral(" as CarNo"); break;
    }
    BoundSql s(qz::db::kStatementKey);
    QString &sql = s.sqlText(qz::db::kStatementKey);
    qz::db::BoundSql::Params &params = s.values(qz::db::kStatementKey);
    // :TEXT is left unbound here. DISTINCT and the non-empty condition give each value once and
    // leave out blanks and NULLs.
    sql = QStringLiteral("select distinct(%1)%2 from CarMile where  StartDay>=:FIRSTDAY and StartDay<=:LASTDAY  AND %1 "
                           "Like :TEXT escape '\\' AND Not((%1 IS NULL) or (%1='')) Order by %1")
                .arg(col, alias);
    params = {{QStringLiteral("FIRSTDAY"), firstDay.trimmed()}, {QStringLiteral("LASTDAY"), lastDay.trimmed()}};
    return s;
}

BoundSql ClientPickSql() {
    // The register's CarNo column is compared with :TEXT, which the caller binds.
    return BoundSql(qz::db::kStatementKey,
                    QStringLiteral("Select CarNo,CustNo,Tel From Business Where CarNo Like :TEXT escape '\\' Order by CarNo"));
}

// The sums run over every CarMile row whose EnterName equals the trimmed name. With billed
// 1,000,000, VAT 100,000 and collected 600,000, the result is 500,000. A result with no row gives
// 0.
qint64 ClientTotalReceivable(qz::db::Connection &conn, const QString &client) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select Sum(ReqKeum) as ReqKeumHap,Sum(VatKeum) as VatKeumHap,"
                                         "Sum(SuKeum) as SuKeumHap from CarMile  where EnterName=:NAME"));
    q.bind(QStringLiteral("NAME"), client.trimmed());
    q.open();
    if (q.isEmpty()) return 0;
    return q.field(QStringLiteral("REQKEUMHAP")).asMoney() + q.field(QStringLiteral("VATKEUMHAP")).asMoney()
           - q.field(QStringLiteral("SUKEUMHAP")).asMoney();
}
