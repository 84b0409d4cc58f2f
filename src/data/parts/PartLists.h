#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// What the parts store's lists read: purchases, issues and the movements of one
// part, over the period presets those windows share. Nothing here writes.

// ---- period presets: "오늘", "금월", "전체 ", "기간" ----
enum class PeriodPreset { Today, Month, All, Range };

struct PartPeriod {
    PeriodPreset preset = PeriodPreset::All;
    QString from, to;   // "YYYY-MM-DD"; both empty for "전체 "
    bool all() const { return preset == PeriodPreset::All; }
};

// The period a choice gives: "오늘" the reference day, "금월" its month (the month's
// last day from the calendar), "기간" the two range dates as given (not compared: a
// range that starts after its end lists nothing), "전체 " none. Nothing, with
// "날짜를 바르게 입력하세요" in `refusal`, when a date the choice uses is no real date.
std::optional<PartPeriod> PeriodPresetCondition(PeriodPreset preset, const QDate &reference, const QDate &rangeFrom,
                                                const QDate &rangeTo, QString *refusal);
// "기간 : 2024-03-05", "기간 : 2024-02-01 ~ 2024-02-29", "기간 : 전체".
QString PeriodLabel(const PartPeriod &period);
QString BadDateMessage();   // "날짜를 바르게 입력하세요"

// ---- purchase list ----
struct PurchaseListFilter {
    PartPeriod period;
    QString supplierCode;   // CUSTNO; empty: every supplier
    QString partCode;       // SCODE; empty: every part
};
// WORKDAY, SCODE, SNAME, CUSTCOM, SSIZE, SDANGA, SNUM, SKEUM by day and name.
void OpenPurchaseList(qz::db::Query &list, const PurchaseListFilter &filter);

// ---- issue list ----
struct IssueListFilter {
    PartPeriod period;      // on the issue row's own date
    QString partCode;       // empty: every part
    QString carNo;          // empty: every vehicle
    QString userNo;         // empty: every user's rows
};
// WORKDAY, SCODE, SNAME, SSIZE, SNUM, SDANGA, SKEUM, CARNO by day and name: the
// issues whose link belongs to a repair record, each once however many repair rows
// carry the link.
void OpenIssueList(qz::db::Query &list, const IssueListFilter &filter);

// Quantity and amount summed over an open list's SNUM and SKEUM.
struct ListTotals {
    qint64 quantity = 0;
    qint64 amount = 0;
};
ListTotals TotalsOf(const qz::db::Query &list);

// ---- movements of one part ----
struct MovementLine {
    QString day;
    QString code;
    QString name;
    qint64 price = 0;      // the same on every line
    qint64 bought = 0;     // purchased that day (purchase lines)
    qint64 issued = 0;     // issued that day to the vehicle (issue lines)
    QString carNo;         // issue lines
};

struct PartMovementsResult {
    QList<MovementLine> lines;   // by day; a day's purchases before its issues
    bool registered = false;     // the part number names a part of the register
    qint64 price = 0;            // latest purchase price in the period, else the register's MAEIPGA
    qint64 bought = 0;           // sums of the lines
    qint64 issued = 0;
    // Over all dates only ("전체 "): the opening stock, and the stock after every
    // purchase and every user's issue (issues dated by their own day).
    std::optional<qint64> opening;
    std::optional<qint64> stock;
};

// Issues are listed for `userNo` alone when it is not empty; the stock counts every user's.
PartMovementsResult MovementsOfOnePart(qz::db::Connection &conn, const PartPeriod &period, const QString &code,
                                       const QString &userNo);
