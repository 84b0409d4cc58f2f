#pragma once

#include "data/accounts/Deductions.h"
#include "platform/report/Report.h"

// The vehicle deduction statement on paper ("수입지출현황"): A4 landscape, the item
// lines in blocks of twelve ruled lines (the last block filled with empty ruled
// lines), the totals and the difference at the foot of the last page, a signature
// line naming the issuing firm and its representative on every page.
//
// The heading is the statement's own (the vehicle, month, work site and owner its
// search was made for); `rows` holds the statement's lines with the fields
// JEOGYO, PAYHAP and GONGJAEHAP. The preview puts the work site in brackets and
// the print does not, as the two forms always did.
class TFmPrCarTotal {
public:
    TFmPrCarTotal(const DeductionStatement &statement, qz::report::RowSource &rows, bool forPrint);

    qz::report::Report QuickRep1;
    qz::report::Text *QrLbTitle = nullptr;      // "24년 05월 공제 내역서"
    qz::report::Text *QrLbWorkSpot = nullptr;
    qz::report::Text *QrLbCarNo = nullptr;      // "차량번호:    경기12가3456(홍길동)"
    qz::report::Text *QrLbPayHap = nullptr;
    qz::report::Text *QrLbGongJaeHap = nullptr;
    qz::report::Text *QrLbChaHap = nullptr;
    qz::report::Text *QrLbSign = nullptr;       // on the last page
    qz::report::Text *QrLbSign2 = nullptr;      // in the footer of the others

    static constexpr int LinesPerBlock = 12;

private:
    void QuickRep1BeforePrint();
};
