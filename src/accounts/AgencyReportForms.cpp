/*
 * Builds one of three A4 landscape reports of agency sales and collections, chosen by
 * AgencyReportKind. A static column table for each kind drives the layout. columnsOf picks the
 * table, ruled feeds it to the ruled header, and the header returns column boundaries (xs) that
 * then place every detail field, subtotal and total cell. So a table's order and widths decide the
 * whole page. The constructor adds the header labels, one detail field per column, a group footer
 * with subtotals, and a summary with totals, the outstanding amount, a note and the firm name. The
 * firm name is filled in through m_firmNames each time the report starts.
 */
#include "accounts/AgencyReportForms.h"

#include "registers/RuledList.h"

#include <span>

using namespace qz::report;

namespace {

// One printed column: header title, row field, width, alignment of the detail field, and whether
// it is an amount printed with the kWon mask and shrunk to fit.
struct AgencyColumn {
    const char16_t *title;
    const char16_t *field;
    double width;   // mm; 277 between the margins of a landscape page
    Qt::Alignment align = kCentre;
    bool money = false;
};

// kInset is the space in mm left clear on each side of a cell. kRow is the height in mm of a
// detail row and of each totals line.
constexpr double kInset = 1;
constexpr double kRow = 6;
const QString kWon = QStringLiteral("#,0");

// The widths add up to the 277 mm body: 48+24+18+14+18+32+32+32+59.
const AgencyColumn kByWorkDay[] = {
    {u"여 행 사 명", u"CARNO", 48, kLeft},
    {u"처 리 일 자", u"WORKDAY", 24},
    {u"구 분", u"GUBUN", 18},
    {u"마 감", u"CLOSEYN", 14},
    {u"해당월", u"BALMONTH", 18},
    {u"매 출 액", u"MAEKEUM", 32, kRight, true},
    {u"수 금 액", u"SUKEUM", 32, kRight, true},
    {u"미 수 금 액", u"MISUKEUM", 32, kRight, true},
    {u"비 고", u"BIGO", 59, kLeft},
};

// The query gives no month and no mileage: the form prints only what it returns.
const AgencyColumn kTotals[] = {
    {u"여 행 사 명", u"CARNO", 97, kLeft},
    {u"매 출 금 액", u"MAEKEUM", 60, kRight, true},
    {u"수 금 액", u"SUKEUM", 60, kRight, true},
    {u"미 수 금 액", u"MISUKEUM", 60, kRight, true},
};

// Adds the RUN_ID column, so the three amounts narrow to 39 mm each to keep the total at 277
// (48+38+24+18+14+18+3×39).
const AgencyColumn kByMonth[] = {
    {u"여 행 사 명", u"CARNO", 48, kLeft},
    {u"일 련 번 호", u"RUN_ID", 38},
    {u"처 리 일 자", u"WORKDAY", 24},
    {u"구 분", u"GUBUN", 18},
    {u"마 감", u"CLOSEYN", 14},
    {u"해당월", u"BALMONTH", 18},
    {u"매 출 액", u"MAEKEUM", 39, kRight, true},
    {u"수 금 액", u"SUKEUM", 39, kRight, true},
    {u"미 수 금 액", u"MISUKEUM", 39, kRight, true},
};

// A kind outside the three cases falls through to the work-day columns.
std::span<const AgencyColumn> columnsOf(AgencyReportKind kind) {
    switch (kind) {
    case AgencyReportKind::ByWorkDay: return kByWorkDay;
    case AgencyReportKind::Totals: return kTotals;
    case AgencyReportKind::ByMonth: return kByMonth;
    }
    return kByWorkDay;
}

// What the columns that no window of the program writes mean on the report.
QString noteOf(AgencyReportKind kind) {
    // The sentence on stored columns is shared by the work-day and month notes; the totals note
    // has its own text.
    const QString stored = QStringLiteral("※ 매출액, 구분, 마감, 해당월, 미수금액은 수금 장부의 자료에 적힌 값입니다"
                                          "(이 프로그램에서는 입력하지 않으며, 비어 있는 금액은 0으로 봅니다). "
                                          "해당월이 비어 있는 자료는 처리일자의 월로 셉니다.");
    switch (kind) {
    case AgencyReportKind::ByWorkDay:
        return stored + QStringLiteral("\n※ 계의 미수금액 = 마지막 달 말일까지 처리된 매출액 합계 - 수금액 합계.");
    case AgencyReportKind::Totals:
        return QStringLiteral("※ 미수금액 = 전체 기간의 매출액 합계 - 수금액 합계. 매출액은 수금 장부의 자료에 적힌 값입니다"
                              "(이 프로그램에서는 입력하지 않으며, 비어 있으면 0으로 봅니다).");
    case AgencyReportKind::ByMonth:
        return stored + QStringLiteral("\n※ 당월 잔액 = 그 달의 매출액 - 수금액. 계의 미수금액 = 마지막 달까지의 매출액 합계 - "
                                       "수금액 합계 (개별 여행사만; 전체는 \"-\").");
    }
    return {};
}

// Only title, field and width go to the ruled header; alignment and the money flag are used by the
// detail band.
QList<RuledColumn> ruled(std::span<const AgencyColumn> columns) {
    QList<RuledColumn> out;
    for (const AgencyColumn &c : columns) out.append({c.title, c.field, c.width});
    return out;
}

// Linear search that returns -1 when the field is absent. Every table holds MAEKEUM, SUKEUM and
// MISUKEUM, which are the only fields looked up here.
int indexOf(std::span<const AgencyColumn> columns, QStringView field) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (field == QStringView(columns[i].field)) return int(i);
    return -1;
}

