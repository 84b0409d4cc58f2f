#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace qz::db {
class Query;
}

// The inspection list "차량 검사 현황(최근검사기준)": every vehicle's latest inspection
// period, soonest expiry first, as the vehicle register's query gives it (CarNo,
// StartDay, EndDay, Name = the place). A4 portrait, forty ruled rows a page (the
// last page filled with empty ruled rows); the remarks column stays empty; the page
// number and the firm's name in the summary and at the foot of every page.
class TFmPrGumsaCheck {
public:
    explicit TFmPrGumsaCheck(qz::db::Query &periods);
    ~TFmPrGumsaCheck();

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbUser = nullptr;    // page footer
    qz::report::Text *QrLbUser2 = nullptr;   // summary

    static constexpr int RowsPerPage = 40;

private:
    void QuickRep1BeforePrint();

    std::unique_ptr<qz::report::RowSource> m_rows;
};
