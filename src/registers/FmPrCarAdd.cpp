/*
 * Builds the vehicle list report once, in the constructor: A4 landscape page setup, a ruled title
 * and heading from the column table, a detail band with a running row number and ruled cells, and
 * a footer. The rows come from the vehicle query through a QueryRows source owned here. Before
 * each print run, the start hook puts the text from StartRuledList into the footer label.
 */
#include "registers/FmPrCarAdd.h"

#include "platform/db/Query.h"
#include "registers/RuledList.h"

using namespace qz::report;

namespace {

// 277 mm between the margins of a landscape A4 page.
const QList<RuledColumn> kVehicleListColumns = {
    {u"순번", nullptr, 12},          {u"차량번호", u"CARNO", 30},  {u"근무지", u"WORKSPOT", 25},
    {u"상 호", u"SANGHO", 30},      {u"대표자", u"BOSS", 20},     {u"사업자번호", u"BIZNO", 25},
    {u"전화번호", u"TEL", 26},       {u"주민번호", u"JUMINNO", 28}, {u"차 명", u"CARNAME", 27},
    {u"적 재", u"LOAD", 18},         {u"톤 수", u"TON", 18},       {u"연 식", u"CARYEAR", 18},
};

// With 10 mm on all four sides the landscape page leaves 277 mm across, the sum of the column
// widths, and 190 mm down. Less title 14, heading 8 and footer 8 that leaves 160 mm, so each of
// the twenty rows gets 8 mm.
constexpr double kVehicleListMargin = 10;
constexpr double kVehicleListTitleHeight = 14;
constexpr double kVehicleListHeadingHeight = 8;
constexpr double kVehicleListFooterHeight = 8;
// Twenty rows fill the page between header and footer.
constexpr double kVehicleListRowHeight = (210 - 2 * kVehicleListMargin - kVehicleListTitleHeight - kVehicleListHeadingHeight - kVehicleListFooterHeight) / TFmPrCarAdd::RowsPerPage;

} // namespace

TFmPrCarAdd::TFmPrCarAdd(qz::db::Query &cars) : m_rows(std::make_unique<QueryRows>(cars)) {
    QuickRep1.setTitle(QStringLiteral("차량등록 현황 "));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(kVehicleListMargin, kVehicleListMargin, kVehicleListMargin, kVehicleListMargin)));
    QuickRep1.setDefaultFont(gulimFont(9));
    // The returned x positions go to AddRuledListRow so that the detail cells line up under the
    // heading columns.
    const QList<double> xs = AddRuledListHeader(QuickRep1, QStringLiteral("차량 등록 현황"), 18, kVehicleListColumns, kVehicleListTitleHeight, kVehicleListHeadingHeight);

    Band &detail = QuickRep1.detail().setHeight(kVehicleListRowHeight);
    // The number sits in the first column, the one with no field, and is set from the band
    // context's row just before printing. It is left out of the empty fill rows.
    lblCnt = &detail.addText(QRectF(0, 0, kVehicleListColumns[0].width, kVehicleListRowHeight))
                  .setName(QStringLiteral("lblCnt"))
                  .setAlignment(Qt::AlignCenter)
                  .setPrintOnFill(false)
                  .beforePrint([](Text &t, BandContext &c) { t.setText(QString::number(c.row())); });
    AddRuledListRow(detail, xs, kVehicleListColumns, kVehicleListRowHeight);

    QrLbUser = &AddRuledListFooter(QuickRep1, kVehicleListFooterHeight);

    // The second argument pads the last page with empty ruled rows up to twenty.
    QuickRep1.setRowsPerPage(RowsPerPage, true);
    QuickRep1.setRows(m_rows.get());
    // Runs on every start, so each print or preview refreshes the footer text.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
    // The row number comes from the layout itself: a far page of the preview is laid out from
    // a mark on the way.
    QuickRep1.keepBetweenPages();
}

TFmPrCarAdd::~TFmPrCarAdd() = default;

void TFmPrCarAdd::QuickRep1BeforePrint() {
    QrLbUser->setText(StartRuledList());
}
