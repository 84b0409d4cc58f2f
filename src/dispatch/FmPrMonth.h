#pragma once

#include "data/dispatch/Performance.h"
#include "platform/report/Report.h"

// The print of the yearly performance table "월별 매출 현황": A4 landscape, one line
// per table row with the name on each operator's first row, 25 lines to a page and
// the last page filled with blank lines.
class TFMPrMonth {
public:
    TFMPrMonth(const QString &year, const std::vector<performance::YearRow> &table);
    ~TFMPrMonth();

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbTitle = nullptr;
    qz::report::Text *QrLbDate = nullptr;   // "출력일 : " and today
    qz::report::Text *QrLbUser = nullptr;   // the firm's name in the summary
    qz::report::Text *QrLbUser2 = nullptr;  // and in the page footer

    static constexpr int LinesPerPage = 25;

private:
    void QuickRep1BeforePrint();

    qz::report::TableRows m_rows;
};
