#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qz::db {
class Connection;
}

// What the owners' deduction windows read: the payments of a vehicle (CarPay) against
// the other expenses deducted from its owner (CarFee).

// ---- the statement of one vehicle and settlement month ----

struct DeductionLine {
    QString item;                       // 적요
    std::optional<qint64> paid;         // 지급액: payment lines only
    std::optional<qint64> deducted;     // 공제액: deduction lines only
};

// A statement as its search found it. The heading (vehicle, month, work site and
// owner) is the one the rows were read for, taken from the vehicle register by the
// exact number, so that a print never carries another vehicle's heading.
struct DeductionStatement {
    QString carNo;
    QString year, month;                // "2024", "05"
    QString workSpot, boss;             // of the register; empty for an unregistered number
    std::vector<DeductionLine> lines;   // payments first, then deductions, each by item name
    qint64 paidTotal = 0;
    qint64 deductedTotal = 0;
    qint64 difference() const { return paidTotal - deductedTotal; }
    // "24년 05월 공제 내역서": the report's and the sheet's title.
    QString title() const;
};

// The item "전월미수" is left out on both sides; the vehicle number must match exactly;
// every user's rows count. Expenses count by the settlement month they carry (BALMONTH).
DeductionStatement ReadDeductionStatement(qz::db::Connection &conn, const QString &carNo, const QString &year,
                                          const QString &month);

// "24년 05월 " from "2024" and "05": characters 3 and 4 of the year.
QString ShortYearMonth(const QString &year, const QString &month);

// ---- the table of vehicles against expense items for one calendar month ----

struct DeductionTableRow {
    QString workSpot, carNo, carJu, boss, ton;      // 소속, 차량번호, 차주, 사업자, 톤수
    std::vector<std::optional<qint64>> cells;       // one per item column; empty without amounts
    qint64 total = 0;                               // 합계: the sum of the row's cells
};

struct DeductionTable {
    // The item columns: every item ever used in CarFee, trimmed, in name order; names
    // that differ only in letter case are one column, shown as first met.
    QStringList items;
    std::vector<DeductionTableRow> rows;           // by vehicle number
    // The sums under each item column and under 합계.
    std::vector<qint64> columnSums() const;
    qint64 grandTotal() const;
};

// The key an item is found by: trimmed and case-folded.
QString DeductionItemKey(const QString &item);

// Expenses whose work day lies between Y-M-01 and Y-M-31 (as text, so day 31 closes
// every month), summed per vehicle and item; vehicle details from the register by
// the exact number (empty when it is not registered). `step` is called per sum read.
DeductionTable ReadDeductionTable(qz::db::Connection &conn, const QString &year, const QString &month,
                                  const std::function<void(int done, int of)> &step = {});
