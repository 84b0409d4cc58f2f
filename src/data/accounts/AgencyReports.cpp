/*
 * Builds and runs the travel-agency report queries over the collections ledger CarAcc. Totals
 * groups sales and collections per CarNo over all time. ByWorkDay filters work days from the first
 * of fromMonth to day 31 of toMonth. ByMonth filters by the settlement-month expression.
 * ReadAgencyRows copies each result into an in-memory table whose field order must match the
 * values appended. AgencyOutstanding applies the same filters to give the balance up to the end of
 * the period.
 */
#include "data/accounts/AgencyReports.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::LocalField;
using qz::db::LocalType;
using qz::db::Query;

namespace {

// "YYYY-MM-31" closes a month for dates compared as text.
QString monthEnd(const QString &month) { return month + QStringLiteral("-31"); }

// " and CarNo=:AGENCY" when the report is for one agency.
QString agencyFilter(const AgencyReportRequest &r, const QString &column = QStringLiteral("CarNo")) {
    // With an empty agency there is no clause at all; with one, the default column gives " and
    // CarNo=:AGENCY".
    return r.agency.isEmpty() ? QString() : QStringLiteral(" and %1=:AGENCY").arg(column);
}

void bindAgency(Query &q, const AgencyReportRequest &r) {
    // Mirrors agencyFilter's condition, so :AGENCY is bound exactly when the clause holds it.
    if (!r.agency.isEmpty()) q.bind(QStringLiteral("AGENCY"), r.agency);
}

QString detailSql(const AgencyReportRequest &r) {
    // The same expression is selected as BalMonth and used in the ByMonth where clause, so the
    // month shown is the month a row was filtered by.
    const QString month = AgencySettlementMonthSql();
    // BalMonth is the fifth select column; the ByMonth order by refers to it by that position.
    const QString select = QStringLiteral("select WorkDay, CarNo, Gubun, CloseYN, %1 as BalMonth, MaeKeum, SuKeum, MisuKeum, "
                                          "Bigo, Run_ID from CarAcc where ").arg(month);
    if (r.kind == AgencyReportKind::ByWorkDay)
        return select + QStringLiteral("WorkDay>=:FROMDAY and WorkDay<=:TODAY") + agencyFilter(r)
               + QStringLiteral(" order by CarNo, Run_ID");
    // Each agency's months in turn, so that a month's group never runs into another agency.
    return select + QStringLiteral("%1>=:FROMMONTH and %1<=:TOMONTH").arg(month) + agencyFilter(r)
           + QStringLiteral(" order by CarNo, 5, Run_ID");
}

} // namespace

qz::db::BoundSql AgencyPickSql() {
    // The escape clause makes a backslash in :TEXT escape the next character, so a literal % or _
    // typed by the user can be matched.
    return qz::db::BoundSql(qz::db::kStatementKey,
                            QStringLiteral("Select CarNo, Tel, Name, CustNo from Business Where CarNo like :TEXT escape '\\' "
                                           "Order by CarNo"));
}

QString AgencySettlementMonthSql() {
    // A NULL or blank BalMonth falls back to the first seven characters of WorkDay, so a row dated
    // "YYYY-MM-DD" counts in "YYYY-MM".
    return QStringLiteral("coalesce(nullif(trim(BalMonth), ''), substring(WorkDay from 1 for 7))");
}

