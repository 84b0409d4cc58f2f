#pragma once

#include "platform/db/BoundSql.h"

#include <QList>
#include <QString>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The period searches of the dispatch statistics window: the conditions its grid
// query and its output query share, the orders, the pick lists of values found in
// CARMILE, and the client's total receivable. Every value the user typed travels
// as a bound parameter; the statements keep the shapes the office's reports rely on.

// "구분" of the window: collection and payment state.
enum class MoneyState { All, Collected, Outstanding, Paid, Unpaid };
// "명세서" and "계산서": whether the statement or the tax invoice was issued.
enum class IssueState { All, Issued, NotIssued };
// What the party text names: a client, a partner firm or a tonnage.
enum class PartyKind { Client, Partner, Tonnage };
// The date the period is of: the dispatch day, or (the never-shown tabs) the payment day or
// the billing day.
enum class PeriodOf { DispatchDay, PayDay, RequestDay };

struct DispatchFilter {
    QString firstDay, lastDay;          // "YYYY-MM-DD", both ends included
    PeriodOf period = PeriodOf::DispatchDay;
    MoneyState money = MoneyState::All;
    IssueState statement = IssueState::All;
    IssueState taxInvoice = IssueState::All;
    PartyKind party = PartyKind::Client;
    QString partyText;                  // empty: every party
    QString carNo;                      // empty: every vehicle
    QString workMan;                    // empty: every operator
    QString jobSpot;                    // empty: every job site
    QString ownerId;                    // only rows this user created; empty: every user's rows
};

// The order the grid asked for: the field of the sorted column (empty for the
// default), its direction, and the never-shown print kind (1 and 2 order by vehicle
// and by client instead).
struct DispatchOrder {
    QString sortField;
    bool descending = false;
    int printKind = 0;
};
// " Order by ..." for the grid; fields that are not sortable give the default order: by
// the dispatch day (the payment day's period: by the payment day), then ID.
QString DispatchOrderClause(const DispatchOrder &order, PeriodOf period = PeriodOf::DispatchDay);
// Whether a title click on this field orders the grid.
bool IsDispatchSortField(const QString &field);

// " StartDay>=... " and the other conditions, then the user filter, with their parameters.
qz::db::BoundSql DispatchCondition(const DispatchFilter &filter);

// The grid query: every column of the rows found and the version of each as read
// (qz::db::RowVersionSelect), in the grid's order.
qz::db::BoundSql DispatchGridSql(const DispatchFilter &filter, const DispatchOrder &order);

// Who rebuilds the output query, which decides its order.
enum class DispatchOutput {
    Print,      // the list sheets: the grid's order
    JobSpot,    // the job-site sheet: rows with a job site, by site and day
    TaxReport,  // the performance report ("실적신고"): sums per month, client and vehicle
    Other,      // statements, pictures, spreadsheets, owner sheets, tax invoice: by day and ID
};
qz::db::BoundSql DispatchOutputSql(const DispatchFilter &filter, DispatchOutput output, const DispatchOrder &gridOrder);

// The vehicle expenses (CARFEE) of a period, which the never-shown print kinds 3 and 4
// print with the expense report.
struct ExpenseFilter {
    QString firstDay, lastDay;   // WorkDay, both ends included
    QString carNo;               // one vehicle; empty: every vehicle
    QString item;                // expense item (FeeList) holding this text; empty: every item
    QString carClass;            // every vehicle of this class (Car.CarKuBun); only without one vehicle
    QString ownerId;             // only rows this user created; empty: every user's rows
};
// Kind 3 orders by day and vehicle, kind 4 by vehicle and day. The item matches as a part of
// FeeList (an escaped LIKE), whichever vehicles are searched.
qz::db::BoundSql ExpenseOutputSql(const ExpenseFilter &filter, int printKind);

// Pick lists of the values a column holds in the period (vehicles, operators,
// partner firms, tonnages, job sites) and of the client register. Each compares
// :TEXT with "like :TEXT escape '\'"; the period is bound here, the pattern by the list.
enum class DispatchPick { CarNo, WorkMan, Baljuch, Ton, JobSpot };
qz::db::BoundSql DispatchPickSql(DispatchPick column, const QString &firstDay, const QString &lastDay);
qz::db::BoundSql ClientPickSql();

// Billed amount and VAT less what was collected, over every dispatch of the client
// (all dates, all users). 0 when the client has none.
qint64 ClientTotalReceivable(qz::db::Connection &conn, const QString &client);
