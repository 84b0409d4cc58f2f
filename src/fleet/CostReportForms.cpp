/*
 * Builds the repair, fuel and other-expense cost reports from a setup table. The constructor lays
 * out a landscape A4 report whose column edges come from pixel widths: a heading band with title,
 * period, vehicle and column titles, a detail band of fields, a group footer of subtotals per
 * value of the group field, and a summary of totals. Each report has a single and a combined
 * ("part") variant, each built once as a static setup. Combined forms put the page number in the
 * header and carry no firm name. Single forms print the page number and firm name under the total
 * and in the page footer, filling the firm name when the report starts. CombinedCostsJob chains
 * the three combined forms into one job.
 */
#include "fleet/CostReportForms.h"

#include "platform/db/Formats.h"
#include "platform/report/Layout.h"
#include "platform/report/TextCuts.h"
#include "app/DM.h"

#include <vector>

using namespace qz::report;

// One printed column: its title, data field, width, alignment, an optional number mask, and an
// optional three-line wrap width.
struct CostReportForm::Column {
    const char16_t *title;
    const char16_t *field;
    // Converted to millimetres with kMmPerPx, both for edges and for row heights.
    int px;                       // width in screen pixels, as the forms were drawn
    Qt::Alignment align;
    const char16_t *mask = nullptr;
    int wrapBytes = 0;            // three lines of this many bytes; 0 one line
};

// Everything that differs between the six forms; the constructor lays out a report from this
// alone.
struct CostReportForm::Setup {
    QString title;
    std::vector<Column> columns;
    int rowPx;                    // detail band height
    int labelFirst, labelLast;    // columns under which the subtotal and total captions stand
    QString subLabel;
    std::vector<std::pair<const char16_t *, const char16_t *>> sums;   // field, mask
    QString dayField;             // the period column, the group until the selector sets one
    bool part;
};

namespace {

// There are 96 screen pixels per inch and 25.4 mm per inch, so 87 px is about 23.0 mm.
constexpr double kMmPerPx = 25.4 / 96;
// Millimetres kept between a cell's contents and the column rules, on each side.
constexpr double kInset = 0.8;
const Pen kFineRule{0.15};
// Height in millimetres of each subtotal and total row.
constexpr double kTotalRow = 6.5;


// Returns running edges from 0: n columns give n+1 edges. For example, widths of 70 and 91 px give
// 0, 18.52 and 42.6 mm.
QList<double> edgesOf(const std::vector<CostReportForm::Column> &columns) {
    QList<double> xs{0};
    for (const auto &c : columns) xs << xs.last() + c.px * kMmPerPx;
    return xs;
}

// Returns the position of the column whose field equals `field`, or -1 when none does.
int indexOf(const std::vector<CostReportForm::Column> &columns, QStringView field) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (field == QStringView(columns[i].field)) return int(i);
    return -1;
}

QRectF cell(const QList<double> &xs, int first, int last, double top, double height) {
    // A box spanning columns first to last, inset from both edges. For columns 0 to 1 with edges 0
    // and 42.6, x is 0.8 and the width is 41.0.
    return QRectF(xs[first] + kInset, top, xs[last + 1] - xs[first] - 2 * kInset, height);
}

// Heavy rules at both edges, thin ones between the columns, none inside the columns from
// `openFirst` to `openLast` (a caption that stands across them).
void addColumnRules(Band &band, const QList<double> &xs, double top, double height, int openFirst = -1, int openLast = -1) {
    for (int i = 0; i < xs.size(); ++i) {
        // Edges strictly inside the open span are skipped. For a span of 0 to 2, edges 1 and 2 are
        // left out so the caption box is unbroken. For the repair form's span of 1 to 1, and for
        // the defaults -1 and -1, nothing is skipped.
        if (i > openFirst && i <= openLast) continue;
        // The outer two edges are heavy and every inner edge is fine.
        band.addVLine(xs[i], top, top + height, i == 0 || i == xs.size() - 1 ? kHeavy : kFineRule);
    }
}

