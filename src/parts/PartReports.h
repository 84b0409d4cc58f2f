#pragma once

#include "platform/report/Report.h"

#include <QString>

#include <optional>

// The printed lists of the parts store. Each takes its rows and every label from the
// search that produced them, so a choice changed after the search never mixes into
// the figures. Sums counted while printing start at zero with every layout.

// The firm's name on reports (SangHo of the company query, opened for it and closed again).
QString ReportFirmName();

// Stock list: 24 ruled rows a page, the last page filled with empty ones, the totals
// with the page number and the firm's name at the foot of the last page. The rows
// have the fields 상품코드, 상품명, 규격, 입고, 출고, 현재재고, 적정재고, 기초재고.
class TFmPrJaeKo {
public:
    TFmPrJaeKo(qz::report::RowSource &rows, const QString &title, const QString &periodLabel);

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbTitle = nullptr;
    qz::report::Text *QrLbGiGan = nullptr;
    qz::report::Text *QrLbUser = nullptr;
    qz::report::Text *QrLbUser2 = nullptr;

    static constexpr int RowsPerPage = 24;
};

// Purchase list "매입 부품 리스트": rows of the purchase list (WORKDAY, SCODE, SNAME,
// CUSTCOM, SSIZE, SDANGA, SNUM, SKEUM), a frame around each page.
class TJePumPrFM {
public:
    TJePumPrFM(qz::report::RowSource &rows, const QString &supplierLabel, const QString &periodLabel, qint64 quantity,
               qint64 amount);

    qz::report::Report QuickRep1;
};

// Issue list "출고 부품 리스트": rows of the issue list.
class TFmPrBupumState {
public:
    TFmPrBupumState(qz::report::RowSource &rows, const QString &periodLabel, qint64 quantity);

    qz::report::Report QuickRep1;
};

// Movements of one part "부품 입출고 현황": rows with the fields 일자, 부품코드, 부품명,
// 단가, 입고수량, 출고수량, 차량번호; the stock line only when a stock is given.
class TFmPrIbGoChulGo {
public:
    TFmPrIbGoChulGo(qz::report::RowSource &rows, const QString &dateLine, qint64 bought, qint64 issued,
                    std::optional<qint64> stock);

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbUser = nullptr;
};
