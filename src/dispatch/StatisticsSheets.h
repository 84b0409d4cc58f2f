#pragma once

#include "data/dispatch/Statement.h"
#include "dispatch/StatementSheets.h"
#include "dispatch/StatisticsOutput.h"

// The spreadsheets the dispatch statistics window lays out itself (StatementSheets.h), over
// its search: the transaction statement, the owner sheets and the performance report.
class StatisticsSheets : public StatisticsOutput {
public:
    using StatisticsOutput::StatisticsOutput;

    // "거래명세서" of the search as a spreadsheet. `issuerRead` runs once the issuing firm
    // has been read for it: the statement has taken its date by then.
    void StatementSheet(const qz::db::BoundSql &search, const StatementInputs &inputs, const std::function<void()> &issuerRead);
    // "개인배차": the list for the vehicle's owner under `title`.
    void OwnerSheet(const qz::db::BoundSql &search, OwnerSheetKind kind, const QString &title);
    // "실적신고": the sums per month, client and vehicle (the search groups them).
    void PerformanceSheet(const qz::db::BoundSql &search, bool vatSeparate);
};
