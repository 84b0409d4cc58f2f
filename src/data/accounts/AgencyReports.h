#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QString>

// Sales and collections per travel agency, read from the collections ledger (CarAcc).
// The ledger window writes only the collected amount; the sales amount (MaeKeum), the
// settlement month (BalMonth), the kind (Gubun), the closing mark (CloseYN) and the
// row's outstanding amount (MisuKeum) are filled outside the program. A row without a
// settlement month counts in the month of its work day, and what an agency still owes
// is its sales less its collections up to the end of the period.

enum class AgencyReportKind {
    ByWorkDay = 0,     // "여행사별 매출 및 미수 현황(처리일자별)"
    Totals = 1,        // "여행사별 총매출 및 총미수 현황", over all time
    ByMonth = 2,       // "여행사별 월별 수금/잔액/미수 현황(해당월별)"
};

struct AgencyReportRequest {
    AgencyReportKind kind = AgencyReportKind::ByWorkDay;
    QString fromMonth;   // "YYYY-MM"
    QString toMonth;     // "YYYY-MM"
    QString agency;      // trimmed; empty for every agency
};

// The pick list of the agencies, the clients of the register (CarNo, Tel, Name, CustNo),
// by the typed part of the name (:TEXT): the ledger names them by their name.
qz::db::BoundSql AgencyPickSql();

// The month a ledger row counts in, as SQL over CarAcc's columns.
QString AgencySettlementMonthSql();

// Fills `rows` (a table in memory, amounts in whole won, NULL amounts as 0) with the
// report's rows in the order its groups are walked. Fields: the first and third report
// WORKDAY, CARNO, GUBUN, CLOSEYN, BALMONTH (the month the row counts in), MAEKEUM,
// SUKEUM, MISUKEUM, BIGO and RUN_ID; the second CARNO, MAEKEUM, SUKEUM, MISUKEUM.
void ReadAgencyRows(qz::db::Connection &conn, const AgencyReportRequest &request, qz::db::Query &rows);

// What the agency (or every agency) still owes at the end of the period: sales less
// collections of the rows up to the last month (by work day for the first report, by
// the month a row counts in for the third). 0 for the second report.
qint64 AgencyOutstanding(qz::db::Connection &conn, const AgencyReportRequest &request);
