#include "registers/FmPrGumsaCheck.h"

#include "platform/db/Query.h"
#include "registers/RuledList.h"

using namespace qz::report;

namespace {

// 190 mm between the margins of a portrait A4 page. The place is in Name; the
// last column was the telephone once and is left for remarks.
const QList<RuledColumn> kColumns = {
    {u"차량번호", u"CARNO", 40}, {u"검사시작일", u"STARTDAY", 30}, {u"검사종료일", u"ENDDAY", 30},
    {u"검사장소", u"NAME", 55},  {u" 비   고", nullptr, 35},
};

constexpr double kMargin = 10;
constexpr double kTitleHeight = 14;
constexpr double kHeadingHeight = 8;
constexpr double kFooterHeight = 8;
constexpr double kSummaryHeight = 8;
// Forty rows and the summary fill the page between header and footer.
constexpr double kRowHeight =
    (297 - 2 * kMargin - kTitleHeight - kHeadingHeight - kFooterHeight - kSummaryHeight) / TFmPrGumsaCheck::RowsPerPage;

} // namespace

TFmPrGumsaCheck::TFmPrGumsaCheck(qz::db::Query &periods) : m_rows(std::make_unique<QueryRows>(periods)) {
    QuickRep1.setTitle(QStringLiteral("검사 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin)));
    QuickRep1.setDefaultFont(reportFont(QStringLiteral("굴림"), 9));
    const double width = QuickRep1.page().bodyWidth();
    const QList<double> xs =
        AddRuledListHeader(QuickRep1, QStringLiteral("차량 검사 현황(최근검사기준)"), 16, kColumns, kTitleHeight, kHeadingHeight);
    AddRuledListRow(QuickRep1.detail().setHeight(kRowHeight), xs, kColumns, kRowHeight);

    Band &summary = QuickRep1.summary().setHeight(kSummaryHeight);
    QrLbUser2 = &summary.addText(QRectF(0, 1, width, kSummaryHeight - 1))
                     .setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QrLbUser = &AddRuledListFooter(QuickRep1, kFooterHeight);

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
