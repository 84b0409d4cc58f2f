#pragma once

#include "fleet/ListReports.h"

namespace qz::db {
class Query;
}

// "보험 가입 현황": the insurance subscription list, A4 landscape, 24 ruled rows a page.
class TFmPrBoHem {
public:
    explicit TFmPrBoHem(qz::db::Query &rows);
    qz::report::Report QuickRep1;
    ListReportItems Items;
    static constexpr int RowsPerPage = 24;
};

// "보험 납부일자 목록": the premium payments of a period, A4 landscape, 24 rows a page.
class TFmPrBoNapbuDate {
public:
    explicit TFmPrBoNapbuDate(qz::db::Query &rows);
    qz::report::Report QuickRep1;
    ListReportItems Items;
    static constexpr int RowsPerPage = 24;
};
