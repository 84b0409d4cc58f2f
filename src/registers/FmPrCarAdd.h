#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace qz::db {
class Query;
}

// The vehicle list "차량 등록 현황": A4 landscape, a ruled row per vehicle, twenty
// rows on every page (the last page filled with empty ruled rows), the row number
// running on across pages, the page number and the firm's name at the foot.
// It prints the register's list as loaded and leaves it at its end; the register
// puts its current row back afterwards.
class TFmPrCarAdd {
public:
    explicit TFmPrCarAdd(qz::db::Query &cars);
    ~TFmPrCarAdd();

    qz::report::Report QuickRep1;
    qz::report::Text *lblCnt = nullptr;
    qz::report::Text *QrLbUser = nullptr;

    static constexpr int RowsPerPage = 20;

private:
    void QuickRep1BeforePrint();

    std::unique_ptr<qz::report::RowSource> m_rows;
};
