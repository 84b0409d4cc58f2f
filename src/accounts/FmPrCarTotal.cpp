/*
 * Lays out the printed deduction statement on QuickRep1. The page header holds the title bar, work
 * site, vehicle and column heads; the detail band is one ruled line per statement row, bound to
 * JEOGYO, PAYHAP and GONGJAEHAP; the summary holds the totals, the difference, a page number and
 * the signature; the footer holds the page number and the signature on the other pages. Totals and
 * headings are fixed from the statement when the form is built. The signature text is read from
 * the firm record each time the report starts. The Text pointers are kept so callers can change
 * those items after construction.
 */
#include "accounts/FmPrCarTotal.h"

#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "app/DM.h"
#include "data/registers/CompanyRecords.h"

using namespace qz::report;

namespace {

// Millimetres from the left margin; 267 between the margins of A4 landscape.
const QList<double> kTotalRules{0, 89, 178, 267};
// A4 landscape is 297 mm wide; minus the 15 mm margins on each side that leaves 267, the last rule
// in kTotalRules.
constexpr double kWidth = 267;
// Title bar 0–12, work site and vehicle 15–22, a rule at 24, column heads 28–38.
constexpr double kTotalHeaderHeight = 38;
constexpr double kLineHeight = 9;
// Totals row 0–9, difference row 9–18, then the page number at 21 and the signature at 20–28.
constexpr double kSummaryHeight = 30;
constexpr double kFooterHeight = 14;
const Pen kThick{0.8};
const Pen kTotalThin{0.3};
const QColor kLightGrey(224, 224, 224);
const QColor kGrey(200, 200, 200);

QFont batang(double points, bool bold = false) { return reportFont(QStringLiteral("바탕체"), points, bold); }

// column must be 0–2, since column + 1 indexes the rules. For example, column 1 gives x 89 and
// width 178 − 89 = 89.
QRectF totalCell(int column, double y, double height) {
    return QRectF(kTotalRules[column], y, kTotalRules[column + 1] - kTotalRules[column], height);
}

} // namespace

