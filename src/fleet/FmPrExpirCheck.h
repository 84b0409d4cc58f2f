#pragma once

#include "fleet/ListReports.h"

namespace qz::db {
class Query;
}

// "검사 및 만료 목록": the expiry window's list, 38 ruled rows a page on A4 portrait,
// the headings of the list it shows. The inspection list prints an empty remarks
// column in place of the telephone.
class TFmPrExpirCheck {
public:
    // item: 0 inspection, 1 insurance expiry, 2 instalment.
    TFmPrExpirCheck(qz::db::Query &rows, int item);

    qz::report::Report QuickRep1;
    ListReportItems Items;

    static constexpr int RowsPerPage = 38;
};
