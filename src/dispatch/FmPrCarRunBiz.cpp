#include "dispatch/FmPrCarRunBiz.h"

#include "platform/db/Query.h"
#include "app/DM.h"

using namespace qz::report;

namespace {

struct SheetColumn {
    const char16_t *title;
    const char16_t *field;
    double left, width;   // mm from the left margin
    Qt::Alignment align;
    const char16_t *sumMask;   // null: no sum under this column
};

const SheetColumn kColumns[] = {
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

constexpr double kTop = 12, kBottom = 10, kSide = 10;
constexpr double kTitleHeight = 12, kLabelHeight = 6, kHeadingHeight = 7;
constexpr double kRowHeight = 5.5, kSumHeight = 6.5, kFooterHeight = 7;

QString str(const char16_t *s) { return QString::fromUtf16(s); }

// Window fonts are sized in pixels: 96 to the inch.
QFont pixels(const QString &family, int px, bool bold = false) { return reportFont(family, px * 0.75, bold); }

// The sums of a subtotal or total row under their columns, named `prefix` + field.
void addSums(Band &band, const QString &caption, const QString &prefix) {
    band.addText(QRectF(kColumns[0].left, 0, 60, kSumHeight), caption).setName(prefix + QStringLiteral("Caption"));
    for (const SheetColumn &c : kColumns) {
        if (!c.sumMask) continue;
        band.addSum(QRectF(c.left, 0, c.width, kSumHeight), str(c.field), str(c.sumMask))
            .setName(prefix + str(c.field))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

TFmPrCarRunBiz::TFmPrCarRunBiz(qz::db::Query &rows) : m_rows(std::make_unique<QueryRows>(rows)) {
    QuickRep1.setTitle(QStringLiteral("거래처별 배차 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(kSide, kTop, kSide, kBottom)));
    QuickRep1.setDefaultFont(pixels(QStringLiteral("굴림"), 13));
    const double width = QuickRep1.page().bodyWidth();
    const double right = kColumns[std::size(kColumns) - 1].left + kColumns[std::size(kColumns) - 1].width;
    const QFont data = pixels(QStringLiteral("굴림체"), 12);

    Band &header = QuickRep1.pageHeader().setHeight(kTitleHeight + kLabelHeight + kHeadingHeight);
    header.addText(QRectF(0, 0, width, kTitleHeight), QStringLiteral("거래처별 배차 현황"))
        .setName(QStringLiteral("QrLbTitle"))
        .setFont(pixels(QStringLiteral("굴림"), 27, true))
        .setAlignment(Qt::AlignCenter);
    QrLbGiGan = &header.addText(QRectF(0, kTitleHeight, 120, kLabelHeight)).setName(QStringLiteral("QrLbGiGan"));
    QrLbCar = &header.addText(QRectF(width - 120, kTitleHeight, 120, kLabelHeight))
                   .setName(QStringLiteral("QrLbCar"))
                   .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const double headingTop = kTitleHeight + kLabelHeight;
    header.addBox(QRectF(0, headingTop, right, kHeadingHeight));
    for (const SheetColumn &c : kColumns)
        header.addText(QRectF(c.left, headingTop, c.width, kHeadingHeight), str(c.title))
            .setName(QStringLiteral("Title") + str(c.field))
            .setAlignment(Qt::AlignCenter);

    // A change of client only breaks the group: there is no header to print.
    Group &client = QuickRep1.addGroup(QStringLiteral("ENTERNAME"));
    Band &subtotal = client.footer().setHeight(kSumHeight);
    addSums(subtotal, QStringLiteral("소      계"), QStringLiteral("Sub"));
    subtotal.addHLine(kSumHeight, 0, right);
    subtotal.addVLine(0, 0, kSumHeight);
    subtotal.addVLine(right, 0, kSumHeight);

    Band &detail = QuickRep1.detail().setHeight(kRowHeight);
    for (const SheetColumn &c : kColumns) {
        const bool money = c.sumMask != nullptr;
        detail.addField(QRectF(c.left, 0, c.width, kRowHeight), str(c.field), money ? QStringLiteral("#,0") : QString())
            .setName(str(c.field))
            .setFont(data)
            .setAlignment(c.align | Qt::AlignVCenter);
    }
    detail.addHLine(kRowHeight, 0, right, Pen{0.1});
    detail.addVLine(0, 0, kRowHeight);
    detail.addVLine(right, 0, kRowHeight);

    Band &summary = QuickRep1.summary().setHeight(kSumHeight + kFooterHeight);
    addSums(summary, QStringLiteral("계"), QStringLiteral("Total"));
    summary.addHLine(kSumHeight, 0, right);
    summary.addVLine(0, 0, kSumHeight);
    summary.addVLine(right, 0, kSumHeight);
    summary.addPageNumber(QRectF(0, kSumHeight + 1, width, kFooterHeight - 1)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser = &summary.addText(QRectF(width - 80, kSumHeight + 1, 80, kFooterHeight - 1))
                    .setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Band &footer = QuickRep1.pageFooter().setHeight(kFooterHeight);
    footer.addPageNumber(QRectF(0, 1, width, kFooterHeight - 1)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser2 = &footer.addText(QRectF(width - 80, 1, 80, kFooterHeight - 1))
                     .setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The last page carries its number and the firm's name under the totals, not twice.
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setKeepSummaryWith(1);

    QuickRep1.setRows(m_rows.get());
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

TFmPrCarRunBiz::~TFmPrCarRunBiz() = default;

void TFmPrCarRunBiz::QuickRep1BeforePrint() {
    const QString firm = DM->FirmName();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}