TFmPrCarTotal::TFmPrCarTotal(const DeductionStatement &statement, RowSource &rows, bool forPrint) {
    QuickRep1.setTitle(QStringLiteral("수입 지출 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(15, 12, 15, 12)));
    QuickRep1.setDefaultFont(gulimFont(11));

    Band &header = QuickRep1.pageHeader().setHeight(kTotalHeaderHeight);
    header.addBox(QRectF(0, 0, kWidth, 12), kTotalThin, kLightGrey).setName(QStringLiteral("QrTitleBar"));
    QrLbTitle = &header.addText(QRectF(0, 0, kWidth, 12), statement.title())
                     .setName(QStringLiteral("QrLbTitle"))
                     .setFont(batang(18, true))
                     .setAlignment(Qt::AlignCenter);
    // The print shows the work site bare; the preview puts it in brackets.
    const QString workSpot = forPrint ? statement.workSpot : u'(' + statement.workSpot + u')';
    QrLbWorkSpot = &header.addText(QRectF(0, 15, 120, 7), workSpot).setName(QStringLiteral("QrLbWorkSpot"));
    QFont underlined = gulimFont(12, true);
    underlined.setUnderline(true);
    const QString carTitle = (forPrint ? QStringLiteral("차량번호:        ") : QStringLiteral("차량번호:    "))
                             + statement.carNo + u'(' + statement.boss + u')';
    // Right-aligned in the last 140 mm (x 127–267), shrinking to fit when the number and owner are
    // long.
    QrLbCarNo = &header.addText(QRectF(kWidth - 140, 15, 140, 7), carTitle)
                     .setName(QStringLiteral("QrLbCarNo"))
                     .setFont(underlined)
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
                     .setShrinkToFit(true);
    header.addHLine(24, 0, kWidth, Pen{1.2});
    // Vertical rules for the column heads, from 28 mm down to the bottom of the header.
    header.addGrid(kTotalRules, {28, kTotalHeaderHeight}, kTotalThin);
    const QString heads[] = {QStringLiteral("적 요"), QStringLiteral("지급액"), QStringLiteral("공제액")};
    for (int c = 0; c < 3; ++c)
        header.addText(totalCell(c, 28, kTotalHeaderHeight - 28), heads[c])
            .setName(QStringLiteral("QrHead%1").arg(c + 1))
            .setFont(gulimFont(12, true))
            .setAlignment(Qt::AlignCenter);

    // A line; past the last one it prints as an empty ruled box.
    Band &detail = QuickRep1.detail().setHeight(kLineHeight);
    // setPrintOnFill(false) leaves the filler lines of the last block empty while their rules
    // still print.
    detail.addField(totalCell(0, 0, kLineHeight), QStringLiteral("JEOGYO"))
        .setName(QStringLiteral("QrDbJeogyo"))
        .setAlignment(Qt::AlignCenter)
        .setShrinkToFit(true)
        .setPrintOnFill(false);
    // PAYHAP may show up to two decimals; GONGJAEHAP is shown whole.
    detail.addField(totalCell(1, 0, kLineHeight), QStringLiteral("PAYHAP"), QStringLiteral("#,0.##"))
        .setName(QStringLiteral("QrDbPayHap"))
        .setAlignment(Qt::AlignCenter)
        .setPrintOnFill(false);
    detail.addField(totalCell(2, 0, kLineHeight), QStringLiteral("GONGJAEHAP"), QStringLiteral("#,0"))
        .setName(QStringLiteral("QrDbGongJaeHap"))
        .setAlignment(Qt::AlignCenter)
        .setPrintOnFill(false);
    detail.addGrid(kTotalRules, {0, kLineHeight}, kTotalThin);

    // The totals at the foot of the last page.
    Band &summary = QuickRep1.summary().setHeight(kSummaryHeight);
    // The totals row is ruled with the thick pen so it stands apart from the thin item lines.
    summary.addGrid(kTotalRules, {0, kLineHeight}, kThick);
    summary.addText(totalCell(0, 0, kLineHeight), QStringLiteral("합계")).setName(QStringLiteral("QrLbSum"))
        .setFont(gulimFont(12, true))
        .setAlignment(Qt::AlignCenter);
    QrLbPayHap = &summary.addText(totalCell(1, 0, kLineHeight), qz::db::formatWon(statement.paidTotal))
                      .setName(QStringLiteral("QrLbPayHap"))
                      .setAlignment(Qt::AlignCenter);
    QrLbGongJaeHap = &summary.addText(totalCell(2, 0, kLineHeight), qz::db::formatWon(statement.deductedTotal))
                          .setName(QStringLiteral("QrLbGongJaeHap"))
                          .setAlignment(Qt::AlignCenter);
    summary.addBox(QRectF(0, kLineHeight, kWidth, kLineHeight), kThick, kGrey).setName(QStringLiteral("QrChaBar"));
    summary.addText(totalCell(0, kLineHeight, kLineHeight), QStringLiteral("지급액")).setName(QStringLiteral("QrLbCha"))
        .setFont(gulimFont(12, true))
        .setAlignment(Qt::AlignCenter);
    // The difference spans the two amount columns: x 89, width 267 − 89 = 178.
    QrLbChaHap = &summary.addText(QRectF(kTotalRules[1], kLineHeight, kTotalRules[3] - kTotalRules[1], kLineHeight),
                                  qz::db::formatWon(statement.difference()))
                      .setName(QStringLiteral("QrLbChaHap"))
                      .setFont(gulimFont(12, true))
                      .setAlignment(Qt::AlignCenter);
    // The last page has no page footer, so the summary carries its own page number.
    summary.addPageNumber(QRectF(kWidth - 30, 2 * kLineHeight + 3, 30, 6)).setName(QStringLiteral("QrPageNo2"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QrLbSign2 = nullptr;
    QrLbSign = &summary.addText(QRectF(40, 2 * kLineHeight + 2, kWidth - 80, 8))
                    .setName(QStringLiteral("QrLbSign"))
                    .setFont(batang(13, true))
                    .setAlignment(Qt::AlignCenter);

    Band &footer = QuickRep1.pageFooter().setHeight(kFooterHeight);
    footer.addPageNumber(QRectF(kWidth - 30, 4, 30, 6)).setName(QStringLiteral("QrPageNo"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shows the same signature as QrLbSign, on pages whose footer prints.
    QrLbSign2 = &footer.addText(QRectF(40, 3, kWidth - 80, 8))
                     .setName(QStringLiteral("QrLbSign2"))
                     .setFont(batang(13, true))
                     .setAlignment(Qt::AlignCenter);

    // Blocks of twelve: a page a block, the last one filled with empty ruled lines,
    // and each layout starts a fresh block.
    QuickRep1.setRowsPerPage(LinesPerBlock, true);
    // With the summary held at the bottom and no footer on the last page, that page's signature
    // and number come only from the summary.
    QuickRep1.setSummaryAtBottom(true);
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setRows(&rows);
    // Runs at each start of the report, so every preview or print reads the firm record again.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

void TFmPrCarTotal::QuickRep1BeforePrint() {
    // The issuing firm and its representative as stored now.
    const OwnFirmHeading firm = ReadOwnFirmHeading(DM->AdoConnR);
    QString sign = firm.tradeName;
    // The representative is added only when stored. For example, "A" with representative "B" gives
    // "A   대표  B", and with none just "A".
    if (!firm.representative.isEmpty()) sign += QStringLiteral("   대표  ") + firm.representative;
    QrLbSign->setText(sign);
    QrLbSign2->setText(sign);
}
