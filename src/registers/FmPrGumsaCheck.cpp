#include "registers/FmPrGumsaCheck.h"

#include "platform/db/Query.h"
#include "app/DM.h"

using namespace qz::report;

namespace {

struct ListColumn {
    const char16_t *title;
    const char16_t *field;   // null: an empty column
    double width;            // mm
};

// 190 mm between the margins of a portrait A4 page. The place is in Name; the
// last column was the telephone once and is left for remarks.
const ListColumn kColumns[] = {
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

QList<double> columnEdges() {
    QList<double> xs{0};
    for (const ListColumn &c : kColumns) xs.append(xs.last() + c.width);
    return xs;
}

} // namespace

TFmPrGumsaCheck::TFmPrGumsaCheck(qz::db::Query &periods) : m_rows(std::make_unique<QueryRows>(periods)) {
    QuickRep1.setTitle(QStringLiteral("검사 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin)));
    QuickRep1.setDefaultFont(reportFont(QStringLiteral("굴림"), 9));
    const double width = QuickRep1.page().bodyWidth();
    const QList<double> xs = columnEdges();

    Band &header = QuickRep1.pageHeader().setHeight(kTitleHeight + kHeadingHeight);
    header.addText(QRectF(0, 0, width, kTitleHeight - 2), QStringLiteral("차량 검사 현황(최근검사기준)"))
        .setName(QStringLiteral("QrLbTitle"))
        .setFont(reportFont(QStringLiteral("굴림"), 16, true))
        .setAlignment(Qt::AlignCenter);
    header.addGrid(xs, {kTitleHeight, kTitleHeight + kHeadingHeight});
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        header.addText(QRectF(xs[i], kTitleHeight, kColumns[i].width, kHeadingHeight), QString::fromUtf16(kColumns[i].title))
            .setBold(true)
            .setAlignment(Qt::AlignCenter);

    Band &detail = QuickRep1.detail().setHeight(kRowHeight);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        if (!kColumns[i].field) continue;
        const QString field = QString::fromUtf16(kColumns[i].field);
        detail.addField(QRectF(xs[i], 0, kColumns[i].width, kRowHeight), field).setName(field).setAlignment(Qt::AlignCenter);
    }
    detail.addGrid(xs, {0, kRowHeight});

    Band &summary = QuickRep1.summary().setHeight(kSummaryHeight);
    QrLbUser2 = &summary.addText(QRectF(0, 1, width, kSummaryHeight - 1))
                     .setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Band &footer = QuickRep1.pageFooter().setHeight(kFooterHeight);
    footer.addPageNumber(QRectF(0, 1, width, kFooterHeight - 1), QStringLiteral("%1")).setName(QStringLiteral("QrPageNo"))
        .setAlignment(Qt::AlignCenter);
    QrLbUser = &footer.addText(QRectF(width - 80, 1, 80, kFooterHeight - 1))
                    .setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QuickRep1.setRowsPerPage(RowsPerPage, true);
    QuickRep1.setRows(m_rows.get());
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

TFmPrGumsaCheck::~TFmPrGumsaCheck() = default;

void TFmPrGumsaCheck::QuickRep1BeforePrint() {
    DM->ReportStartHook();
    DM->QyUser.close();
    DM->QyUser.open();
    const QString firm = DM->QyUser.isEmpty() ? QString() : DM->QyUser.field(QStringLiteral("SANGHO")).asText().trimmed();
    DM->QyUser.close();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}
