/*
 * Supplies the texts of each summary's printed form and spreadsheet, and produces both outputs.
 * TFmPrOutstanding lays out its report from fixed rule positions: the column titles, detail fields
 * and summary totals all take their x positions from kRules, so the three bands line up. The
 * totals and period label are fixed when the report is built, while the firm name is filled in
 * when it starts. ExportOutstanding writes the grid and adds a totals row matched to the grid's
 * current column order.
 */
#include "accounts/OutstandingOutput.h"

#include "export/ExcelExport.h"
#include "export/GridExcel.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "app/DM.h"

using namespace qz::report;

namespace {

// Millimetres from the band's left edge (the left margin); 160 between the margins.
const QList<double> kRules{0, 48.6, 85.6, 124.2, 160};
// Band heights use the same millimetres: the 35.2 header holds the title at 9.5, the period at
// 20.9 and the column-title box from 25.9 to 34.4.
constexpr double kHeaderHeight = 35.2;
constexpr double kRowHeight = 6.1;
constexpr double kFootHeight = 13.2;

// The name starts 1.9 in from the outer rule and stops at 46.6, short of the rule at 48.6.
QRectF nameRect(double height) { return QRectF(1.9, 0, 46.6 - 1.9, height); }
// Amount column 0 to 2 starts 1 right of kRules[column+1] and ends at a fixed right edge, so
// column 1 spans 86.6 to 122.5, 35.9 wide. The column must be 0, 1 or 2 to stay inside right[].
QRectF amountRect(int column, double height) {
    const double right[] = {83.9, 122.5, 157.9};
    const double left = kRules[column + 1] + 1;
    return QRectF(left, 0, right[column] - left, height);
}


} // namespace

OutstandingReportForm PrTotalBizForm() {
    return {QStringLiteral("TFmPrTotalBiz"), QStringLiteral("거래처별 미수금 현황"),
            {QStringLiteral("거래처명"), QStringLiteral("매출액"), QStringLiteral("수금액"), QStringLiteral("미수금액")}};
}

OutstandingReportForm PrTotalBizSuppForm() {
    return {QStringLiteral("TFmPrTotalBizSupp"), QStringLiteral("차주별 미지급금 현황"),
            {QStringLiteral("지급차주"), QStringLiteral("지급금액"), QStringLiteral("지급완료"), QStringLiteral("미지급금액")}};
}

OutstandingReportForm PrTotalForm() {
    return {QStringLiteral("TFmPrTotal"), QStringLiteral("거래처별 미수금 현황"),
            {QStringLiteral("거래처명"), QStringLiteral("매출액"), QStringLiteral("수금액"), QStringLiteral("미수금액")}};
}

OutstandingReportForm PrTotalSupplyForm() {
    return {QStringLiteral("TFmPrTotalSupply"), QStringLiteral("지급차주별 미지급금 현황"),
            {QStringLiteral("지급차주"), QStringLiteral("지불금액"), QStringLiteral("지급금액"), QStringLiteral("미지급금액")}};
}

QString OutstandingPeriodLabel(const DispatchPeriod &period, const QDate &searchedOn) {
    // An all-dates search shows the day it ran; otherwise the period's from and to are printed as
    // they are stored.
    if (period.isAll())
        return QStringLiteral("기간 : 전체 (%1 현재)").arg(searchedOn.toString(QStringLiteral("yyyy-MM-dd")));
    return QStringLiteral("기간 : %1 ∼ %2").arg(period.from, period.to);
}

