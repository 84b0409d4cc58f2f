/*
 * Builds four ruled landscape A4 lists as report layouts. Each constructor sets the page, lays out
 * a header with a title and a ruled title row, a detail band of bordered cells and a sums line,
 * then hands the report its row source. A column list drives each layout: edgesOf turns the widths
 * into x edges, and the title, detail and sum helpers place cells between those edges, so a
 * column's width or order is changed in one list only. Running sums are declared by field name
 * with addSums and printed by summary cells of the same name, while totals passed in by the caller
 * are printed as plain text.
 */
#include "parts/PartReports.h"

#include "platform/db/Formats.h"
#include "app/DM.h"

using namespace qz::report;

// Called from the onStart handlers, so the name is fetched each time a report starts printing, not
// when the layout is built.
QString ReportFirmName() {
    return DM->FirmName();
}

namespace {


// Pen of width 0.3 used for every grid, cell and sum-line rule below.
const Pen kRule{0.3};

// One column of a ruled list: its title, the field it prints, its width (mm) and mask.
struct Col {
    QString title;
    QString field;
    double width;
    // Empty for text columns; a non-empty mask makes number() true, which right-aligns the
    // column's cells in addDetailRow.
    QString mask = {};
    bool number() const { return !mask.isEmpty(); }
};

// Cumulative edges starting at 0, one more than the columns: widths 55 and 35 give 0, 55, 90, so
// xs.last() is the total width.
QList<double> edgesOf(const QList<Col> &cols) {
    QList<double> xs{0};
    for (const Col &c : cols) xs << xs.last() + c.width;
    return xs;
}

// Column c spans xs[c] to xs[c+1], so c must be a column index; the cell is inset 1 mm on each
// side so text clears the rules, e.g. edges 0 and 55 give a cell 53 wide starting at x 1.
QRectF cell(const QList<double> &xs, int c, double top, double height) {
    return QRectF(xs[c] + 1, top, xs[c + 1] - xs[c] - 2, height);
}

// The ruled title row at `top` of the page header.
void addTitleRow(Band &header, const QList<Col> &cols, double top, double height) {
    // The grid gets every column edge plus the lines at top and top + height, which closes the
    // title row on all sides.
    const QList<double> xs = edgesOf(cols);
    header.addGrid(xs, {top, top + height}, kRule);
    // Title texts are named QrTitle1, QrTitle2 and so on in column order.
    for (int c = 0; c < cols.size(); ++c)
        header.addText(cell(xs, c, top, height), cols[c].title)
            .setName(QStringLiteral("QrTitle%1").arg(c + 1))
            .setAlignment(Qt::AlignCenter);
}

// A ruled detail row; past the last row (a fill row) only the rules print.
void addDetailRow(Band &detail, const QList<Col> &cols, double height) {
    const QList<double> xs = edgesOf(cols);
    detail.setHeight(height);
    for (int c = 0; c < cols.size(); ++c) {
        // Each field is named Qr plus its field name, is left out of fill rows and shrinks to fit
        // its cell rather than spilling past the rules.
        Text &t = detail.addField(cell(xs, c, 0, height), cols[c].field, cols[c].mask)
                      .setName(QStringLiteral("Qr") + cols[c].field)
                      .setPrintOnFill(false)
                      .setShrinkToFit(true);
        t.setAlignment((cols[c].number() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The rules are separate lines, not cell borders, so they still print on fill rows where the
    // fields are suppressed; the bottom line closes each row, and the title row above closes the
    // top of the first.
    for (const double x : xs) detail.addVLine(x, 0, height, kRule);
    detail.addHLine(height, 0, xs.last(), kRule);
}

// The running sums of fields, named after them, counted while printing.
void addSums(Report &r, const QStringList &fields) {
    // Each sum is keyed by the field name and reads that field of the current row by looking up
    // its index, so a summary cell refers to the sum by the same name.
    for (const QString &f : fields)
        r.addSum(f, [f](const RowSource &rows) { return rows.value(rows.fieldIndex(f)); });
}

// Returns the index of the column that prints `field`, or -1 when no column does.
int columnOf(const QList<Col> &cols, const QString &field) {
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field == field) return c;
    return -1;
}

} // namespace

TFmPrJaeKo::TFmPrJaeKo(RowSource &rows, const QString &title, const QString &periodLabel) {
    QuickRep1.setTitle(QStringLiteral("재고현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(30, 10, 30, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    // The whole-number mask is for counts; the second mask allows up to two decimal places and is
    // used for current and opening stock and for every sum.
    const QString num = QStringLiteral("#,0"), frac = QStringLiteral("#,0.##");
    // The second string of each entry is the row's field, which may differ from the title: 부품명
    // prints 상품명 and 매입량 prints 입고. Widths sum to 237 mm, the 297 mm landscape width less two 30
    // mm margins.
    const QList<Col> cols{{QStringLiteral("부품명"), QStringLiteral("상품명"), 55},
                          {QStringLiteral("부품번호"), QStringLiteral("상품코드"), 35},
                          {QStringLiteral("규격"), QStringLiteral("규격"), 35},
                          {QStringLiteral("매입량"), QStringLiteral("입고"), 22, num},
                          {QStringLiteral("출고량"), QStringLiteral("출고"), 22, num},
                          {QStringLiteral("현재재고"), QStringLiteral("현재재고"), 22, frac},
                          {QStringLiteral("적정재고"), QStringLiteral("적정재고"), 22, num},
                          {QStringLiteral("기초재고"), QStringLiteral("기초재고"), 24, frac}};
    const QList<double> xs = edgesOf(cols);
    const double width = xs.last();

    Band &header = QuickRep1.pageHeader().setHeight(30);
    // The title and period labels are kept as pointers to texts held by the header band, so they
    // can be changed after construction.
    QrLbTitle = &header.addText(QRectF(0, 2, width, 10), title).setName(QStringLiteral("QrLbTitle")).setFont(gulimFont(18, true))
                     .setAlignment(Qt::AlignCenter);
    QrLbGiGan = &header.addText(QRectF(2, 15, 120, 5), periodLabel).setName(QStringLiteral("QrLbGiGan")).setFont(gulimFont(10));
    // The title row runs from 22 to 30, the bottom of the 30 mm header, so the detail rows start
    // right under it.
    addTitleRow(header, cols, 22, 8);
    addDetailRow(QuickRep1.detail(), cols, 6);

    // Only the movements and the current stock get running sums; 적정재고 and 기초재고 have no total.
    addSums(QuickRep1, {QStringLiteral("입고"), QStringLiteral("출고"), QStringLiteral("현재재고")});
    // Header, 24 rows and the foot make one landscape page between the margins.
    Band &summary = QuickRep1.summary().setHeight(14);
    // The caption spans xs[3] = 125 mm, the first three text columns, so the sums line up under
    // 입고, 출고 and 현재재고.
    summary.addText(QRectF(0, 0, xs[3], 6.5), QStringLiteral("계")).setName(QStringLiteral("QrLbSum")).setAlignment(Qt::AlignCenter);
    // Each sum cell is found by field name, so reordering cols moves the sum along with its
    // column.
    for (const QString &f : {QStringLiteral("입고"), QStringLiteral("출고"), QStringLiteral("현재재고")})
        summary.addSum(cell(xs, columnOf(cols, f), 0, 6.5), f, frac)
            .setName(QStringLiteral("QrSum") + f)
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
            .setShrinkToFit(true);
    for (const double x : xs) summary.addVLine(x, 0, 6.5, kRule);
    summary.addHLine(6.5, 0, width, kRule);
    // The summary repeats the page number and firm name at 8 mm because the page footer is turned
    // off for the last page, where the summary sits at the bottom.
    summary.addPageNumber(QRectF(width / 2 - 10, 8, 20, 5)).setName(QStringLiteral("QrPageNo2")).setAlignment(Qt::AlignCenter);
    QrLbUser2 = &summary.addText(QRectF(width - 80, 8, 80, 5)).setName(QStringLiteral("QrLbUser2"))
                     .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Band &footer = QuickRep1.pageFooter().setHeight(14);
    footer.addPageNumber(QRectF(width / 2 - 10, 8, 20, 5)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser = &footer.addText(QRectF(width - 80, 8, 80, 5)).setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // 24 rows of 6 mm take 144 mm; with the 30 mm header and the 14 mm summary or footer that
    // makes 188 mm, within the 190 mm left by the 10 mm top and bottom margins of landscape A4.
    QuickRep1.setRowsPerPage(RowsPerPage, true);
    QuickRep1.setSummaryAtBottom(true);
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setRows(&rows);
    // Runs when printing starts and fills both firm labels, which were created without text.
    QuickRep1.onStart([this](Report &) {
        const QString firm = ReportFirmName();
        QrLbUser->setText(firm);
        QrLbUser2->setText(firm);
    });
}

namespace {

// The sums line of the purchase and issue lists: the caption, then the running sums
// of quantity and amount under their columns.
void addSumLine(Report &r, const QList<Col> &cols, const QString &caption) {
    const QList<double> xs = edgesOf(cols);
    addSums(r, {QStringLiteral("SNUM"), QStringLiteral("SKEUM")});
    Band &summary = r.summary().setHeight(6.5);
    const int first = std::min(columnOf(cols, QStringLiteral("SNUM")), columnOf(cols, QStringLiteral("SDANGA")));
    summary.addText(QRectF(0, 0, xs[first], 6.5), caption).setName(QStringLiteral("QrLbSum")).setAlignment(Qt::AlignCenter);
    summary.addSum(cell(xs, columnOf(cols, QStringLiteral("SNUM")), 0, 6.5), QStringLiteral("SNUM"), QStringLiteral("#,0"))
        .setName(QStringLiteral("QrLBNum"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary.addSum(cell(xs, columnOf(cols, QStringLiteral("SKEUM")), 0, 6.5), QStringLiteral("SKEUM"), QStringLiteral("#,0"))
        .setName(QStringLiteral("QrLBHap"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setShrinkToFit(true);
    for (const double x : xs) summary.addVLine(x, 0, 6.5, kRule);
    summary.addHLine(6.5, 0, xs.last(), kRule);
}

} // namespace

// The purchase list's header totals come from the caller, while its sums line counts the printed
// rows.
TJePumPrFM::TJePumPrFM(RowSource &rows, const QString &supplierLabel, const QString &periodLabel, qint64 quantity,
                       qint64 amount) {
    QuickRep1.setTitle(QStringLiteral("제품 리스트 출력물"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(38, 10, 38, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    // This is the only list with a frame around each page, drawn at 0.53.
    QuickRep1.setPageFrame(Pen{0.53});
    const QString frac = QStringLiteral("#,0.##");
    // Widths sum to 221 mm, landscape A4 less two 38 mm margins; price, quantity and amount carry
    // a mask and so are right-aligned.
    const QList<Col> cols{{QStringLiteral("매입일자"), QStringLiteral("WORKDAY"), 22},
                          {QStringLiteral("부  품  명"), QStringLiteral("SNAME"), 45},
                          {QStringLiteral("부품번호"), QStringLiteral("SCODE"), 28},
                          {QStringLiteral("규   격"), QStringLiteral("SSIZE"), 26},
                          {QStringLiteral("단  가"), QStringLiteral("SDANGA"), 22, frac},
                          {QStringLiteral("수  량"), QStringLiteral("SNUM"), 16, frac},
                          {QStringLiteral("금   액"), QStringLiteral("SKEUM"), 26, frac},
                          {QStringLiteral("매 입 처"), QStringLiteral("CUSTCOM"), 36}};
    const double width = edgesOf(cols).last();
    Band &header = QuickRep1.pageHeader().setHeight(36);
    // The page number sits at the top right as No. 1, No. 2 and so on, and this layout adds
    // nothing to the page footer.
    header.addPageNumber(QRectF(width - 30, 2, 30, 5), QStringLiteral("No. %1")).setName(QStringLiteral("QrPageNo"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addText(QRectF(0, 4, width, 10), QStringLiteral("매입 부품 리스트")).setName(QStringLiteral("TitleLB"))
        .setFont(reportFont(QStringLiteral("궁서체"), 20)).setAlignment(Qt::AlignCenter);
    header.addText(QRectF(2, 16, 100, 5), supplierLabel).setName(QStringLiteral("UpCherLB"));
    header.addText(QRectF(2, 22, 100, 5), periodLabel).setName(QStringLiteral("GiGanLB"));
    // The caller's quantity and amount, both formatted by formatWon, sit right-aligned on the
    // period line.
    header.addText(QRectF(width - 130, 22, 128, 5),
                   QStringLiteral("매입 수량 : %1     매입 금액 : ￦%2").arg(qz::db::formatWon(quantity), qz::db::formatWon(amount)))
        .setName(QStringLiteral("DonLB"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title row runs from 28 to 36 and fills the 36 mm header.
    addTitleRow(header, cols, 28, 8);
    addDetailRow(QuickRep1.detail(), cols, 6);
    // The caption ends where 단가 begins, at xs[4] = 121 mm, because 단가 comes before 수량 in this
    // list.
    addSumLine(QuickRep1, cols, QStringLiteral("합     계"));
    QuickRep1.setRows(&rows);
}

TFmPrBupumState::TFmPrBupumState(RowSource &rows, const QString &periodLabel, qint64 quantity) {
    QuickRep1.setTitle(QStringLiteral("출고 부품 리스트"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(38, 10, 38, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    const QString frac = QStringLiteral("#,0.##");
    // Here 수량 comes before 단가, so addSumLine ends the caption at xs[5] = 151 mm; widths again sum
    // to 221 mm.
    const QList<Col> cols{{QStringLiteral("출고일자"), QStringLiteral("WORKDAY"), 22},
                          {QStringLiteral("차량번호"), QStringLiteral("CARNO"), 30},
                          {QStringLiteral("부  품  명"), QStringLiteral("SNAME"), 45},
                          {QStringLiteral("부품코드"), QStringLiteral("SCODE"), 28},
                          {QStringLiteral("규  격"), QStringLiteral("SSIZE"), 26},
                          {QStringLiteral("수  량"), QStringLiteral("SNUM"), 16, frac},
                          {QStringLiteral("단  가"), QStringLiteral("SDANGA"), 24, frac},
                          {QStringLiteral("금  액"), QStringLiteral("SKEUM"), 30, frac}};
    const double width = edgesOf(cols).last();
    Band &header = QuickRep1.pageHeader().setHeight(32);
    header.addText(QRectF(0, 2, width, 10), QStringLiteral("출고 부품 리스트")).setName(QStringLiteral("QrLbTitle"))
        .setFont(gulimFont(18, true)).setAlignment(Qt::AlignCenter);
    header.addText(QRectF(2, 16, 100, 5), periodLabel).setName(QStringLiteral("QrLbGiGan"));
    // The issued quantity sits at 16 mm and the page number at 2 mm, so the two right-aligned
    // labels do not overlap.
    header.addText(QRectF(width - 80, 16, 78, 5), QStringLiteral("출고 수량 : ") + qz::db::formatWon(quantity))
        .setName(QStringLiteral("QrLbNum")).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addPageNumber(QRectF(width - 30, 2, 30, 5), QStringLiteral("No. %1")).setName(QStringLiteral("QrPageNo"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title row runs from 23 to 31 in the 32 mm header.
    addTitleRow(header, cols, 23, 8);
    addDetailRow(QuickRep1.detail(), cols, 6);
    addSumLine(QuickRep1, cols, QStringLiteral("합     계"));
    QuickRep1.setRows(&rows);
}

// The totals are the caller's figures, printed as text, not sums counted over the rows.
TFmPrIbGoChulGo::TFmPrIbGoChulGo(RowSource &rows, const QString &dateLine, qint64 bought, qint64 issued,
                                 std::optional<qint64> stock) {
    QuickRep1.setTitle(QStringLiteral("부품 입출고 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(38, 10, 38, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    const QString num = QStringLiteral("#,0");
    // Widths total 221 mm; the 최근매입단가 column prints the row's 단가 field.
    const QList<Col> cols{{QStringLiteral("일자"), QStringLiteral("일자"), 24},
                          {QStringLiteral("부품코드"), QStringLiteral("부품코드"), 30},
                          {QStringLiteral("부품명"), QStringLiteral("부품명"), 60},
                          {QStringLiteral("최근매입단가"), QStringLiteral("단가"), 28, num},
                          {QStringLiteral("매입수량"), QStringLiteral("입고수량"), 22, num},
                          {QStringLiteral("출고수량"), QStringLiteral("출고수량"), 22, num},
                          {QStringLiteral("차량번호"), QStringLiteral("차량번호"), 35}};
    const QList<double> xs = edgesOf(cols);
    const double width = xs.last();
    Band &header = QuickRep1.pageHeader().setHeight(30);
    header.addText(QRectF(0, 2, width, 10), QStringLiteral("부품 입출고 현황")).setName(QStringLiteral("QrLbTitle"))
        .setFont(gulimFont(18, true)).setAlignment(Qt::AlignCenter);
    header.addText(QRectF(width - 80, 15, 78, 5), dateLine).setName(QStringLiteral("QrLbDate"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addTitleRow(header, cols, 21, 8);
    addDetailRow(QuickRep1.detail(), cols, 6);

    Band &summary = QuickRep1.summary().setHeight(6.5);
    // The caption covers xs[3] = 114 mm, the first three columns, so the price cell of the sums
    // line stays blank and bought and issued sit under their quantity columns.
    summary.addText(QRectF(0, 0, xs[3], 6.5), QStringLiteral("합  계")).setName(QStringLiteral("QrLbSum")).setAlignment(Qt::AlignCenter);
    summary.addText(cell(xs, 4, 0, 6.5), qz::db::formatWon(bought)).setName(QStringLiteral("QrLbIbGo"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary.addText(cell(xs, 5, 0, 6.5), qz::db::formatWon(issued)).setName(QStringLiteral("QrLbChulGo"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without a stock value the 차량번호 cell of the sums line stays empty; when one is given, the
    // total stock is written into that cell.
    if (stock)
        summary.addText(cell(xs, 6, 0, 6.5), QStringLiteral("총재고량: ") + qz::db::formatWon(*stock))
            .setName(QStringLiteral("QrLbJaeGo")).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const double x : xs) summary.addVLine(x, 0, 6.5, kRule);
    summary.addHLine(6.5, 0, width, kRule);

    Band &footer = QuickRep1.pageFooter().setHeight(10);
    footer.addPageNumber(QRectF(width / 2 - 10, 3, 20, 5)).setName(QStringLiteral("QrPageNo")).setAlignment(Qt::AlignCenter);
    QrLbUser = &footer.addText(QRectF(width - 80, 3, 80, 5)).setName(QStringLiteral("QrLbUser"))
                    .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Unlike the stock list, the footer also prints on the last page, because this summary carries
    // no page number.
    QuickRep1.setPageFooterOnLastPage(true);
    QuickRep1.setRows(&rows);
    QuickRep1.onStart([this](Report &) { QrLbUser->setText(ReportFirmName()); });
}
