/*
 * Builds a landscape A4 report from a query, grouping its rows on ENTERNAME. The kColumns table
 * drives every band: the page header boxes each column title, the detail band prints each field,
 * and addSums puts a sum under each amount column, both in the subtotal after each client and in
 * the final total. The constructor keeps pointers to four labels. The start hook fills QrLbUser
 * and QrLbUser2 with the firm name, and QrLbGiGan and QrLbCar are left for the caller to fill
 * before printing.
 */
#include "dispatch/FmPrCarRunBiz.h"

#include "platform/db/Query.h"
#include "app/DM.h"

using namespace qz::report;

namespace {

struct BizColumn {
    const char16_t *title;
    const char16_t *field;
    double left, width;   // mm from the left margin
    Qt::Alignment align;
    const char16_t *sumMask;   // null: no sum under this column
};

// Columns run left to right in mm, and each left edge leaves a small gap after the column before
// it: 1.3 + 26.5 = 27.8, and the next column starts at 30.2. Only the five amount columns have a
// sum mask, so only they get subtotal and total cells.
const BizColumn kColumns[] = {
    {u"거래처명", u"ENTERNAME", 1.3, 26.5, Qt::AlignLeft, nullptr},
    {u"톤수", u"TON", 30.2, 16.7, Qt::AlignLeft, nullptr},
    {u"작업시간", u"JOBTIME", 48.9, 16.4, Qt::AlignLeft, nullptr},
    {u"작업장소", u"JOBSPOT", 67.2, 21.2, Qt::AlignLeft, nullptr},
    {u"작업내용", u"JOBDETAIL", 90.8, 21.2, Qt::AlignLeft, nullptr},
    {u"차량번호", u"CARNO", 114.0, 19.8, Qt::AlignLeft, nullptr},
    {u"기사", u"WORKMAN", 136.0, 12.2, Qt::AlignLeft, nullptr},
    {u"청구금액", u"REQKEUM", 150.0, 19.8, Qt::AlignRight, u"#,0"},
    {u"세액", u"VATKEUM", 172.2, 19.8, Qt::AlignRight, u"#,0.#"},
    {u"수금액", u"SUKEUM", 194.5, 19.8, Qt::AlignRight, u"#,0"},
    {u"미수금", u"MISUKEUM", 216.7, 19.8, Qt::AlignRight, u"#,0"},
    {u"지급금액", u"PAYKEUM", 238.9, 19.8, Qt::AlignRight, u"#,0"},
    {u"지급완료", u"PAYYN", 261.1, 14.0, Qt::AlignCenter, nullptr},
};

// Margins and band heights are in mm. The page header is 12 + 6 + 7 = 25 mm: the title, the line
// with the two labels, then the column headings.
constexpr double kBizTop = 12, kBizBottom = 10, kBizSide = 10;
constexpr double kBizTitleHeight = 12, kLabelHeight = 6, kBizHeadingHeight = 7;
constexpr double kBizRowHeight = 5.5, kSumHeight = 6.5, kBizFooterHeight = 7;


// Window fonts are sized in pixels: 96 to the inch.

// The sums of a subtotal or total row under their columns, named `prefix` + field.
void addSums(Band &band, const QString &caption, const QString &prefix) {
    // The caption spans 60 mm from the first column's left edge, over columns that have no sum.
    // Each sum cell reuses its column's rectangle, so the figures line up with the detail values
    // above them. Names come out as, for example, SubREQKEUM or TotalCaption.
    band.addText(QRectF(kColumns[0].left, 0, 60, kSumHeight), caption).setName(prefix + QStringLiteral("Caption"));
    for (const BizColumn &c : kColumns) {
        if (!c.sumMask) continue;
        band.addSum(QRectF(c.left, 0, c.width, kSumHeight), QString::fromUtf16(c.field), QString::fromUtf16(c.sumMask))
            .setName(prefix + QString::fromUtf16(c.field))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

TFmPrCarRunBiz::TFmPrCarRunBiz(qz::db::Query &rows) : m_rows(std::make_unique<QueryRows>(rows)) {
    QuickRep1.setTitle(QStringLiteral("거래처별 배차 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(kBizSide, kBizTop, kBizSide, kBizBottom)));
    // 13 px at 96 to the inch is 13 × 72 / 96 = 9.75 pt.
    QuickRep1.setDefaultFont(pixelFont(QStringLiteral("굴림"), 13));
    const double width = QuickRep1.page().bodyWidth();
    // The table ends at the last column's right edge, 261.1 + 14.0 = 275.1 mm. Boxes and rules run
    // to this point, while the title and the labels use the full body width.
    const double right = kColumns[std::size(kColumns) - 1].left + kColumns[std::size(kColumns) - 1].width;
    const QFont data = pixelFont(QStringLiteral("굴림체"), 12);

    Band &header = QuickRep1.pageHeader().setHeight(kBizTitleHeight + kLabelHeight + kBizHeadingHeight);
    header.addText(QRectF(0, 0, width, kBizTitleHeight), QStringLiteral("거래처별 배차 현황"))
        .setName(QStringLiteral("QrLbTitle"))
        .setFont(pixelFont(QStringLiteral("굴림"), 27, true))
        .setAlignment(Qt::AlignCenter);
    // Created without text; the pointer is kept so the caller can set it after construction.
    // QrLbCar sits in the last 120 mm of the body, right-aligned.
    QrLbGiGan = &header.addText(QRectF(0, kBizTitleHeight, 120, kLabelHeight)).setName(QStringLiteral("QrLbGiGan"));
    QrLbCar = &header.addText(QRectF(width - 120, kBizTitleHeight, 120, kLabelHeight))
                   .setName(QStringLiteral("QrLbCar"))
                   .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const double headingTop = kBizTitleHeight + kLabelHeight;
    header.addBox(QRectF(0, headingTop, right, kBizHeadingHeight));
    for (const BizColumn &c : kColumns)
        header.addText(QRectF(c.left, headingTop, c.width, kBizHeadingHeight), QString::fromUtf16(c.title))
            .setName(QStringLiteral("Title") + QString::fromUtf16(c.field))
            .setAlignment(Qt::AlignCenter);

    // A change of client only breaks the group: there is no header to print.
    Group &client = QuickRep1.addGroup(QStringLiteral("ENTERNAME"));
    // Printed after each client's rows. A bottom rule and two side rules at 0 and at the table's
    // right edge close the subtotal off, in line with the sides of the detail rows.
    Band &subtotal = client.footer().setHeight(kSumHeight);
    addSums(subtotal, QStringLiteral("소      계"), QStringLiteral("Sub"));
    subtotal.addHLine(kSumHeight, 0, right);
    subtotal.addVLine(0, 0, kSumHeight);
    subtotal.addVLine(right, 0, kSumHeight);

    Band &detail = QuickRep1.detail().setHeight(kBizRowHeight);
    for (const BizColumn &c : kColumns) {
        // Every summed column prints its detail value with "#,0"; the other columns print
        // unformatted.
        const bool money = c.sumMask != nullptr;
        detail.addField(QRectF(c.left, 0, c.width, kBizRowHeight), QString::fromUtf16(c.field), money ? QStringLiteral("#,0") : QString())
            .setName(QString::fromUtf16(c.field))
            .setFont(data)
            .setAlignment(c.align | Qt::AlignVCenter);
    }
    // Row separators use a 0.1 pen; the rules under the subtotal and total rows use the band's
    // default pen.
    detail.addHLine(kBizRowHeight, 0, right, Pen{0.1});
    detail.addVLine(0, 0, kBizRowHeight);
    detail.addVLine(right, 0, kBizRowHeight);

    // A 6.5 mm totals row, then 7 mm holding the page number and the firm name, set 1 mm below the
    // totals' rule. On the last page this part does the page footer's work.
    Band &summary = QuickRep1.summary().setHeight(kSumHeight + kBizFooterHeight);
    addSums(summary, QStringLiteral("계"), QStringLiteral("Total"));
    summary.addHLine(kSumHeight, 0, right);
    summary.addVLine(0, 0, kSumHeight);
    summary.addVLine(right, 0, kSumHeight);
    summary.addPageNumber(QRectF(0, kSumHeight + 1, width, kBizFooterHeight - 1)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser = &summary.addText(QRectF(width - 80, kSumHeight + 1, 80, kBizFooterHeight - 1))
                    .setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Band &footer = QuickRep1.pageFooter().setHeight(kBizFooterHeight);
    // Same layout as the lower part of the summary, 1 mm from the band's top, so the number and
    // the name sit at the same height on every page.
    footer.addPageNumber(QRectF(0, 1, width, kBizFooterHeight - 1)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser2 = &footer.addText(QRectF(width - 80, 1, 80, kBizFooterHeight - 1))
                     .setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The last page carries its number and the firm's name under the totals, not twice.
    QuickRep1.setPageFooterOnLastPage(false);
    // Ties the summary to what comes before it, since the summary carries the last page's number
    // and firm name.
    QuickRep1.setKeepSummaryWith(1);

    // The report reads the rows through m_rows, which this object owns; the report holds only the
    // pointer.
    QuickRep1.setRows(m_rows.get());
    // The hook runs when the report starts, so the firm name is read at each print, not at
    // construction.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

TFmPrCarRunBiz::~TFmPrCarRunBiz() = default;

void TFmPrCarRunBiz::QuickRep1BeforePrint() {
    // Both labels get the same name: QrLbUser shows on the last page, in the summary, and
    // QrLbUser2 on every other page, in the footer.
    const QString firm = DM->FirmName();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}
