/*
 * Builds three printed list sheets from tables of column specs. edgesOf turns a table's widths
 * into cumulative x edges, and cellRect insets a cell between two edges. Each constructor sets the
 * page, then a header with title and column headings, a detail line from addRow, a summary with
 * sums, and a page footer. Page-number and firm-name labels are placed both under the totals and
 * in the footer, and their pointers collect in m_firmNames. The firm name is filled in from
 * onStart, so it is read when a layout starts, not when the form is built.
 */
#include "dispatch/DispatchSheets.h"

#include "app/DM.h"

#include <span>

using namespace qz::report;

namespace {

// One printed column of a list sheet.
struct SheetColumn {
    // Column heading text, drawn bold and centred by addHeadings.
    const char16_t *title;
    // Field the detail cell binds to and is named after. A null field is skipped by indexOf, and
    // its column must be kept out of addRow, as the remittance sheet does with its last column.
    const char16_t *field;
    // Summed by edgesOf into the column edges, so a table's widths must add up to the page's body
    // width.
    double width;                 // mm
    Qt::Alignment align = kLeft;
    // Display mask for the field. Null gives an empty mask.
    const char16_t *mask = nullptr;
    // A negative value also turns on shrink-to-fit in addRow, so uncut columns shrink instead of
    // overflowing.
    int cutBytes = -1;            // CP949 bytes; -1 never cut
};

// Gap kept inside each column edge on both sides, so every cell is 1.6 mm narrower than its
// column.
constexpr double kInset = 0.8;


// Returns one more edge than there are columns, starting at 0. Widths 20, 30, 16 give 0, 20, 50,
// 66, so xs.last() is the table's full width.
QList<double> edgesOf(std::span<const SheetColumn> columns) {
    QList<double> xs{0};
    for (const SheetColumn &c : columns) xs << xs.last() + c.width;
    return xs;
}

// Linear search by field name, giving -1 when absent. Every addSum call in this file names a field
// that is in its table, so cellRect never receives -1.
int indexOf(std::span<const SheetColumn> columns, QStringView field) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field && field == QStringView(columns[i].field)) return int(i);
    return -1;
}

// Cell of a column between its two edges, minus kInset each side. With edges 20 and 50 the cell
// starts at 20.8 and is 28.4 mm wide.
QRectF cellRect(const QList<double> &xs, int column, double top, double height) {
    return QRectF(xs[column] + kInset, top, xs[column + 1] - xs[column] - 2 * kInset, height);
}

// The column titles between two rules.
QList<Text *> addHeadings(Band &band, std::span<const SheetColumn> columns, double top, double height) {
    // Rules at top and top+height span the whole table. Titles come back in column order, so a
    // caller can take the first one to reach the date heading.
    const QList<double> xs = edgesOf(columns);
    band.addHLine(top, 0, xs.last(), Pen{0.4});
    band.addHLine(top + height, 0, xs.last(), Pen{0.4});
    QList<Text *> titles;
    for (int i = 0; i < int(columns.size()); ++i)
        titles << &band.addText(cellRect(xs, i, top, height), QString::fromUtf16(columns[size_t(i)].title))
                       .setFont(gulimFont(9, true))
                       .setAlignment(kCentre);
    return titles;
}

// One line per row: the fields with their masks and cuts, and a rule under it.
void addRow(Band &band, std::span<const SheetColumn> columns, double height) {
    // Each cell is named after its field, which lets a constructor find it later with text(field).
    // The rule sits at the row's bottom edge.
    const QList<double> xs = edgesOf(columns);
    for (int i = 0; i < int(columns.size()); ++i) {
        const SheetColumn &c = columns[size_t(i)];
        const QString field = QString::fromUtf16(c.field);
        Text &t = band.addField(cellRect(xs, i, 0, height), field, c.mask ? QString::fromUtf16(c.mask) : QString())
                      .setName(field)
                      .setAlignment(c.align)
                      .setCutBytes(c.cutBytes);
        // Amounts and numbers are never cut: a long one prints smaller.
        if (c.cutBytes < 0) t.setShrinkToFit(true);
    }
    band.addHLine(height, 0, xs.last(), Pen{0.1});
}