const CostReportForm::Setup &repairSetup(bool part) {
    // Each variant is built once on first use and returned by reference.
    static const auto make = [](bool p) {
        CostReportForm::Setup s;
        s.title = QStringLiteral("차량 정비 현황");
        // The combined variant changes the second column's title and the widths of three columns.
        // Fix and BiGo wrap to three lines of 52 and 18 bytes.
        s.columns = {
            {u"차 량 번 호", u"CarNo", 87, kLeft},
            {p ? u"차         명" : u"차         종", u"CarName", p ? 114 : 101, kLeft},
            {u"입고일", u"IbGoDay", 64, kCentre},
            {u"출고일", u"ChulGoDay", 64, kCentre},
            {u"마일리지", u"Mile", 56, kRight, u"#,0"},
            {u"수리 내용", u"Fix", 316, kLeft, nullptr, 52},
            {u"수리 업체", u"FixCompany", p ? 110 : 107, kLeft},
            {u"수 리 비", u"FixMoney", p ? 80 : 91, kRight, u"#,0"},
            {u"비      고", u"BiGo", 113, kLeft, nullptr, 18},
        };
        s.rowPx = 44;
        // Subtotal and total captions stand in the second column alone.
        s.labelFirst = s.labelLast = 1;
        s.subLabel = QStringLiteral("소           계");
        s.sums = {{u"FixMoney", u"#,0"}};
        // Rows are grouped on IbGoDay, so each in-date gets its own subtotal.
        s.dayField = QStringLiteral("IbGoDay");
        s.part = p;
        return s;
    };
    static const CostReportForm::Setup single = make(false), combined = make(true);
    return part ? combined : single;
}

const CostReportForm::Setup &fuelSetup(bool part) {
    static const auto make = [](bool p) {
        CostReportForm::Setup s;
        // The fuel window, the selector and the sheet say "연료": the single and the combined form say it too.
        s.title = QStringLiteral("차량 연료 사용 현황");
        s.columns = {
            {u"일  자", u"WorkDay", 70, kCentre},
            {u"차 량 번 호", u"CarNo", 91, kLeft},
            {u"차    명", u"CarName", 125, kLeft},
            {u"연 료 명", u"CarOil", 76, kCentre},
            {u"연료 단가", u"OilDanGa", 62, kRight, u"#,0.#"},
            {u"주유 금액", u"OilMoney", 103, kRight, u"#,0"},
            {u"주유량", u"OilLiter", 102, kRight, u"#,0.#"},
            {u"주유소 명", u"OilCompany", 126, kCentre},
            {u"마일리지", u"CarMile", 126, kCentre, u"#,"},
        };
        s.rowPx = 23;
        s.labelFirst = 0;
        // Captions span the first three columns, whose two inner rules addColumnRules leaves out
        // on total rows.
        s.labelLast = 2;
        s.subLabel = QStringLiteral("소                   계");
        // Both the amount and the litres are summed, per group and overall.
        s.sums = {{u"OilMoney", u"#,0"}, {u"OilLiter", u"#,0.#"}};
        s.dayField = QStringLiteral("WorkDay");
        s.part = p;
        return s;
    };
    static const CostReportForm::Setup single = make(false), combined = make(true);
    return part ? combined : single;
}

const CostReportForm::Setup &expenseSetup(bool part) {
    static const auto make = [](bool p) {
        CostReportForm::Setup s;
        // Between the two variants, only the title, the Fee width and the last-but-one title
        // differ.
        s.title = p ? QStringLiteral("기타 경비 사용 현황") : QStringLiteral("차량 기타경비 현황");
        s.columns = {
            {u"일  자", u"WorkDay", 70, kCentre},
            {u"차 량 번 호", u"CarNo", 91, kLeft},
            {u"차    명", u"CarName", 125, kLeft},
            {u"경비 항목", u"FeeList", 115, kLeft},
            {u"경비 금액", u"Fee", p ? 123 : 130, kRight, u"#,0"},
            {p ? u"세부사항" : u"세 부 사 항", u"FeeContent", 173, kLeft},
            {u"비  고", u"FeeMemo", 201, kLeft},
        };
        s.rowPx = 23;
        s.labelFirst = 0;
        s.labelLast = 2;
        s.subLabel = QStringLiteral("소                   계");
        s.sums = {{u"Fee", u"#,0"}};
        s.dayField = QStringLiteral("WorkDay");
        s.part = p;
        return s;
    };
    static const CostReportForm::Setup single = make(false), combined = make(true);
    return part ? combined : single;
}

} // namespace

// Passes three as the line count, so the wrapped detail columns print at most three lines of
// `width` bytes.
QString WrapThreeLines(const QString &text, int width) { return wrapBytes(text, width, 3); }

