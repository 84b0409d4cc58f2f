#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// Figures of the performance reports, computed from the dispatch rows (CarMile).
//
// Amounts are whole won. The yearly table holds every figure as a fixed-point number
// with four decimals (a value of 1.08 is 10800), so that amounts, rates and counts
// share one exact type; rates are computed from the whole sums, never through a
// floating-point division.

namespace performance {

constexpr qint64 kScale = 10000;   // four decimals

// The measures of one operator, in the order his rows are shown.
enum class Measure { Sales, Purchases, Margin, MarginRate, Dispatches, PerWorkDay };
constexpr int kMeasures = 6;
QString MeasureName(Measure m);   // "매출액", "매입액", "매총익", "이익율", "월건수", "일평균"

// One operator's dispatches of one month.
struct MonthFigures {
    QString workMan;
    int month = 0;            // 1..12
    qint64 billed = 0;        // sum of ReqKeum
    qint64 payable = 0;       // sum of PayKeum
    qint64 dispatches = 0;    // rows
    qint64 workDays = 0;      // distinct dispatch dates
};

// One row of the table: an operator (or "계") and a measure.
struct YearRow {
    QString name;
    Measure measure = Measure::Sales;
    std::array<std::optional<qint64>, 12> months{};   // empty: no dispatch row set it (counts as 0)
    qint64 total = 0;     // 합계
    qint64 average = 0;   // 월평균

    qint64 month(int m) const { return months[size_t(m)].value_or(0); }
};

QString TotalName();   // "계"

// The year's dispatch rows with an operator, per operator and month, in one
// statement, ordered by operator (as the database orders the names) and month.
// `year` is "2024"; rows of other years and rows without an operator are left out.
std::vector<MonthFigures> ReadMonthFigures(qz::db::Connection &conn, const QString &year);
// The statement and its parameters, as ReadMonthFigures runs it.
QString MonthFiguresSql();
void BindMonthFigures(qz::db::Query &q, const QString &year);

// The table: six rows per operator in the order of the figures, then the totals
// over every operator ("계": sales, purchases, margin and margin rate).
// `monthCount` (1..12) divides the yearly sum into the monthly average.
std::vector<YearRow> BuildYearTable(const std::vector<MonthFigures> &figures, int monthCount);

// A margin rate in percent with four decimals, rounded half away from zero, then
// rounded half up to two decimals (fixed point); 0 unless margin > 0 and billed != 0.
qint64 MarginRate(qint64 margin, qint64 billed);
// The totals' margin rate: margin / billed x 10000 + 0.5, truncated, divided by 100.
qint64 TotalMarginRate(qint64 margin, qint64 billed);
// Dispatches per working day with four decimals, then rounded half up to one decimal.
qint64 PerWorkDay(qint64 dispatches, qint64 workDays);

// A fixed-point figure as a double, for report masks and spreadsheet cells.
inline double ToDouble(qint64 fixed) { return double(fixed) / double(kScale); }

// ---- the dispatch team's daily result ----

// The team (the distinct names of department "배차팀") by name, with each member's sums
// of the day and of all time side by side: AName, KyeYak, KuNe, Cha, Hyun, AToTal (the
// day; AToTal is NULL without a dispatch that day), CumKyeYak, CumKuNe, CumCha, CumHyun,
// CumToTal (all days).
void ReadDailyResultList(qz::db::Query &q, const QString &day);
// Whether the operator register has a member of the dispatch team.
bool HasDispatchTeam(qz::db::Connection &conn);

} // namespace performance