TFmPrOutstanding::TFmPrOutstanding(const OutstandingReportForm &form, RowSource &rows, const QStringList &fields,
                                   const OutstandingTotals &totals, const QString &periodLabel)
    : m_form(form) {
    QuickRep1.setTitle(QStringLiteral("수입 지출 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(25, 15, 25, 20)));
    QuickRep1.setDefaultFont(gulimFont(9));
    const double width = kRules.last();

    Band &header = QuickRep1.pageHeader().setHeight(kHeaderHeight);
    header.addText(QRectF(0, 9.5, width, 8), form.title).setName(QStringLiteral("QrLbTitle")).setFont(gulimFont(18, true))
        .setAlignment(Qt::AlignCenter);
    QrLbGiGan = &header.addText(QRectF(3.4, 20.9, 120, 4.5), periodLabel).setName(QStringLiteral("QrLbGiGan"))
                     .setFont(gulimFont(10));
    header.addGrid(kRules, {25.9, 34.4}, kHeavy);
    // value(c) gives an empty title when the form has fewer than four.
    for (int c = 0; c < 4; ++c)
        header.addText(QRectF(kRules[c], 25.9, kRules[c + 1] - kRules[c], 34.4 - 25.9), form.columnTitles.value(c))
            .setName(QStringLiteral("QrTitle%1").arg(c + 1))
            .setFont(gulimFont(11))
            .setAlignment(Qt::AlignCenter);

    // A row; past the last one the band prints as an empty ruled row.
    Band &detail = QuickRep1.detail().setHeight(kRowHeight);
    detail.addField(nameRect(kRowHeight), fields.value(0)).setName(QStringLiteral("QrName")).setPrintOnFill(false);
    // The first and third amounts print up to two decimals, the second only whole numbers.
    const QString masks[] = {QStringLiteral("#,0.##"), QStringLiteral("#,0"), QStringLiteral("#,0.##")};
    for (int c = 0; c < 3; ++c)
        detail.addField(amountRect(c, kRowHeight), fields.value(c + 1), masks[c])
            .setName(QStringLiteral("QrAmount%1").arg(c + 1))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
            .setPrintOnFill(false);
    // Each row draws its own five vertical rules and a thin bottom line, so empty fill rows still
    // print as ruled rows.
    for (const double x : kRules) detail.addVLine(x, 0, kRowHeight, kHeavy);
    detail.addHLine(kRowHeight, 0, width, kThin);

    // The totals, at the foot of the last page in place of the page footer.
    Band &summary = QuickRep1.summary().setHeight(kFootHeight);
    summary.addText(QRectF(0, 0, kRules[1], kRowHeight), QStringLiteral("계")).setName(QStringLiteral("QrLbSum"))
        .setAlignment(Qt::AlignCenter);
    QrLbRun = &summary.addText(amountRect(0, kRowHeight)).setName(QStringLiteral("QrLbRun"))
                   .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QrLbOil = &summary.addText(amountRect(1, kRowHeight)).setName(QStringLiteral("QrLbOil"))
                   .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QrLbCha = &summary.addText(amountRect(2, kRowHeight)).setName(QStringLiteral("QrLbCha"))
                   .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const double x : kRules) summary.addVLine(x, 0, kRowHeight, kHeavy);
    summary.addHLine(kRowHeight, 0, width, kHeavy);
    summary.addPageNumber(QRectF(73.8, 7.4, 20, 5)).setName(QStringLiteral("QrPageNo2"));
    QrLbUser2 = &summary.addText(QRectF(97.9, 7.4, 60, 5)).setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The totals are written only once, here, so a report with other totals needs a new
    // TFmPrOutstanding.
    QrLbRun->setText(qz::db::formatWon(totals.owed));
    QrLbOil->setText(qz::db::formatWon(totals.settled));
    QrLbCha->setText(qz::db::formatWon(totals.outstanding));

    Band &footer = QuickRep1.pageFooter().setHeight(kFootHeight);
    footer.addPageNumber(QRectF(73.8, 4.0, 20, 5)).setName(QStringLiteral("QrPageNo"));
    QrLbUser = &footer.addText(QRectF(97.9, 4.0, 60, 5)).setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Each layout counts its own rows from the first page, whatever a report before it did.
    QuickRep1.setRowsPerPage(RowsPerPage, true);
    // The summary carries its own page number and firm name, so the page footer is left off the
    // last page, where the summary already shows them.
    QuickRep1.setSummaryAtBottom(true);
    QuickRep1.setPageFooterOnLastPage(false);
    // The report reads `rows` by address, so the row source must stay alive while the report runs.
    QuickRep1.setRows(&rows);
    // The firm name is read each time printing starts, not at construction.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

void TFmPrOutstanding::QuickRep1BeforePrint() {
    const QString firm = DM->FirmName();
    QrLbUser->setText(firm);
    QrLbUser2->setText(firm);
}

OutstandingSheet TotalBizSheet() {
    return {QStringLiteral("미수금현황"), QStringLiteral("거래처별 미수금 현황"), QStringLiteral("#,##0_ ;[Black]-#,##0 ")};
}

OutstandingSheet TotalBizSuppSheet() {
    return {QStringLiteral("미지급현황"), QStringLiteral("차주별 미지급금 현황"), QStringLiteral("#,##0_ ;[Black]-#,##0 ")};
}

// The ledger summaries leave their amount columns in the sheet's own number format.
OutstandingSheet TotalSheet() { return {QStringLiteral("미수금현황"), QStringLiteral("거래처별 미수금 현황"), QString()}; }

OutstandingSheet TotalSupplySheet() {
    return {QStringLiteral("미지급금현황"), QStringLiteral("차주별 미지급금 현황"), QString()};
}

OutstandingSheet TotalYongSheet() {
    return {QStringLiteral("미지급금현황"), QStringLiteral("협력사별 미지급금 현황"), QString()};
}

bool ExportOutstanding(QWidget *parent, const qz::ui::DataGrid &grid, const OutstandingSheet &sheet,
                       const OutstandingTotals &totals) {
    ExcelExport how;
    how.sheetName = sheet.sheetName;
    how.title = sheet.title;
    how.titleColumn = 2;
    // An empty format, as the ledger sheets give, leaves ExcelExport's own number format in place.
    if (!sheet.numberFormat.isEmpty()) how.numberFormat = sheet.numberFormat;
    const std::unique_ptr<ExcelRows> rows = ExcelRowsOfGrid(grid);
    // The grid's columns are name, owed, settled, outstanding; the user may have moved
    // them, and each total goes under its own column wherever it now stands.
    const QVariant byColumn[] = {QStringLiteral("합계"), totals.owed, totals.settled, totals.outstanding};
    const qz::ui::GridModel &model = *grid.model();
    // For each exported column, the model's first four logical columns are searched for the same
    // field, and a column matching none gets an empty total. For example, if the user moved 미수금액
    // to the front, exported column 0 matches logical column 3 and takes totals.outstanding.
    for (int c = 0; c < rows->columnCount(); ++c) {
        QVariant total;
        for (int logical = 0; logical < 4 && logical < model.columnCount(); ++logical)
            if (model.column(logical).field == rows->field(c)) total = byColumn[logical];
        how.totalRow << total;
    }
    // One empty row separates the data from the totals row.
    how.blankRowsBeforeTotal = 1;
    return ExportToExcel(parent, *rows, how);
}