CostReportForm::CostReportForm(RowSource &rows, const Setup &setup) : m_part(setup.part) {
    const QList<double> xs = edgesOf(setup.columns);
    const double width = xs.last();
    // The band centred on the landscape page.
    const double side = std::max(5.0, (297 - width) / 2);
    QuickRep1.setTitle(setup.title);
    QuickRep1.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(side, 10, side, 10)));
    QuickRep1.setDefaultFont(gulimFont(9));

    // The heading block: title, period and vehicles, the column titles between heavy rules.
    Band &header = QuickRep1.pageHeader().setHeight(29);
    header.addText(QRectF(0, 0, width, 10), setup.title).setName(QStringLiteral("TitleLB")).setFont(gulimFont(20, true)).setAlignment(kCentre);
    // Only the combined forms number their pages in the header.
    if (m_part)
        header.addPageNumber(QRectF(width - 40, 0, 40, 5), QStringLiteral("- %1 -")).setName(QStringLiteral("PageNo")).setFont(gulimFont(9)).setAlignment(kRight);
    // Period on the left half and vehicles on the right half; both stay empty until SetLabels
    // fills them.
    QrLbGiGan = &header.addText(QRectF(0, 13, width / 2, 6)).setName(QStringLiteral("QrLbGiGan")).setFont(gulimFont(10));
    QrLbCar = &header.addText(QRectF(width / 2, 13, width / 2, 6)).setName(QStringLiteral("QrLbCar")).setFont(gulimFont(10)).setAlignment(kRight);
    // The column titles fill the header from 21 to 29 mm, its full height.
    constexpr double titlesTop = 21, titlesHeight = 8;
    header.addHLine(titlesTop, 0, width, kHeavy);
    header.addHLine(titlesTop + titlesHeight, 0, width, kHeavy);
    addColumnRules(header, xs, titlesTop, titlesHeight);
    for (int i = 0; i < int(setup.columns.size()); ++i) {
        const Column &c = setup.columns[size_t(i)];
        const QRectF box = cell(xs, i, i, titlesTop, titlesHeight);
        // The litre title box splits into 55% title, right-aligned, and 45% unit, left-aligned, so
        // the two meet near the middle.
        if (QStringView(c.field) == u"OilLiter") {
            // "주유량" and a larger "(ℓ)" beside it.
            header.addText(QRectF(box.left(), box.top(), box.width() * 0.55, box.height()), QString::fromUtf16(c.title))
                .setName(QStringLiteral("Title_OilLiter")).setFont(gulimFont(9, true)).setAlignment(kRight);
            header.addText(QRectF(box.left() + box.width() * 0.55, box.top(), box.width() * 0.45, box.height()), QStringLiteral("(ℓ)"))
                .setFont(gulimFont(12, true)).setAlignment(kLeft);
            continue;
        }
        header.addText(box, QString::fromUtf16(c.title)).setName(QStringLiteral("Title_") + QString::fromUtf16(c.field))
            .setFont(gulimFont(9, true)).setAlignment(kCentre);
    }

    // One row: the fields, the column rules and a thin rule under it.
    const double rowHeight = setup.rowPx * kMmPerPx;
    Band &detail = QuickRep1.detail().setHeight(rowHeight);
    for (int i = 0; i < int(setup.columns.size()); ++i) {
        const Column &c = setup.columns[size_t(i)];
        const QString field = QString::fromUtf16(c.field);
        Text &t = detail.addField(cell(xs, i, i, 0, rowHeight), field, c.mask ? QString::fromUtf16(c.mask) : QString())
                      .setName(field)
                      .setAlignment(c.align);
        // Wrapped columns print smaller and top-aligned, and are rewritten into three lines as
        // they print. Every other field shrinks to fit its cell.
        if (c.wrapBytes > 0) {
            t.setFont(gulimFont(8)).setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const int w = c.wrapBytes;
            t.onPrint([w](QString &text) { text = WrapThreeLines(text, w); });
        } else {
            t.setShrinkToFit(true);
        }
        // A repair not out of the shop yet keeps "-  -" as its out-date: it prints empty.
        if (field == u"ChulGoDay") t.onPrint([](QString &text) { if (qz::db::isEmptyDateText(text)) text.clear(); });
    }
    addColumnRules(detail, xs, 0, rowHeight);
    detail.addHLine(rowHeight, 0, width, kFineRule);

    // Subtotal and total lines.
    const auto totals = [&](Band &band, const QString &caption, const QString &prefix) {
        // Inner rules of the caption span are left out, so the caption reads across them.
        addColumnRules(band, xs, 0, kTotalRow, setup.labelFirst, setup.labelLast);
        band.addText(cell(xs, setup.labelFirst, setup.labelLast, 0, kTotalRow), caption)
            .setName(prefix + QStringLiteral("Label")).setFont(gulimFont(9, true)).setAlignment(kCentre);
        for (const auto &[f, mask] : setup.sums) {
            const QString field = QString::fromUtf16(f);
            // Each sum stands under its own column, found by field name.
            const int at = indexOf(setup.columns, f);
            band.addSum(cell(xs, at, at, 0, kTotalRow), field, QString::fromUtf16(mask))
                .setName(prefix + field).setFont(gulimFont(9, true)).setAlignment(kRight).setShrinkToFit(true);
        }
        // A heavy rule closes every subtotal and total row.
        band.addHLine(kTotalRow, 0, width, kHeavy);
    };
    m_groupField = setup.dayField;
    // The group key is read through m_groupField for each row, so it follows that member's value
    // when the report runs.
    QRGroup1 = &QuickRep1.addGroup([this](const RowSource &r) { return r.value(r.fieldIndex(m_groupField)); });
    totals(QRGroup1->footer().setHeight(kTotalRow), setup.subLabel, QStringLiteral("Sub"));

    // Single forms need 8 mm more under the total for the page number and the firm name.
    Band &summary = QuickRep1.summary().setHeight(m_part ? kTotalRow : kTotalRow + 8);
    totals(summary, QStringLiteral("계"), QStringLiteral("Sum"));
    if (!m_part) {
        // The last page carries the page number and the firm's name under the total, the
        // others at their foot.
        const auto pageAndFirm = [&](Band &band, double top, const QString &firmLabel) {
            band.addPageNumber(QRectF(0, top, width, 5), QStringLiteral("- %1 -")).setName(QStringLiteral("PageNo")).setFont(gulimFont(9)).setAlignment(kCentre);
            m_firmNames << &band.addText(QRectF(width - 90, top, 90, 5)).setName(firmLabel).setFont(gulimFont(9)).setAlignment(kRight);
        };
        pageAndFirm(summary, kTotalRow + 2, QStringLiteral("QrLbUser"));
        pageAndFirm(QuickRep1.pageFooter().setHeight(7), 1, QStringLiteral("QrLbUser2"));
        // The last page has both in the summary, so the page footer is left off there and they
        // print only once.
        QuickRep1.setPageFooterOnLastPage(false);
    }
    QuickRep1.setKeepSummaryWith(1);
    QuickRep1.setPrintIfEmpty(true);
    QuickRep1.setStartOnNewPage(true);
    QuickRep1.setRows(&rows);
    // The firm name is filled at each start, not when the form is built.
    QuickRep1.onStart([this](Report &) { QuickRep1BeforePrint(); });
}

