/*
 * Builds the setups of three outstanding-balance windows that set each party's dispatch amounts
 * against its payments or collections ledger. The shared helper fills in what they have in common:
 * all dates, one footer label and the refresh on ledger and dispatch saves. Each Setup() then adds
 * its fields, grid and total titles, search label, VAT option, data source and outputs. Each
 * constructor hands its finished setup to the TFmOutstanding base.
 */
#include "accounts/FmTotal.h"

namespace {

// What the three have alike: all dates, the ledger total edits, refreshed by ledger
// saves and dispatch saves.
OutstandingWindowSetup againstLedger(const QString &objectName, const QString &caption) {
    OutstandingWindowSetup s;
    s.objectName = objectName;
    s.caption = caption;
    s.footerLabel = QStringLiteral("총계");
    s.settledTotalName = QStringLiteral("CeOilHap");
    // With period off, the sources below receive a DispatchPeriod they never read, so every
    // summary here covers all dates.
    s.period = false;
    s.followsDispatchRows = true;
    s.followsLedgers = true;
    return s;
}

} // namespace

OutstandingWindowSetup TFmTotal::Setup() {
    OutstandingWindowSetup s = againstLedger(QStringLiteral("FmTotal"), QStringLiteral("거래처별 미수금 현황"));
    // Fields keep the order name, owed, settled, outstanding, because ExportOutstanding puts each
    // total under the grid column at that logical position.
    s.fields = {QStringLiteral("거래처명"), QStringLiteral("매출액"), QStringLiteral("수금액"), QStringLiteral("미수금액")};
    s.gridTitles = {QStringLiteral("거래처명(▼)"), QStringLiteral("매출액(청구금액)"), QStringLiteral("수금액"),
                    QStringLiteral("미수금액")};
    s.totalLabels = {QStringLiteral("매출총계"), QStringLiteral("수금총계"), QStringLiteral("미수총계")};
    s.searchLabel = QStringLiteral("거래처명 찾기");
    s.vatOption = true;
    s.vatCaptionOn = QStringLiteral("거래처별 미수금 현황 (VAT포함)");
    s.vatCaptionOff = QStringLiteral("거래처별 미수금 현황 (VAT제외)");
    // The period is ignored, and withVat, the state of the VAT option, goes straight to the query.
    s.source = [](const DispatchPeriod &, bool withVat) { return ReceivablesAgainstCollections(withVat); };
    s.report = PrTotalForm();
    s.sheet = TotalSheet();
    return s;
}

// Setup() is static, so it can build the setup before the base class is constructed.
TFmTotal::TFmTotal(QWidget *parent) : TFmOutstanding(Setup(), parent) {}

OutstandingWindowSetup TFmTotalSupply::Setup() {
    OutstandingWindowSetup s = againstLedger(QStringLiteral("FmTotalSupply"), QStringLiteral("지급차주별 미지급금 현황"));
    s.fields = {QStringLiteral("지급차주"), QStringLiteral("지불금액"), QStringLiteral("지급금액"), QStringLiteral("미지급금액")};
    s.gridTitles = {QStringLiteral("지급차주(▼)"), QStringLiteral("지불금액"), QStringLiteral("지급금액"),
                    QStringLiteral("미지급금액")};
    s.totalLabels = {QStringLiteral("지불 계"), QStringLiteral("지급 계"), QStringLiteral("미지급계")};
    s.searchLabel = QStringLiteral("지급차주 찾기");
    s.vatOption = true;
    s.vatCaptionOn = QStringLiteral("지급차주별 미지급금 현황 (VAT포함)");
    s.vatCaptionOff = QStringLiteral("지급차주별 미지급금 현황 (VAT제외)");
    s.source = [](const DispatchPeriod &, bool withVat) { return PayablesAgainstOwnerPayments(withVat); };
    s.report = PrTotalSupplyForm();
    s.sheet = TotalSupplySheet();
    return s;
}

TFmTotalSupply::TFmTotalSupply(QWidget *parent) : TFmOutstanding(Setup(), parent) {}

OutstandingWindowSetup TFmTotalYong::Setup() {
    OutstandingWindowSetup s = againstLedger(QStringLiteral("FmTotalYong"), QStringLiteral("협력사별 미지급금 현황"));
    s.fields = {QStringLiteral("협력사명"), QStringLiteral("지불금액"), QStringLiteral("지급금액"), QStringLiteral("미지급금액")};
    s.gridTitles = {QStringLiteral("협력사명(▼)"), QStringLiteral("지불금액"), QStringLiteral("지급금액"),
                    QStringLiteral("미지급금액")};
    s.totalLabels = {QStringLiteral("지불 계"), QStringLiteral("지급 계"), QStringLiteral("미지급계")};
    s.searchLabel = QStringLiteral("협력사명 찾기");
    // With vatOption off, the source ignores both arguments. Report is never set here, so this
    // window has no printed form.
    s.vatOption = false;
    s.source = [](const DispatchPeriod &, bool) { return PayablesAgainstPartnerPayments(); };
    s.sheet = TotalYongSheet();
    return s;
}

TFmTotalYong::TFmTotalYong(QWidget *parent) : TFmOutstanding(Setup(), parent) {}