// xs[column] and xs[column + 1] are the column's left and right boundaries. The box is inset
// kInset on each side, so boundaries 0 and 48 give a box from 1 to 47 mm, kRow high.
QRectF cell(const QList<double> &xs, int column, double top) {
    return QRectF(xs[column] + kInset, top, xs[column + 1] - xs[column] - 2 * kInset, kRow);
}

QRectF cellOf(const QList<double> &xs, std::span<const AgencyColumn> columns, QStringView field, double top = 0) {
    return cell(xs, indexOf(columns, field), top);
}

// Right-aligned and shrunk to fit, so a long sum stays inside its column.
Text &amount(Text &t) { return t.setAlignment(kRight).setShrinkToFit(true); }

// A line of totals: the caption in the first column, the sums of the named amounts.
void addTotalsLine(Band &band, const QList<double> &xs, std::span<const AgencyColumn> columns, const QString &caption,
                   const QStringList &sums, const QString &prefix) {
    // Each sum is named prefix plus field, for example "SubMAEKEUM" or "TotalSUKEUM". The two
    // lines frame the first kRow of the band.
    band.addText(cell(xs, 0, 0), caption).setName(prefix + QStringLiteral("Caption")).setAlignment(Qt::AlignCenter);
    for (const QString &f : sums) amount(band.addSum(cellOf(xs, columns, f), f, kWon).setName(prefix + f));
    band.addHLine(0, 0, xs.last(), Pen{0.3});
    band.addHLine(kRow, 0, xs.last(), Pen{0.3});
}

} // namespace

QString TFmPrCarAccReport::ClassName(AgencyReportKind kind) {
    switch (kind) {
    case AgencyReportKind::ByWorkDay: return QStringLiteral("TFmPrCarAccList");
    case AgencyReportKind::Totals: return QStringLiteral("TFmPrCarAcc");
    case AgencyReportKind::ByMonth: return QStringLiteral("TFmPrCarAccJanek");
    }
    return {};
}

QString TFmPrCarAccReport::Title(AgencyReportKind kind) {
    switch (kind) {
    case AgencyReportKind::ByWorkDay: return QStringLiteral("여행사별 매출 및 수금 현황");
    case AgencyReportKind::Totals: return QStringLiteral("여행사별 총매출 및 총수금 현황");
    case AgencyReportKind::ByMonth: return QStringLiteral("여행사별 월별 수금/잔액/미수 현황");
    }
    return {};
}