// A sum of a field in its column.
Text &addSum(Band &band, std::span<const SheetColumn> columns, const char16_t *field, const char16_t *mask, double top,
             double height, const QString &name) {
    // The sum's mask is passed separately and may differ from the column's own, for example "#,0"
    // over a "#,0.#" column. Sums always shrink rather than cut.
    const QList<double> xs = edgesOf(columns);
    return band.addSum(cellRect(xs, indexOf(columns, field), top, height), QString::fromUtf16(field), QString::fromUtf16(mask))
        .setName(name)
        .setAlignment(kRight)
        .setShrinkToFit(true);
}

// The page number in the middle and the firm's name at the right, as every sheet ends its pages.
void addPageAndFirm(Band &band, double top, double width, QList<Text *> &firmNames) {
    // Page number is centred over the full width and 5 mm high. The firm label is 90 mm at the
    // right, and its pointer joins firmNames so fillFirmName can fill it. Each sheet calls this
    // twice, once for the summary and once for the footer.
    band.addPageNumber(QRectF(0, top, width, 5), QStringLiteral("- %1 -")).setName(QStringLiteral("PageNo")).setFont(gulimFont(9)).setAlignment(kCentre);
    firmNames << &band.addText(QRectF(width - 90, top, 90, 5)).setName(QStringLiteral("QrLbUser")).setFont(gulimFont(9)).setAlignment(kRight);
}

// Reads the firm name once and writes it into every collected label, including the remittance
// sheet's paying-account cells.
void fillFirmName(const QList<Text *> &labels) {
    const QString firm = DM->FirmName();
    for (Text *t : labels) t->setText(firm);
}

// ---- 배차 현황 ----

// 265 mm between the margins of a landscape page.
const SheetColumn kPrevColumns[] = {
    {u"배차일자", u"StartDay", 20, kCentre},
    {u"거래처명", u"EnterName", 30},
    {u"중 량", u"Ton", 16},
    {u"기 사", u"WorkMan", 14, kCentre},
    {u"작업시간", u"JobTime", 14},
    {u"작업장소", u"JobSpot", 24, kLeft, nullptr, 13},
    {u"작업내용", u"JobDetail", 24, kLeft, nullptr, 13},
    {u"차량번호", u"CarNo", 22, kCentre},
    {u"청구금액", u"ReqKeum", 18, kRight, u"#,0.#"},
    {u"부가세", u"VatKeum", 15, kRight, u"#,0.#"},
    {u"지급금액", u"PayKeum", 18, kRight, u"#,0.#"},
    {u"수수료", u"ReqFee", 15, kRight, u"#,0"},
    {u"협력사명", u"Baljuch", 20, kLeft, nullptr, 11},
    {u"비 고", u"SmBigo", 15, kLeft, nullptr, 10},
};

// Height of a detail line and of the totals line in the summary.
constexpr double kPrevRow = 5.5;

// ---- 거래처 현장별 출력 ----

// 180 mm between the margins of a portrait page.
const SheetColumn kJobSpotColumns[] = {
    {u"현장명", u"JobSpot", 44, kLeft, nullptr, 24},
    {u"배차일자", u"StartDay", 20, kCentre},
    {u"규 격", u"Ton", 26, kLeft, nullptr, 15},
    {u"작업시간", u"JobTime", 22, kLeft, nullptr, 12},
    {u"청구금액", u"ReqKeum", 24, kRight, u"#,0.#"},
    {u"수금액", u"SuKeum", 22, kRight, u"#,0"},
    {u"미수금", u"MisuKeum", 22, kRight, u"#,0.#"},
};

// Height of a detail line and of each subtotal or total line.
constexpr double kJobSpotRow = 6;

// ---- 일일 송금 내역서 ----

const SheetColumn kSongKeumColumns[] = {
    {u"지급일자", u"PayDay", 26, kCentre},
    {u"차량번호", u"CarNo", 34, kCentre},
    {u"은 행", u"Bank", 34},
    {u"계좌번호", u"ACCNO", 50},
    {u"이 름", u"Name", 30, kCentre},
    {u"금액", u"PayKeum", 34, kRight, u"#,0.#"},
    {u"출금계좌", nullptr, 69},
};

} // namespace

