/*
 * Turns CarMile dispatch rows into the performance tables. ReadMonthFigures runs one grouped
 * statement for a year, whose text comes from MonthFiguresSql and whose dates come from
 * BindMonthFigures, and returns sums per operator and month. BuildYearTable folds these into
 * fixed-point rows, six per operator plus four total rows. Its rates come from MarginRate,
 * TotalMarginRate and PerWorkDay, which round in 128-bit integers. ReadDailyResultList reuses a
 * caller's query for the dispatch team's day and all-time sums, and HasDispatchTeam tells whether
 * that team has any member.
 */
#include "data/dispatch/Performance.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <map>

namespace performance {

namespace {

using Wide = __int128;

// n / d rounded half away from zero (d != 0).
Wide roundDiv(Wide n, Wide d) {
    const bool negative = (n < 0) != (d < 0);
    const Wide a = n < 0 ? -n : n;
    const Wide b = d < 0 ? -d : d;
    // (2a + b) / (2b) is a/b + 1/2 cut down, taken on the magnitudes: 7/2 gives 16/4 = 4, 5/3
    // gives 13/6 = 2. The sign goes back on afterwards, so -7/2 gives -4.
    const Wide q = (2 * a + b) / (2 * b);
    return negative ? -q : q;
}

// Each operator gets its six rows in this order; the total block uses its own list of four.
constexpr Measure kOrder[kMeasures] = {Measure::Sales,      Measure::Purchases,  Measure::Margin,
                                       Measure::MarginRate, Measure::Dispatches, Measure::PerWorkDay};

// Sums of one operator (or of all) over the months.
struct Sums {
    // Arrays are indexed by month - 1. seen marks months that had a figure, so the other months
    // stay empty in the rows.
    std::array<qint64, 12> billed{}, payable{}, dispatches{}, workDays{};
    std::array<bool, 12> seen{};
};

// Empty months count as 0 through month(). For example, a total of 250000 (25.0000) over 12 months
// gives 250000 / 120000 = 2, which is stored as 20000.
void finishRow(YearRow &row, int monthCount) {
    row.total = 0;
    for (int m = 0; m < 12; ++m) row.total += row.month(m);
    // The monthly average is a whole number, cut towards zero.
    row.average = qint64(Wide(row.total) / (Wide(kScale) * monthCount) * kScale);
}

qint64 yearly(const std::array<qint64, 12> &values) {
    qint64 sum = 0;
    for (const qint64 v : values) sum += v;
    return sum;
}

} // namespace

QString MeasureName(Measure m) {
    switch (m) {
    case Measure::Sales: return QStringLiteral("매출액");
    case Measure::Purchases: return QStringLiteral("매입액");
    case Measure::Margin: return QStringLiteral("매총익");
    case Measure::MarginRate: return QStringLiteral("이익율");
    case Measure::Dispatches: return QStringLiteral("월건수");
    case Measure::PerWorkDay: return QStringLiteral("일평균");
    }
    return {};
}

QString TotalName() { return QStringLiteral("계"); }

// margin 1 on billed 3 gives 1000000 / 3 = 333333 (33.3333%). roundDiv(333333, 100) = 3333 then
// gives 333300, which is 33.33%. A loss or zero margin shows as 0.
qint64 MarginRate(qint64 margin, qint64 billed) {
    if (margin <= 0 || billed == 0) return 0;
    const Wide fourDecimals = roundDiv(Wide(margin) * 100 * kScale, billed);   // percent x 10^4
    return qint64(roundDiv(fourDecimals, 100) * 100);
}

// Rounds once, straight to hundredths. margin 1 on billed 3 gives 20003 / 6 = 3333, which is
// 333300.
qint64 TotalMarginRate(qint64 margin, qint64 billed) {
    if (margin <= 0 || billed == 0) return 0;
    // (margin / billed x 10000 + 0.5) truncated towards zero: hundredths of a percent.
    const Wide hundredths = (Wide(margin) * 2 * kScale + billed) / (Wide(billed) * 2);
    return qint64(hundredths * 100);
}

// 7 dispatches on 3 days gives 70000 / 3 = 23333. roundDiv(23333, 1000) = 23 then gives 23000,
// which is 2.3.
qint64 PerWorkDay(qint64 dispatches, qint64 workDays) {
    if (workDays == 0) return 0;
    const Wide fourDecimals = roundDiv(Wide(dispatches) * kScale, workDays);
    return qint64(roundDiv(fourDecimals, 1000) * 1000);
}

// Counting distinct StartDay values per operator and month gives the work days. The ordering by
// WorkMan is what BuildYearTable's grouping relies on.
QString MonthFiguresSql() {
    // The year's dates as text: from "Y-01" up to but not including "Y-13", which is
    // what comparing the first seven characters with "Y-01" and "Y-12" selects.
    return QStringLiteral("Select WorkMan, left(StartDay,7) as StDay, Sum(ReqKeum) as ReqKeumHap, "
                          "Sum(PayKeum) as PayKeumHap, count(WorkMan) as Cnt, Count(distinct StartDay) as WorkCnt "
                          "From CarMile Where StartDay>=:FROMMONTH and StartDay<:UPTOMONTH "
                          "and Not((WorkMan IS NULL) or (WorkMan='')) "
                          "Group By WorkMan, left(StartDay,7) Order By WorkMan, 2");
}

void BindMonthFigures(qz::db::Query &q, const QString &year) {
    q.bind(QStringLiteral("FROMMONTH"), year + QStringLiteral("-01"));
    q.bind(QStringLiteral("UPTOMONTH"), year + QStringLiteral("-13"));
}

std::vector<MonthFigures> ReadMonthFigures(qz::db::Connection &conn, const QString &year) {
    qz::db::Query q(conn, qz::db::kStatementKey, MonthFiguresSql());
    BindMonthFigures(q, year);
    q.open();
    const int man = q.fieldIndex(QStringLiteral("WORKMAN")), day = q.fieldIndex(QStringLiteral("STDAY")),
              req = q.fieldIndex(QStringLiteral("REQKEUMHAP")), pay = q.fieldIndex(QStringLiteral("PAYKEUMHAP")),
              cnt = q.fieldIndex(QStringLiteral("CNT")), days = q.fieldIndex(QStringLiteral("WORKCNT"));
    std::vector<MonthFigures> out;
    out.reserve(size_t(q.rowCount()));
    for (int r = 0; r < q.rowCount(); ++r) {
        MonthFigures f;
        f.workMan = q.at(r, man).asText();
        // Characters 6-7 of the month text; a date of another shape counts nowhere.
        f.month = q.at(r, day).asText().mid(5, 2).toInt();
        f.billed = q.at(r, req).asMoney();
        f.payable = q.at(r, pay).asMoney();
        f.dispatches = q.at(r, cnt).asInt();
        f.workDays = q.at(r, days).asInt();
        out.push_back(f);
    }
    return out;
}

std::vector<YearRow> BuildYearTable(const std::vector<MonthFigures> &figures, int monthCount) {
    // A count of 0 or less becomes 1, so the average never divides by zero.
    monthCount = std::clamp(monthCount, 1, 12);
    std::vector<YearRow> table;
    std::array<qint64, 12> allBilled{}, allPayable{};

    size_t i = 0;
    while (i < figures.size()) {
        // One operator's months come together (the statement orders them so).
        const QString name = figures[i].workMan;
        Sums s;
        // The block ends at the first different name; if the same name came again later, it would
        // start another six rows.
        for (; i < figures.size() && figures[i].workMan == name; ++i) {
            const MonthFigures &f = figures[i];
            // A month text that does not parse gives 0 through toInt, and it is dropped here
            // together with any value outside 1..12.
            if (f.month < 1 || f.month > 12) continue;
            const size_t m = size_t(f.month - 1);
            s.billed[m] += f.billed;
            s.payable[m] += f.payable;
            s.dispatches[m] += f.dispatches;
            s.workDays[m] += f.workDays;
            s.seen[m] = true;
        }
        for (const Measure measure : kOrder) {
            YearRow row;
            row.name = name;
            row.measure = measure;
            for (size_t m = 0; m < 12; ++m) {
                // An operator's unseen months stay empty, while total rows set every month.
                if (!s.seen[m]) continue;
                const qint64 margin = s.billed[m] - s.payable[m];
                switch (measure) {
                case Measure::Sales: row.months[m] = s.billed[m] * kScale; break;
                case Measure::Purchases: row.months[m] = s.payable[m] * kScale; break;
                case Measure::Margin: row.months[m] = margin * kScale; break;
                case Measure::MarginRate: row.months[m] = MarginRate(margin, s.billed[m]); break;
                case Measure::Dispatches: row.months[m] = s.dispatches[m] * kScale; break;
                case Measure::PerWorkDay: row.months[m] = PerWorkDay(s.dispatches[m], s.workDays[m]); break;
                }
            }
            finishRow(row, monthCount);
            // A rate of the year is the rate of the year's sums, not the sum of twelve rates.
            if (measure == Measure::MarginRate)
                row.total = row.average = MarginRate(yearly(s.billed) - yearly(s.payable), yearly(s.billed));
            if (measure == Measure::PerWorkDay)
                row.total = row.average = PerWorkDay(yearly(s.dispatches), yearly(s.workDays));
            table.push_back(row);
        }
        // The operator's monthly sums go into the year-wide arrays only after his rows are built.
        for (size_t m = 0; m < 12; ++m) {
            allBilled[m] += s.billed[m];
            allPayable[m] += s.payable[m];
        }
    }

    // Totals over every operator; months without dispatches hold 0.
    for (const Measure measure : {Measure::Sales, Measure::Purchases, Measure::Margin, Measure::MarginRate}) {
        YearRow row;
        row.name = TotalName();
        row.measure = measure;
        for (size_t m = 0; m < 12; ++m) {
            const qint64 margin = allBilled[m] - allPayable[m];
            switch (measure) {
            case Measure::Sales: row.months[m] = allBilled[m] * kScale; break;
            case Measure::Purchases: row.months[m] = allPayable[m] * kScale; break;
            case Measure::Margin: row.months[m] = margin * kScale; break;
            // Only MarginRate reaches default. It uses TotalMarginRate, so the total rows round
            // once where operator rows round twice.
            default: row.months[m] = TotalMarginRate(margin, allBilled[m]); break;
            }
        }
        finishRow(row, monthCount);
        if (measure == Measure::MarginRate)
            row.total = row.average = TotalMarginRate(yearly(allBilled) - yearly(allPayable), yearly(allBilled));
        table.push_back(row);
    }
    return table;
}

namespace {

QString dailyResultSql() {
    // Each name once, however often the register holds it; the day's figures and the
    // figures of all days come from the same rows of the same statement.
    QString sums;
    // Each pair joins a Gubun value with its column alias. The first loop counts only the bound
    // day; the second loop counts every day.
    const struct {
        const char16_t *code, *column;
    } codes[] = {{u"계", u"KyeYak"}, {u"구", u"KuNe"}, {u"차", u"Cha"}, {u"현", u"Hyun"}};
    for (const auto &c : codes)
        sums += QStringLiteral(", SUM(CASE WHEN B.StartDay=:DAY and B.Gubun='%1' THEN B.ReqKeum ELSE 0 END) AS %2")
                    .arg(QString::fromUtf16(c.code), QString::fromUtf16(c.column));
    sums += QStringLiteral(", SUM(CASE WHEN B.StartDay=:DAY THEN B.ReqKeum END) AS AToTal");
    for (const auto &c : codes)
        sums += QStringLiteral(", SUM(CASE B.Gubun WHEN '%1' THEN B.ReqKeum ELSE 0 END) AS Cum%2")
                    .arg(QString::fromUtf16(c.code), QString::fromUtf16(c.column));
    sums += QStringLiteral(", SUM(B.ReqKeum) AS CumToTal");
    // The left join keeps members without CarMile rows. For them the ELSE 0 sums give 0, while
    // AToTal and CumToTal stay NULL.
    return QStringLiteral("select A.Name as AName") + sums
           + QStringLiteral(" from (select distinct Name from Consultant where Depart='배차팀') as A "
                            "Left Join CarMile as B On (A.Name=B.WorkMan) group by A.Name order by A.Name");
}

} // namespace

// The query is closed first, and setSql runs only when the text differs. A repeated call therefore
// just rebinds DAY and reopens.
void ReadDailyResultList(qz::db::Query &q, const QString &day) {
    const QString sql = dailyResultSql();
    q.close();
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("DAY"), day);
    q.open();
}

bool HasDispatchTeam(qz::db::Connection &conn) {
    // The statement reads at most one row; an empty result means there is no team member.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 1 Name from Consultant where Depart='배차팀'"));
    q.open();
    return !q.isEmpty();
}

} // namespace performance
