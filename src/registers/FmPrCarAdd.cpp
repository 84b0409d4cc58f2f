#include "registers/FmPrCarAdd.h"

#include "platform/db/Query.h"
#include "app/DM.h"

using namespace qz::report;

namespace {

struct ListColumn {
    const char16_t *title;
    const char16_t *field;   // null: the row number
    double width;            // mm
};

// 277 mm between the margins of a landscape A4 page.
const ListColumn kColumns[] = {
    {u"순번", nullptr, 12},          {u"차량번호", u"CARNO", 30},  {u"근무지", u"WORKSPOT", 25},
    {u"상 호", u"SANGHO", 30},      {u"대표자", u"BOSS", 20},     {u"사업자번호", u"BIZNO", 25},
    {u"전화번호", u"TEL", 26},       {u"주민번호", u"JUMINNO", 28}, {u"차 명", u"CARNAME", 27},
    {u"적 재", u"LOAD", 18},         {u"톤 수", u"TON", 18},       {u"연 식", u"CARYEAR", 18},
};

constexpr double kMargin = 10;
constexpr double kTitleHeight = 14;
constexpr double kHeadingHeight = 8;
constexpr double kFooterHeight = 8;
// Twenty rows fill the page between header and footer.
constexpr double kRowHeight = (210 - 2 * kMargin - kTitleHeight - kHeadingHeight - kFooterHeight) / TFmPrCarAdd::RowsPerPage;

QList<double> columnEdges() {
    QList<double> xs{0};
    for (const ListColumn &c : kColumns) xs.append(xs.last() + c.width);
    return xs;
}

} // namespace

TFmPrCarAdd::TFmPrCarAdd(qz::db::Query &cars) : m_rows(std::make_unique<QueryRows>(cars)) {
    QuickRep1.setTitle(QStringLiteral("차량등록 현황 "));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(kMargin, kMargin, kMargin, kMargin)));
    QuickRep1.setDefaultFont(reportFont(QStringLiteral("굴림"), 9));
    const double width = QuickRep1.page().bodyWidth();
    const QList<double> xs = columnEdges();

    Band &header = QuickRep1.pageHeader().setHeight(kTitleHeight + kHeadingHeight);
    header.addText(QRectF(0, 0, width, kTitleHeight - 2), QStringLiteral("차량 등록 현황"))
        .setName(QStringLiteral("QrLbTitle"))
        .setFont(reportFont(QStringLiteral("굴림"), 18, true))
        .setAlignment(Qt::AlignCenter);
    header.addGrid(xs, {kTitleHeight, kTitleHeight + kHeadingHeight});
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        header.addText(QRectF(xs[i], kTitleHeight, kColumns[i].width, kHeadingHeight), QString::fromUtf16(kColumns[i].title))
            .setBold(true)
            .setAlignment(Qt::AlignCenter);

    Band &detail = QuickRep1.detail().setHeight(kRowHeight);
    lblCnt = &detail.addText(QRectF(0, 0, kColumns[0].width, kRowHeight))
                  .setName(QStringLiteral("lblCnt"))
                  .setAlignment(Qt::AlignCenter)
                  .setPrintOnFill(false)
                  .beforePrint([](Text &t, BandContext &c) { t.setText(QString::number(c.row())); });
    for (int i = 1; i < int(std::size(kColumns)); ++i) {
        const QString field = QString::fromUtf16(kColumns[i].field);
        detail.addField(QRectF(xs[i], 0, kColumns[i].width, kRowHeight), field).setName(field).setAlignment(Qt::AlignCenter);
    }
    // The cell rules; a row's top line lies on the line under the row before.
    detail.addGrid(xs, {0, kRowHeight});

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

TFmPrCarAdd::~TFmPrCarAdd() = default;

void TFmPrCarAdd::QuickRep1BeforePrint() {
    DM->ReportStartHook();
    QrLbUser->setText(DM->FirmName());
}
