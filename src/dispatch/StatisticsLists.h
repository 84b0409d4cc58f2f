#pragma once

#include "dispatch/StatisticsOutput.h"

namespace qz::ui {
class DataGrid;
}

// The list outputs of the dispatch statistics window: the period sheet (on the never-shown
// payment-date tab the remittance sheet), the sheet by job site, the grid as a
// spreadsheet, the remittance spreadsheet, and the vehicle expenses of the never-shown
// print kinds 3 and 4, which the cost windows' report prints.
class StatisticsLists : public StatisticsOutput {
public:
    using StatisticsOutput::StatisticsOutput;

    // The period sheet of the search in the print preview, its dates by the kind of period.
    void PeriodSheet(const qz::db::BoundSql &search, PeriodOf period);
    // The sheet by job site; `party` (as typed) heads it when it is not blank.
    void JobSpotSheet(const qz::db::BoundSql &search, const QString &party);
    // The grid as the user sees it (order, columns) with its footers as the total row.
    void GridSheet(const qz::ui::DataGrid &grid);
    // "일일 송금 내역서": the rows with the bank details and the payable amount, the total under them.
    void RemittanceSheet(const qz::db::BoundSql &search);

    // What heads the expense report.
    struct ExpenseHeading {
        QString period;    // "기간 : first ~ last"
        QString car;       // "차량 : ..."
        bool byDay = true;   // grouped by work day, else by vehicle
    };
    // The vehicle expenses of the search, printed straight away by the cost windows' report
    // (through the window opener, with the search as its statement).
    void ExpenseReport(const qz::db::BoundSql &search, const ExpenseHeading &heading);
};