TFmPrCarAccReport::TFmPrCarAccReport(AgencyReportKind kind, RowSource &rows, const QString &periodLabel,
                                     const QString &agencyLabel, const QString &outstanding) {
    const std::span<const AgencyColumn> columns = columnsOf(kind);
    QuickRep1.setTitle(Title(kind));
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));
    // For A4 landscape (297 mm) with 10 mm margins this is 277, the width the column tables add up
    // to.
    const double width = QuickRep1.page().bodyWidth();

    // xs comes from here and positions every later cell, so the detail and totals cells line up
    // with the ruled header.
    const QList<double> xs = AddRuledListHeader(QuickRep1, Title(kind), 18, ruled(columns), 24, 7);
    Band &header = QuickRep1.pageHeader();
    // Period on the left and agency right-aligned in the last 120 mm, both at 17 mm in the page
    // header.
    QrLbGiGan = &header.addText(QRectF(0, 17, 120, 5), periodLabel).setName(QStringLiteral("QrLbGiGan")).setFont(gulimFont(10));
    QrLbCar = &header.addText(QRectF(width - 120, 17, 120, 5), agencyLabel).setName(QStringLiteral("QrLbCar"))
                   .setFont(gulimFont(10)).setAlignment(kRight);

    Band &detail = QuickRep1.detail().setHeight(kRow);
    for (int i = 0; i < int(columns.size()); ++i) {
        const AgencyColumn &c = columns[size_t(i)];
        const QString field = QString::fromUtf16(c.field);
        // The field name is also the Text's name. Amounts get the thousands mask and the column's
        // alignment.
        Text &t = detail.addField(cell(xs, i, 0), field, c.money ? kWon : QString()).setName(field).setAlignment(c.align);
        if (c.money) t.setShrinkToFit(true);
    }
    detail.addHLine(kRow, 0, xs.last(), Pen{0.1});

    // For the totals kind, MISUKEUM is summed like the other amounts. For the other kinds, only
    // sales and collections are summed, and the MISUKEUM cell shows a plain field instead.
    const bool perRow = kind != AgencyReportKind::Totals;
    // Rows are read in agency order (and month order within an agency), so a group is
    // one agency, or one agency's month.
    Group &group = kind == AgencyReportKind::ByMonth
                       ? QuickRep1.addGroup([](const RowSource &r) {
                             // Joins agency and month with the 0x1F control character, so that
                             // agency "AB" with month "C" and agency "A" with month "BC" give
                             // different keys.
                             return QVariant(r.value(r.fieldIndex(QStringLiteral("CARNO"))).toString() + QChar(0x1F)
                                             + r.value(r.fieldIndex(QStringLiteral("BALMONTH"))).toString());
                         })
                       : QuickRep1.addGroup(QStringLiteral("CARNO"));
    // The month layout's footer holds two kRow lines: the subtotals, then the month's balance.
    Band &footer = group.footer().setHeight(kind == AgencyReportKind::ByMonth ? 2 * kRow : kRow);
    addTotalsLine(footer, xs, columns, QStringLiteral("소           계"),
                  perRow ? QStringList{QStringLiteral("MAEKEUM"), QStringLiteral("SUKEUM")}
                         : QStringList{QStringLiteral("MAEKEUM"), QStringLiteral("SUKEUM"), QStringLiteral("MISUKEUM")},
                  QStringLiteral("Sub"));
    // The group's last row's own outstanding amount, as the ledger holds it.
    if (perRow)
        amount(footer.addField(cellOf(xs, columns, u"MISUKEUM"), QStringLiteral("MISUKEUM"), kWon).setName(QStringLiteral("SubMISUKEUM")));
    if (kind == AgencyReportKind::ByMonth) {
        footer.addText(cellOf(xs, columns, u"SUKEUM", kRow), QStringLiteral("당월 잔액")).setName(QStringLiteral("SubJanekCaption"))
            .setAlignment(Qt::AlignCenter);
        amount(footer.addText(cellOf(xs, columns, u"MISUKEUM", kRow)).setName(QStringLiteral("SubJanek")))
            .beforePrint([](Text &t, BandContext &ctx) {
                // The balance is recomputed from the group's sums at print time. Sales of 500,000
                // and collections of 320,000 print "180,000".
                t.setText(formatMask(ctx.sum(QStringLiteral("MAEKEUM")).toInt() - ctx.sum(QStringLiteral("SUKEUM")).toInt(), kWon));
            });
        footer.addHLine(2 * kRow, 0, xs.last(), Pen{0.3});
    }

    // One totals row, the 12 mm note starting 1 mm below it, then the page number and firm name at
    // kRow + 14, 5 mm high.
    Band &summary = QuickRep1.summary().setHeight(kRow + 14 + 7);
    addTotalsLine(summary, xs, columns, QStringLiteral("계"),
                  perRow ? QStringList{QStringLiteral("MAEKEUM"), QStringLiteral("SUKEUM")}
                         : QStringList{QStringLiteral("MAEKEUM"), QStringLiteral("SUKEUM"), QStringLiteral("MISUKEUM")},
                  QStringLiteral("Total"));
    // The caller's outstanding amount is printed as given; an empty one prints "-".
    if (perRow)
        QrLbMisu = &amount(summary.addText(cellOf(xs, columns, u"MISUKEUM"), outstanding.isEmpty() ? QStringLiteral("-") : outstanding)
                               .setName(QStringLiteral("QrLbMisu")));
    QrLbNote = &summary.addText(QRectF(0, kRow + 1, width, 12), noteOf(kind)).setName(QStringLiteral("QrLbNote"))
                    .setFont(gulimFont(8)).setWordWrap(true).setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary.addPageNumber(QRectF(0, kRow + 14, width, 5)).setName(QStringLiteral("QrPageNo2")).setAlignment(Qt::AlignCenter);
    // Collected here and filled by QuickRep1BeforePrint, because the firm name is only known when
    // the report starts.
    m_firmNames << &summary.addText(QRectF(width - 80, kRow + 14, 80, 5)).setName(QStringLiteral("QrLbUser2")).setAlignment(kRight);

    m_firmNames << &AddRuledListFooter(QuickRep1, 7);
    // On the last page the summary carries its own page number and firm name, so the page footer
    // is left off there.
    QuickRep1.setPageFooterOnLastPage(false);
    QuickRep1.setKeepSummaryWith(1);
    QuickRep1.setRows(&rows);
    // Runs each time the report starts, so every run sets the firm name again.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
    // The month's balance is worked out from the group's sums each time: the preview may lay a
    // far page out again from a mark on the way.
    QuickRep1.keepBetweenPages();
}

// Writes the firm text from StartRuledList into the summary label and the page footer label alike.
void TFmPrCarAccReport::QuickRep1BeforePrint() {
    const QString firm = StartRuledList();
    for (Text *t : m_firmNames) t->setText(firm);
}
