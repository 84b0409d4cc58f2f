#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace qz::db {
class Query;
}

// "일일 실적 현황": for each member of the dispatch team, the day's billed amounts by
// category with the day's total and the all-time total, and under them the all-time
// figures by category; sums of the day and of all time at the end. A4 portrait.
// Reads the rows of performance::ReadDailyResultList.
class TFmPrDayBaecha {
public:
    explicit TFmPrDayBaecha(qz::db::Query &result);
    ~TFmPrDayBaecha();

    // The date line: year, month, day (characters of the date text) and weekday.
    void setDay(const QString &dayText);

    qz::report::Report QuickRep1;
    qz::report::Text *lbYear = nullptr, *lbMon = nullptr, *lbDay = nullptr, *lbWeek = nullptr;
    qz::report::Text *QrLbUser = nullptr;
    qz::report::Text *QrLbUser2 = nullptr;

    // "일요일" .. "토요일" for a date, empty for no date.
    static QString WeekdayName(const QDate &date);

private:
    void QuickRep1BeforePrint();

    std::unique_ptr<qz::report::RowSource> m_rows;
};