void CostReportForm::SetLabels(const QString &period, const QString &car) {
    QrLbGiGan->setText(period);
    QrLbCar->setText(car);
}

void CostReportForm::QuickRep1BeforePrint() {
    // Combined forms collect no firm labels, so nothing is filled for them.
    if (m_firmNames.isEmpty()) return;
    const QString firm = DM->FirmName();
    for (Text *t : m_firmNames) t->setText(firm);
}

TFmPrCarFix::TFmPrCarFix(RowSource &rows) : CostReportForm(rows, repairSetup(false)) {}
TFmPrCarOil::TFmPrCarOil(RowSource &rows) : CostReportForm(rows, fuelSetup(false)) {}
TFmPrCarFee::TFmPrCarFee(RowSource &rows) : CostReportForm(rows, expenseSetup(false)) {}
TFmPrCarFix_Tot::TFmPrCarFix_Tot(RowSource &rows) : CostReportForm(rows, repairSetup(true)) {}
TFmPrCarOil_Tot::TFmPrCarOil_Tot(RowSource &rows) : CostReportForm(rows, fuelSetup(true)) {}
TFmPrCarFee_Tot::TFmPrCarFee_Tot(RowSource &rows) : CostReportForm(rows, expenseSetup(true)) {}

Job CombinedCostsJob(TFmPrCarFix_Tot &fix, TFmPrCarOil_Tot &oil, TFmPrCarFee_Tot &fee) {
    // Repair, fuel and expense print in that order, with the job taking the repair report's title.
    return Job({&fix.QuickRep1, &oil.QuickRep1, &fee.QuickRep1}, fix.QuickRep1.title());
}
