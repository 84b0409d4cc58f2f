#pragma once

#include "data/dispatch/Statement.h"
#include "platform/report/RowSource.h"

#include <QString>
#include <functional>
#include <optional>

// The spreadsheets the statistics window lays out itself, as .xlsx files:
//  - "거래명세서": the transaction statement of the rows in the A layout (columns A to I) or the
//    B layout (A to G), with the supplier box, the total in Korean words, one row per dispatch
//    and the totals row;
//  - "개인배차": the list for a vehicle's owner, one row per dispatch with the payable amount and
//    either the remarks or the tax of each row;
//  - "실적신고": the performance report of its never-shown button, one row per month, client and
//    vehicle with the billed and payable sums.
// Amounts are number cells; the file appears under its name only when it is complete.
// `progress` is told the rows written so far and may throw to stop (no file is left then).

// The statement sheet. The rows are read from the first to the last; the amounts follow the
// statement's rules (StatementRowAmounts, StatementGrandTotal). The issuer fills the supplier
// box (empty cells without one); hideRemarks leaves the remark cells empty.
void WriteStatementSheet(const QString &filePath, const StatementInputs &inputs,
                         const std::optional<StatementIssuer> &issuer, bool hideRemarks, qz::report::RowSource &rows,
                         const std::function<void(int rowsDone)> &progress = {});

enum class OwnerSheetKind {
    Payable,        // "지급금액" and the remarks ("차주 전송자료")
    SupplyAndTax,   // "공급가액" and the tax of each row
};
// The title of the owner sheet: the vehicle number as typed, when one vehicle was searched.
QString OwnerSheetTitle(bool oneVehicle, const QString &carNoAsTyped);
// The total the owner sheet's amount line states: the payable sum, never below 0, with the
// rows' tax on the second kind (added when the sum is 0 or more).
qint64 OwnerSheetTotal(qz::report::RowSource &rows, OwnerSheetKind kind);
void WriteOwnerSheet(const QString &filePath, OwnerSheetKind kind, const QString &title, qz::report::RowSource &rows,
                     const std::function<void(int rowsDone)> &progress = {});

// The performance report ("실적신고") of the grouped rows (StartDay as the month, EnterName, CarNo,
// ReqKeum, PayKeum and CNT per group): two heading rows, then one row per group with the
// client's registration number (registrationOf is asked once per client), the month, the
// billed sum, the vehicle, the count and the payable sum. A sum below 0 is written 0; with the
// tax apart (vatSeparate) a sum above 0 gets its tax added.
void WriteTaxReportSheet(const QString &filePath, qz::report::RowSource &rows, bool vatSeparate,
                         const std::function<QString(const QString &client)> &registrationOf,
                         const std::function<void(int rowsDone)> &progress = {});
// A sum of the performance report as written: never below 0, with its tax when it is apart.
qint64 TaxReportAmount(qint64 sum, bool vatSeparate);
