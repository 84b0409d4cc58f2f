/*
 * Builds the print of the yearly performance table. The constructor copies each YearRow into a
 * table with the fields NAME, GUBUN, M1 to M12 and TOTAL. It then lays out an A4 landscape report:
 * the page header holds the title, the print date and the column headings; the detail band prints
 * one ruled line per row; the summary and the page footer hold the page number and the firm's
 * name. One list of column edges places the heading grid, the heading texts, the detail fields and
 * the detail grid, so a width constant moves all of them together. The print date and the firm's
 * name are filled only when the report starts, through QuickRep1BeforePrint.
 */
#include "dispatch/FmPrMonth.h"

#include "app/DM.h"
#include "platform/os/Today.h"

#include <QDate>

using namespace qz::report;
using performance::Measure;

namespace {

// Page margins in millimetres. On A4 landscape they leave a body 287 mm wide (297 − 5 − 5) and 180
// mm high (210 − 20 − 10).
constexpr double kMonthTop = 20, kMonthBottom = 10, kMonthSide = 5;
// 25 lines, the summary and the page footer share the 180 mm between the margins.
constexpr double kMonthTitleHeight = 11, kDateHeight = 6, kMonthHeadingHeight = 7, kLineHeight = 5.6, kMonthFooterHeight = 7;
// The columns add up to the whole body width: 24 + 16 + 12 × 18 + 31 = 287 mm.
constexpr double kNameWidth = 24, kMeasureWidth = 16, kMonthWidth = 18, kTotalWidth = 31;


// The month index is zero-based, so month 0 is the field "M1" and month 11 is "M12".
QString monthField(int m) { return QStringLiteral("M%1").arg(m + 1); }

} // namespace

TFMPrMonth::TFMPrMonth(const QString &year, const std::vector<performance::YearRow> &table) {
    QStringList fields{QStringLiteral("NAME"), QStringLiteral("GUBUN")};
    for (int m = 0; m < 12; ++m) fields << monthField(m);
    fields << QStringLiteral("TOTAL");
    m_rows.setFields(fields);
    for (const performance::YearRow &row : table) {
        // The name stands on an operator's first line only.
        QVariantList values{row.measure == Measure::Sales ? row.name : QString(), performance::MeasureName(row.measure)};
        // Months and the total go in as doubles so that the numeric format of the detail fields
        // applies to them.
        for (int m = 0; m < 12; ++m) values << performance::ToDouble(row.month(m));
        values << performance::ToDouble(row.total);
        m_rows.append(values);
    }

    QuickRep1.setTitle(QStringLiteral("월별 매출 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(kMonthSide, kMonthTop, kMonthSide, kMonthBottom)));
    QuickRep1.setDefaultFont(pixelFont(QStringLiteral("굴림"), 12));
    const double width = QuickRep1.page().bodyWidth();

    // Column edges in millimetres, counted from the body's left edge. After name, measure, twelve
    // months and total there are 16 edges for 15 columns, which is why xs[i + 1] exists for every
    // i below.
    QList<double> xs{0, kNameWidth, kNameWidth + kMeasureWidth};
    for (int m = 0; m < 12; ++m) xs << xs.last() + kMonthWidth;
    xs << xs.last() + kTotalWidth;

    Band &header = QuickRep1.pageHeader().setHeight(kMonthTitleHeight + kDateHeight + kMonthHeadingHeight);
    QrLbTitle = &header.addText(QRectF(0, 0, width, kMonthTitleHeight), year + QStringLiteral("년도") + QStringLiteral(" 개인별 실적 현황(종합)"))
                     .setName(QStringLiteral("QrLbTitle"))
                     .setFont(pixelFont(QStringLiteral("굴림"), 24, true))
                     .setAlignment(Qt::AlignCenter);
    // The date box takes the last 70 mm of the line under the title, right-aligned.
    QrLbDate = &header.addText(QRectF(width - 70, kMonthTitleHeight, 70, kDateHeight)).setName(QStringLiteral("QrLbDate"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const double headTop = kMonthTitleHeight + kDateHeight;
    header.addGrid(xs, {headTop, headTop + kMonthHeadingHeight});
    QStringList heads{QStringLiteral("성명"), QStringLiteral("구분"), QStringLiteral("1 월")};
    // Fifteen headings, one per column between consecutive edges of xs.
    for (int m = 2; m <= 12; ++m) heads << QStringLiteral("%1월").arg(m);
    heads << QStringLiteral("합  계");
    for (int i = 0; i < heads.size(); ++i)
        header.addText(QRectF(xs[i], headTop, xs[i + 1] - xs[i], kMonthHeadingHeight), heads[i]).setBold(true).setAlignment(Qt::AlignCenter);

    Band &detail = QuickRep1.detail().setHeight(kLineHeight);
    for (int i = 0; i < fields.size(); ++i) {
        // Each field sits 0.5 mm inside its cell on both sides. The first two fields (name and
        // measure) have no number format; the rest print as "#,0.###".
        Text &t = detail.addField(QRectF(xs[i] + 0.5, 0, xs[i + 1] - xs[i] - 1, kLineHeight), fields[i], i < 2 ? QString() : QStringLiteral("#,0.###"))
                      .setName(fields[i])
                      .setPrintOnFill(false);
        t.setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        // Only the number columns shrink their text to fit the 18 or 31 mm cell.
        if (i >= 2) t.setShrinkToFit(true);
    }
    detail.addGrid(xs, {0, kLineHeight});

    // The summary and the page footer have the same height and content, so the last page ends with
    // the same page number and firm line as the others.
    Band &summary = QuickRep1.summary().setHeight(kMonthFooterHeight);
    summary.addPageNumber(QRectF(0, 1, width, kMonthFooterHeight - 1)).setAlignment(Qt::AlignCenter);
    QrLbUser = &summary.addText(QRectF(width - 80, 1, 80, kMonthFooterHeight - 1)).setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Band &footer = QuickRep1.pageFooter().setHeight(kMonthFooterHeight);
    footer.addPageNumber(QRectF(0, 1, width, kMonthFooterHeight - 1)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser2 = &footer.addText(QRectF(width - 80, 1, 80, kMonthFooterHeight - 1)).setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The 25 lines take 140 mm (25 × 5.6). Together with the 24 mm page header (11 + 6 + 7) and 7
    // mm each for summary and footer, that makes 178 mm of the 180 mm body.
    QuickRep1.setRowsPerPage(LinesPerPage, true);
    QuickRep1.setRows(&m_rows);
    // The date and firm name are filled when a layout starts, not at construction, so they show
    // the day the report is printed.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

TFMPrMonth::~TFMPrMonth() = default;

void TFMPrMonth::QuickRep1BeforePrint() {
    QrLbDate->setText(QStringLiteral("출력일 : ") + qz::os::today().toString(QStringLiteral("yyyy-MM-dd")));
    // The firm's name is read once and written to both the summary line and the footer line.
    const QString firm = DM->FirmName();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}