// ---- TFmPrCarPrev ----

TFmPrCarPrev::TFmPrCarPrev(RowSource &rows) {
    // The 14 columns add up to 265 mm, which is 297 minus the 22 and 10 mm side margins.
    QuickRep1.setTitle(QStringLiteral("배차 현황"));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(22, 10, 10, 10)));
    QuickRep1.setDefaultFont(gulimFont(8));
    const double width = QuickRep1.page().bodyWidth();
    const std::span<const SheetColumn> columns(kPrevColumns);
    const QList<double> xs = edgesOf(columns);

    // 25 mm holds the title at 0–10, the period and vehicle labels at 11–16, and the headings at
    // 18–25.
    Band &header = QuickRep1.pageHeader().setHeight(25);
    TitleLB = &header.addText(QRectF(0, 0, width, 10)).setName(QStringLiteral("TitleLB")).setFont(gulimFont(16, true)).setAlignment(kCentre);
    QrLbGiGan = &header.addText(QRectF(0, 11, 120, 5), QStringLiteral("기간 :")).setName(QStringLiteral("QrLbGiGan")).setFont(gulimFont(9));
    QrLbCar = &header.addText(QRectF(width - 80, 11, 80, 5), QStringLiteral("차량")).setName(QStringLiteral("QrLbCar")).setFont(gulimFont(9)).setAlignment(kRight);
    // The first heading is the date column. setDateColumn and QuickRep1BeforePrint read and change
    // it through this pointer.
    QRLabel13 = &addHeadings(header, columns, 18, 7).first()->setName(QStringLiteral("QRLabel13"));

    // Must come before the lookup below, which finds the StartDay cell by the name addRow gives
    // it.
    addRow(QuickRep1.detail().setHeight(kPrevRow), columns, kPrevRow);
    m_dateField = QuickRep1.text(u"StartDay");

    // The totals line plus room for page number and firm name: 5.5 + 2 + 5 = 12.5 mm fits within
    // 13.5.
    Band &summary = QuickRep1.summary().setHeight(kPrevRow + 8);
    summary.addText(cellRect(xs, 0, 0, kPrevRow), QStringLiteral("계")).setName(QStringLiteral("SumLabel")).setFont(gulimFont(9, true)).setAlignment(kCentre);
    // Row count in the second column, printed with "건" appended, for example "12건".
    summary.addText(cellRect(xs, 1, 0, kPrevRow))
        .setCount()
        .setName(QStringLiteral("RowCount"))
        .setFont(gulimFont(9, true))
        .onPrint([](QString &text) { text += QStringLiteral("건"); });
    // The first three sums print whole numbers although their columns show one decimal; the fee
    // sum does the reverse.
    addSum(summary, columns, u"ReqKeum", u"#,0", 0, kPrevRow, QStringLiteral("SumReqKeum"));
    addSum(summary, columns, u"VatKeum", u"#,0", 0, kPrevRow, QStringLiteral("SumVatKeum"));
    addSum(summary, columns, u"PayKeum", u"#,0", 0, kPrevRow, QStringLiteral("SumPayKeum"));
    addSum(summary, columns, u"ReqFee", u"#,0.#", 0, kPrevRow, QStringLiteral("SumReqFee"));
    summary.addHLine(kPrevRow, 0, xs.last(), Pen{0.4});
    addPageAndFirm(summary, kPrevRow + 2, width, m_firmNames);
    // Both label pairs go into m_firmNames. The footer one is dropped on the last page by the next
    // line.
    addPageAndFirm(QuickRep1.pageFooter().setHeight(7), 1, width, m_firmNames);
    // The last page carries its number and the firm's name under the totals, not twice.
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setKeepSummaryWith(1);

    // Default is the dispatch date. It needs QRLabel13 and m_dateField set, so it stays after both
    // lookups.
    setDateColumn(QStringLiteral("배차일자"), QStringLiteral("StartDay"));
    QuickRep1.setRows(&rows);
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

