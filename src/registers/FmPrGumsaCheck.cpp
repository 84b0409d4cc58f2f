#include "registers/FmPrGumsaCheck.h"

#include "platform/db/Query.h"
#include "registers/RuledList.h"

using namespace qz::report;

namespace {

// 170 mm between the 20 mm side margins of a portrait A4 page. The place is in Name;
// the last column was the telephone once and is left for remarks.
const QList<RuledColumn> kInspectionColumns = {
    {u"차량번호", u"CARNO", 36}, {u"검사시작일", u"STARTDAY", 27}, {u"검사종료일", u"ENDDAY", 27},
    {u"검사시행장소", u"NAME", 50}, {u" 비   고", nullptr, 30},
};

constexpr double kInspectionMargin = 10;       // top and bottom
constexpr double kSideMargin = 20;   // left and right
constexpr double kInspectionTitleHeight = 14;
constexpr double kInspectionHeadingHeight = 8;
constexpr double kInspectionFooterHeight = 8;
constexpr double kSummaryHeight = 8;
// Forty rows and the summary fill the page between header and footer.
constexpr double kInspectionRowHeight =
    (297 - 2 * kInspectionMargin - kInspectionTitleHeight - kInspectionHeadingHeight - kInspectionFooterHeight - kSummaryHeight) / TFmPrGumsaCheck::RowsPerPage;

} // namespace

TFmPrGumsaCheck::TFmPrGumsaCheck(qz::db::Query &periods) : m_rows(std::make_unique<QueryRows>(periods)) {
    const QString title = QStringLiteral("차량 검사 현황(최근검사기준)");
    QuickRep1.setTitle(title);
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(kSideMargin, kInspectionMargin, kSideMargin, kInspectionMargin)));
    QuickRep1.setDefaultFont(gulimFont(9));
    const QList<double> xs = AddRuledListHeader(QuickRep1, title, 16, kInspectionColumns, kInspectionTitleHeight, kInspectionHeadingHeight);
    AddRuledListRow(QuickRep1.detail().setHeight(kInspectionRowHeight), xs, kInspectionColumns, kInspectionRowHeight);
    QrLbUser2 = &AddRuledListSummary(QuickRep1, kSummaryHeight);
    QrLbUser = &AddRuledListFooter(QuickRep1, kInspectionFooterHeight);

    QuickRep1.setRowsPerPage(RowsPerPage, true);
    QuickRep1.setRows(m_rows.get());
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

TFmPrGumsaCheck::~TFmPrGumsaCheck() = default;

void TFmPrGumsaCheck::QuickRep1BeforePrint() {
    const QString firm = StartRuledList();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}