void ReadAgencyRows(Connection &conn, const AgencyReportRequest &r, Query &rows) {
    if (r.kind == AgencyReportKind::Totals) {
        // There is no date filter; "1=1" lets agencyFilter's " and ..." be appended unchanged.
        Query q(conn, qz::db::kStatementKey, QStringLiteral("select CarNo, sum(MaeKeum) as MaeKeum, sum(SuKeum) as SuKeum from CarAcc where 1=1")
                          + agencyFilter(r) + QStringLiteral(" group by CarNo order by CarNo"));
        bindAgency(q, r);
        q.open();
        rows.openLocal({{QStringLiteral("CARNO"), LocalType::Text},
                        {QStringLiteral("MAEKEUM"), LocalType::Integer},
                        {QStringLiteral("SUKEUM"), LocalType::Integer},
                        {QStringLiteral("MISUKEUM"), LocalType::Integer}});
        // MISUKEUM is not read from the ledger here but computed per agency, e.g. sales 500000
        // less collected 300000 gives 200000.
        for (int i = 0; i < q.rowCount(); ++i) {
            // A sum over nothing but NULLs is NULL; it counts as 0.
            const qint64 sales = q.at(i, 1).asMoney();
            const qint64 collected = q.at(i, 2).asMoney();
            rows.appendLocal({q.at(i, 0).asText(), sales, collected, sales - collected});
        }
        // Leaves the in-memory table on its first row for the caller.
        rows.first();
        return;
    }

    Query q(conn, qz::db::kStatementKey, detailSql(r));
    if (r.kind == AgencyReportKind::ByWorkDay) {
        // The bounds are compared as text: "-01" opens the first month, and monthEnd's "-31"
        // closes the last month whatever its length.
        q.bind(QStringLiteral("FROMDAY"), r.fromMonth + QStringLiteral("-01"));
        q.bind(QStringLiteral("TODAY"), monthEnd(r.toMonth));
    } else {
        // ByMonth binds bare "YYYY-MM" months against the settlement-month expression.
        q.bind(QStringLiteral("FROMMONTH"), r.fromMonth);
        q.bind(QStringLiteral("TOMONTH"), r.toMonth);
    }
    bindAgency(q, r);
    q.open();
    // These lists drive both the field definitions and the values appended per row, which keeps
    // the two in the same order.
    const QStringList texts = {QStringLiteral("WORKDAY"), QStringLiteral("CARNO"), QStringLiteral("GUBUN"),
                               QStringLiteral("CLOSEYN"), QStringLiteral("BALMONTH")};
    const QStringList amounts = {QStringLiteral("MAEKEUM"), QStringLiteral("SUKEUM"), QStringLiteral("MISUKEUM")};
    QList<LocalField> fields;
    for (const QString &f : texts) fields.append({f, LocalType::Text});
    for (const QString &f : amounts) fields.append({f, LocalType::Integer});
    fields.append({QStringLiteral("BIGO"), LocalType::Text});
    fields.append({QStringLiteral("RUN_ID"), LocalType::Text});
    rows.openLocal(fields);
    for (int i = 0; i < q.rowCount(); ++i) {
        QVariantList values;
        for (const QString &f : texts) values << q.at(i, f).asText();
        for (const QString &f : amounts) values << q.at(i, f).asMoney();   // NULL counts as 0
        // BIGO and RUN_ID come after the amounts, as the fields appended above them do.
        values << q.at(i, QStringLiteral("BIGO")).asText() << q.at(i, QStringLiteral("RUN_ID")).asText();
        rows.appendLocal(values);
    }
    rows.first();
}

qint64 AgencyOutstanding(Connection &conn, const AgencyReportRequest &r) {
    QString upTo;
    switch (r.kind) {
    case AgencyReportKind::Totals: return 0;
    case AgencyReportKind::ByWorkDay: upTo = QStringLiteral("WorkDay<=:UPTO"); break;
    case AgencyReportKind::ByMonth: upTo = AgencySettlementMonthSql() + QStringLiteral("<=:UPTO"); break;
    }
    // Each sum is coalesced so that no matching rows gives 0 - 0; there is no lower bound, so
    // earlier periods' balances are carried in.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select coalesce(sum(MaeKeum), 0) - coalesce(sum(SuKeum), 0) as Misu from CarAcc where ")
                      + upTo + agencyFilter(r));
    // ByWorkDay compares work days with "YYYY-MM-31"; ByMonth compares settlement months with the
    // bare month.
    q.bind(QStringLiteral("UPTO"), r.kind == AgencyReportKind::ByWorkDay ? monthEnd(r.toMonth) : r.toMonth);
    bindAgency(q, r);
    q.open();
    // With no result row the balance is 0.
    return q.isEmpty() ? 0 : q.field(0).asMoney();
}
