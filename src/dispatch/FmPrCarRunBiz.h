#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace qz::db {
class Query;
}

// The day sheet "거래처별 배차 현황": one day's dispatch rows on A4 landscape, grouped by
// client (the rows come ordered by client name) with a subtotal after each client and
// a total at the end. The daily dispatch window fills the query and the two labels.
class TFmPrCarRunBiz {
public:
    explicit TFmPrCarRunBiz(qz::db::Query &rows);
    ~TFmPrCarRunBiz();

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbGiGan = nullptr;   // "기간 : day ~ day"
    qz::report::Text *QrLbCar = nullptr;     // "차량 : 전체"
    qz::report::Text *QrLbUser = nullptr;    // the firm's name in the summary
    qz::report::Text *QrLbUser2 = nullptr;   // and in the page footer

private:
    void QuickRep1BeforePrint();

    std::unique_ptr<qz::report::RowSource> m_rows;
};
