/*
 * Builds the printed list of vehicles with an inspection, insurance or instalment date due, on the
 * shared list-report layout. The item number picks one row of kLabels for the page title and the
 * three middle column headings, and it also decides the fifth column. The query rows feed the
 * report as they stand. When the report starts, the firm name from StartRuledList fills both firm
 * texts that the layout builder made.
 */
#include "fleet/FmPrExpirCheck.h"

#include "platform/report/RowSource.h"
#include "registers/RuledList.h"

namespace {

struct Labels {
    const char16_t *title, *start, *end, *name;
};
const Labels kLabels[] = {
    {u"검사 만기 차량 목록", u"검사시작일", u"검사만기일", u"검사장소"},
    {u"보험 만기 차량 목록", u"보험시작일", u"보험만기일", u"보험회사"},
    {u"보험 분납 차량 목록", u"보험분납일", u"보험만기일", u"보험회사"},
};

} // namespace

TFmPrExpirCheck::TFmPrExpirCheck(qz::db::Query &rows, int item) {
    // qBound clamps item into 0..2, so an item of 5 takes the instalment headings instead of
    // reading past the table.
    const Labels &l = kLabels[qBound(0, item, 2)];
    const bool inspection = item == 0;
    ListReportSetup setup;
    setup.reportTitle = QStringLiteral("검사 및 보험 만료 목록");
    setup.title = QString::fromUtf16(l.title);
    setup.titleName = QStringLiteral("TitleLB");
    setup.orientation = QPageLayout::Portrait;
    setup.margins = QMarginsF(20, 20, 20, 10);
    setup.rowsPerPage = RowsPerPage;
    setup.summary = true;
    using qz::report::kCentre;
    Items = BuildListReport(
        QuickRep1, setup,
        {{QStringLiteral("차량번호"), QStringLiteral("CARNO"), 35, kCentre, {}, QStringLiteral("Namelbl"), QStringLiteral("QRLabel6")},
         {QString::fromUtf16(l.start), QStringLiteral("STARTDAY"), 28, kCentre, {}, QStringLiteral("NUM1"), QStringLiteral("QRLabel13")},
         {QString::fromUtf16(l.end), QStringLiteral("ENDDAY"), 28, kCentre, {}, QStringLiteral("NUM2"), QStringLiteral("QRLabel2")},
         {QString::fromUtf16(l.name), QStringLiteral("NAME"), 45, kCentre, {}, QStringLiteral("NUM3"), QStringLiteral("QRLabel7")},
         // The inspection list has no telephone: the column is left for remarks.
         {inspection ? QStringLiteral(" 비   고") : QStringLiteral("전화번호"), inspection ? QString() : QStringLiteral("TEL"), 34,
          kCentre, {}, QStringLiteral("NUM4"), QStringLiteral("QRLabel8")}});
    QuickRep1.setRows(std::make_unique<qz::report::QueryRows>(rows));
    // The firm name is fetched when the report starts, not when it is built, and the same text
    // goes to both firm fields.
    QuickRep1.onStart([this](qz::report::Report &) {
        const QString firm = StartRuledList();
        Items.firm->setText(firm);
        Items.firm2->setText(firm);
    });
}
