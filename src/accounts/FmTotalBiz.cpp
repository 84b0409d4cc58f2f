/*
 * Builds the setups of two outstanding-balance windows that read straight from the dispatch rows.
 * Each setup is filled field by field, and its constructor passes the whole setup to the
 * TFmOutstanding base. Unlike the ledger summaries, the source hands on the searched period.
 * Period and the refresh flags are left as the struct gives them.
 */
#include "accounts/FmTotalBiz.h"

OutstandingWindowSetup TFmTotalBiz::Setup() {
    OutstandingWindowSetup s;
    s.objectName = QStringLiteral("FmTotalBiz");
    s.caption = QStringLiteral("거래처별 미수금 현황");
    s.fields = {QStringLiteral("거래처명"), QStringLiteral("매출액"), QStringLiteral("수금액"), QStringLiteral("미수금액")};
    // The grid title counts the tax in the amount, but this window has no VAT option, so its
    // source ignores the flag.
    s.gridTitles = {QStringLiteral("거래처명(▼)"), QStringLiteral("매출액(청구금액+세액)"), QStringLiteral("수금액"),
                    QStringLiteral("미수금액")};
    s.footerLabel = QStringLiteral("총계");
    s.totalLabels = {QStringLiteral("매출총계"), QStringLiteral("수금총계"), QStringLiteral("미수총계")};
    s.searchLabel = QStringLiteral("거래처명 찾기");
    s.source = [](const DispatchPeriod &period, bool) { return ReceivablesFromDispatches(period); };
    s.report = PrTotalBizForm();
    s.sheet = TotalBizSheet();
    return s;
}

TFmTotalBiz::TFmTotalBiz(QWidget *parent) : TFmOutstanding(Setup(), parent) {}

OutstandingWindowSetup TFmTotalBizSupp::Setup() {
    OutstandingWindowSetup s;
    s.objectName = QStringLiteral("FmTotalBizSupp");
    s.caption = QStringLiteral("차주별 미지급금 현황");
    s.fields = {QStringLiteral("지급차주"), QStringLiteral("지불금액"), QStringLiteral("지급금액"), QStringLiteral("미지급금액")};
    // Grid titles differ from the field names: 지불금액 is shown as 지급금액 and 지급금액 as 지급완료, which are
    // the same titles PrTotalBizSuppForm prints.
    s.gridTitles = {QStringLiteral("지급차주(▼)"), QStringLiteral("지급금액"), QStringLiteral("지급완료"),
                    QStringLiteral("미지급금액")};
    s.footerLabel = QStringLiteral("합계");
    s.totalLabels = {QStringLiteral("지급합계"), QStringLiteral("완료합계"), QStringLiteral("미불합계")};
    s.searchLabel = QStringLiteral("지급차주 찾기");
    s.vatOption = true;
    s.vatCaptionOn = QStringLiteral("차주별 미지급금 현황 (VAT포함)");
    s.vatCaptionOff = QStringLiteral("차주별 미지급금 현황 (VAT제외)");
    s.source = [](const DispatchPeriod &period, bool withVat) { return PayablesFromDispatches(period, withVat); };
    s.report = PrTotalBizSuppForm();
    s.sheet = TotalBizSuppSheet();
    return s;
}

TFmTotalBizSupp::TFmTotalBizSupp(QWidget *parent) : TFmOutstanding(Setup(), parent) {}