// Only valid after construction has set both pointers. The heading text also picks the title when
// printing starts.
void TFmPrCarPrev::setDateColumn(const QString &heading, const QString &field) {
    QRLabel13->setText(heading);
    m_dateField->setField(field);
}

// The firm labels are filled first, so the title can read the name back from the first one.
void TFmPrCarPrev::QuickRep1BeforePrint() {
    fillFirmName(m_firmNames);
    const QString firm = m_firmNames.first()->text();
    // Only the exact heading "배차일자" gives the dispatch title. Any other heading, such as "청구일자",
    // gives "<firm> 청구 현황".
    TitleLB->setText(firm + (QRLabel13->text() == u"배차일자" ? QStringLiteral(" 배차 현황") : QStringLiteral(" 청구 현황")));
}

// ---- TFmPrCarJobSpot ----

QString TFmPrCarJobSpot::SiteOf(const RowSource &rows) {
    // Reads the JobSpot value of the current row and trims it, giving the group key.
    return rows.value(rows.fieldIndex(QStringLiteral("JobSpot"))).toString().trimmed();
}

TFmPrCarJobSpot::TFmPrCarJobSpot(RowSource &rows) {
    QuickRep1.setTitle(QStringLiteral("거래처 현장별 출력"));
    // The 7 columns add up to 180 mm, which is 210 minus the 22 and 8 mm side margins.
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(22, 8, 8, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    const double width = QuickRep1.page().bodyWidth();
    const std::span<const SheetColumn> columns(kJobSpotColumns);
    const QList<double> xs = edgesOf(columns);

    Band &header = QuickRep1.pageHeader().setHeight(27);
    // Fixed title. Unlike the dispatch sheet, it is not changed when printing starts.
    header.addText(QRectF(0, 0, width, 10), QStringLiteral("배차 현장별 출력")).setName(QStringLiteral("TitleLB")).setFont(gulimFont(16, true)).setAlignment(kCentre);
    QrLbGiGan = &header.addText(QRectF(0, 12, 120, 6)).setName(QStringLiteral("QrLbGiGan")).setFont(gulimFont(10, true));
    QrLbCar = &header.addText(QRectF(width - 60, 12, 60, 6), QStringLiteral("차량")).setName(QStringLiteral("QrLbCar")).setAlignment(kRight);
    // Placed but hidden, so a caller setting its text prints nothing.
    QrLbCar->setVisible(false);
    addHeadings(header, columns, 19, 7);

    addRow(QuickRep1.detail().setHeight(kJobSpotRow), columns, kJobSpotRow);

    // Shared by the site subtotal and the grand total. The caption spans the first four columns, 0
    // to xs[4] − kInset = 112 − 0.8 mm, and the three sums take the last three columns. The prefix
    // keeps names apart, for example SubReqKeum and TotalReqKeum.
    const auto totals = [&](Band &band, const QString &caption, const QString &prefix) {
        band.addHLine(0, 0, xs.last(), Pen{0.3});
        band.addText(QRectF(0, 0, xs[4] - kInset, kJobSpotRow), caption).setName(prefix + QStringLiteral("Label")).setFont(gulimFont(9, true)).setAlignment(kCentre);
        addSum(band, columns, u"ReqKeum", u"#,0", 0, kJobSpotRow, prefix + QStringLiteral("ReqKeum")).setFont(gulimFont(9, true));
        addSum(band, columns, u"SuKeum", u"#,0", 0, kJobSpotRow, prefix + QStringLiteral("SuKeum")).setFont(gulimFont(9, true));
        addSum(band, columns, u"MisuKeum", u"#,0.#", 0, kJobSpotRow, prefix + QStringLiteral("MisuKeum")).setFont(gulimFont(9, true));
        band.addHLine(kJobSpotRow, 0, xs.last(), Pen{0.3});
    };
    // Each site's rows are followed by its subtotal, with no heading line before them.
    Group &site = QuickRep1.addGroup([](const RowSource &r) { return QVariant(SiteOf(r)); });
    // One millimetre more than a line leaves a gap before the next site's rows.
    totals(site.footer().setHeight(kJobSpotRow + 1), QStringLiteral("소  계"), QStringLiteral("Sub"));

    Band &summary = QuickRep1.summary().setHeight(kJobSpotRow + 8);
    totals(summary, QStringLiteral("계"), QStringLiteral("Total"));
    // 8 + 5 = 13 mm, within the 14 mm summary.
    addPageAndFirm(summary, kJobSpotRow + 2, width, m_firmNames);
    addPageAndFirm(QuickRep1.pageFooter().setHeight(7), 1, width, m_firmNames);
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setKeepSummaryWith(1);

    QuickRep1.setRows(&rows);
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

void TFmPrCarJobSpot::QuickRep1BeforePrint() { fillFirmName(m_firmNames); }

// ---- TFmPrCarSongKeum ----

TFmPrCarSongKeum::TFmPrCarSongKeum(RowSource &rows) {
    QuickRep1.setTitle(QStringLiteral("일일 송금 내역서"));
    // The 7 columns add up to 277 mm, which is 297 minus 10 mm on each side.
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    const double width = QuickRep1.page().bodyWidth();
    const std::span<const SheetColumn> columns(kSongKeumColumns);
    const QList<double> xs = edgesOf(columns);

    Band &header = QuickRep1.pageHeader().setHeight(36);
    header.addText(QRectF(0, 6, 150, 12), QStringLiteral("일일 송금 내역서")).setName(QStringLiteral("TitleLB")).setFont(gulimFont(18, true)).setAlignment(kCentre);
    // The approval boxes: a caption over an empty box for each signature.
    const QString approvals[] = {QStringLiteral("담당"), QStringLiteral("대리"), QStringLiteral("과장"), QStringLiteral("차장"),
                                 QStringLiteral("부장"), QStringLiteral("이사"), QStringLiteral("사장")};
    constexpr double box = 15;
    // Seven 15 mm boxes end at the right margin. With the 277 mm body they start at 172.
    const double left = width - box * std::size(approvals);
    QList<double> boxXs;
    // Eight edges bound seven boxes.
    for (int i = 0; i <= int(std::size(approvals)); ++i) boxXs << left + i * box;
    // A 5 mm caption row over a 17 mm signature row.
    header.addGrid(boxXs, {0, 5, 22});
    for (int i = 0; i < int(std::size(approvals)); ++i)
        header.addText(QRectF(boxXs[i], 0, box, 5), approvals[i]).setFont(gulimFont(8)).setAlignment(kCentre);
    addHeadings(header, columns, 27, 7);

    Band &detail = QuickRep1.detail().setHeight(6);
    // The last column has no field, so it is left out of addRow. addRow's rule then ends at that
    // column's left edge, 208 mm.
    addRow(detail, columns.first(columns.size() - 1), 6);
    // The paying account is the firm's own.
    m_firmNames << &detail.addText(cellRect(xs, int(columns.size()) - 1, 0, 6)).setName(QStringLiteral("ChulGeum")).setAlignment(kCentre);
    // Finishes the row rule over the last column, 208 to 277 mm.
    detail.addHLine(6, xs[xs.size() - 2], xs.last(), Pen{0.1});

    Band &summary = QuickRep1.summary().setHeight(14);
    summary.addText(cellRect(xs, 0, 0, 6), QStringLiteral("계")).setName(QStringLiteral("SumLabel")).setFont(gulimFont(9, true)).setAlignment(kCentre);
    addSum(summary, columns, u"PayKeum", u"#,0.#", 0, 6, QStringLiteral("SumPayKeum")).setFont(gulimFont(9, true));
    summary.addHLine(6, 0, xs.last(), Pen{0.4});
    // 8 + 5 = 13 mm, within the 14 mm summary.
    addPageAndFirm(summary, 8, width, m_firmNames);
    addPageAndFirm(QuickRep1.pageFooter().setHeight(7), 1, width, m_firmNames);
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setKeepSummaryWith(1);

    QuickRep1.setRows(&rows);
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

void TFmPrCarSongKeum::QuickRep1BeforePrint() { fillFirmName(m_firmNames); }
