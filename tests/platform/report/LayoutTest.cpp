/*
 * Tests of the report layout engine: each test builds a form out of bands, texts, fields, sums,
 * grids, pictures and hooks over TableRows or QueryRows, lays it out with layout() into a Document
 * of Pages, and checks the placed bands and items, mostly as millimetre positions, counts of
 * detail and fill rows, formatted sums and page numbers. Statement and RuledRows build forms whose
 * geometry several tests rely on. bandOf and bandsOf pick placed bands of one kind out of a page.
 * The fixture installs the Korean font substitutes once for the suite, so faces such as 굴림 resolve
 * to an installed family.
 */
#include "platform/db/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/ui/Fonts.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace qz::report;

namespace {

// Lengths of forms drawn at 96 dpi.
constexpr double px(double v) { return v * 25.4 / 96; }
// Tolerance for millimetre positions that come out of floating-point sums of band heights.
constexpr double kEps = 1e-6;

// Returns the first band of the kind in placement order, or nullptr; the tests read nullptr as
// "this band is not on the page".
const PlacedBand *bandOf(const Page &page, BandKind kind) {
    for (const PlacedBand &b : page.bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

// Every band of the kind in placement order; the pointers stay valid only while the page lives.
std::vector<const PlacedBand *> bandsOf(const Page &page, BandKind kind) {
    std::vector<const PlacedBand *> out;
    for (const PlacedBand &b : page.bands)
        if (b.kind == kind) out.push_back(&b);
    return out;
}

// SetUpTestSuite runs once, before the first test of the suite.
class ReportLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }
};

// The transaction statement's geometry: title 304 px on the first page, a 1 px column header,
// 27 px rows, a 50 px summary and a 24 px page footer on every page but the last; a source of
// at most 23 rows is filled to 23.
struct Statement {
    Report report;
    // Columns StartDay, JobSpot and ReqKeum; the constructor appends count rows.
    TableRows rows{{QStringLiteral("StartDay"), QStringLiteral("JobSpot"), QStringLiteral("ReqKeum")}};
    // Owned by the detail band; the detail hook rewrites its text for each row, so it has no data
    // field of its own.
    Text *date = nullptr;

    // keepWith is how many of the last rows go with the summary onto its page: with 24 rows and
    // keep 1, the cases below expect 23 rows on page 1 and 1 row beside the totals on page 2.
    Statement(int count, int keepWith) {
        report.setTitle(QStringLiteral("기간별 거래명세서"));
        // Margins are left, top, right, bottom in mm; the tests rely on the 23 mm top and the 10
        // mm bottom.
        report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(6, 23, 6, 10)));
        const double width = report.page().bodyWidth();
        Band &title = report.titleBand().setHeight(px(304));
        title.addText(QRectF(0, 0, width, 12), QStringLiteral("거  래  명  세  서"))
            .setFont(reportFont(QStringLiteral("굴림"), 22, true))
            .setAlignment(Qt::AlignCenter);
        // A 1 px band that holds a single horizontal rule across the body.
        report.columnHeader().setHeight(px(1)).addHLine(0, 0, width);

        Band &detail = report.detail().setHeight(px(27));
        date = &detail.addText(QRectF(0, 0, px(37), px(27))).setName(QStringLiteral("QrlbDate"));
        // The site name is cut to 14 bytes before printing; the hooks test shows how much of a
        // Korean text that leaves.
        detail.addField(QRectF(px(37), 0, px(90), px(27)), QStringLiteral("JobSpot")).setName(QStringLiteral("JobSpot")).setCutBytes(14);
        detail.addField(QRectF(px(127), 0, px(81), px(27)), QStringLiteral("ReqKeum"), QStringLiteral("#,0"))
            .setName(QStringLiteral("QrLbMoney"))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Column edges at 0, 37, 127 and 208 px and row edges at 0 and 27 px rule the three cells
        // of each row.
        detail.addGrid({0, px(37), px(127), px(208)}, {0, px(27)});
        // For a real row "2024-03-05" gives mid(5,2) "03" and mid(8,2) "05", so the date prints
        // "03/05"; a fill row gets an empty date.
        detail.beforePrint([this](BandContext &ctx) {
            const QString day = ctx.value(QStringLiteral("StartDay")).toString();
            date->setText(ctx.isFill() ? QString() : day.mid(5, 2) + u'/' + day.mid(8, 2));
        });

        Band &summary = report.summary().setHeight(px(50));
        summary.addText(QRectF(0, 0, px(127), px(27)), QStringLiteral("합           계")).setName(QStringLiteral("HapLabel"));
        summary.addSum(QRectF(px(127), 0, px(81), px(27)), QStringLiteral("ReqKeum"), QStringLiteral("#,0"))
            .setName(QStringLiteral("QrLBHapMoney"));
        // The summary carries its own page number, because the footer is switched off on the last
        // page.
        summary.addPageNumber(QRectF(0, px(30), width, px(18)), QStringLiteral("- %1 -")).setName(QStringLiteral("pageNo"));

        report.pageFooter().setHeight(px(24)).addPageNumber(QRectF(0, 0, width, px(24)), QStringLiteral("- %1 -")).setName(QStringLiteral("pageNo"));
        report.setPageFooterOnLastPage(false);
        report.setKeepSummaryWith(keepWith);
        // Runs when layout starts, so it sees the rows appended below: up to 23 rows ask for 23 in
        // all, e.g. 5 rows get 18 fill rows; 24 or more ask for no fill.
        report.onStart([this](Report &r) { r.setMinimumRows(rows.count() <= 23 ? 23 : 0); });

        // Days cycle 01 to 28, zero-padded to two digits; amounts are 1000, 2000, ... so totals
        // are easy to recompute.
        for (int i = 0; i < count; ++i)
            rows.append({QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                          QStringLiteral("현장%1").arg(i + 1), qint64(1000 * (i + 1))});
        // The report reads the rows through a pointer; both live as members of this struct.
        report.setRows(&rows);
    }
};

TEST_F(ReportLayout, StatementFillsTo23RowsAndKeepsItsTotalsOnTheRightPage) {
    // Page 1 rows start at 23 + 80.43 + 0.26 = 103.70 mm and end before the footer at 287 − 6.35 =
    // 280.65 mm, so 24 rows of 7.14 mm fit. 23 rows end at 268.0 and the 13.23 mm summary fits,
    // since the last page has no footer; 24 rows end at 275.2 and the summary would reach 288.4,
    // so it goes to page 2. Later pages start at 23.26 mm and hold 36 rows, hence {24, 36, 0} for
    // 60 rows.
    const struct {
        int rows;
        int keepWith;
        std::vector<int> detailsPerPage;
        std::vector<int> fillsPerPage;
    } cases[] = {
        {0, 0, {23}, {23}},
        {1, 0, {23}, {22}},
        {5, 0, {23}, {18}},
        {23, 0, {23}, {0}},           // up to 23 rows: one page with its totals
        {24, 0, {24, 0}, {0, 0}},     // the totals alone on page 2
        {24, 1, {23, 1}, {0, 0}},     // the last row goes with them
        {47, 1, {24, 23}, {0, 0}},
        {60, 0, {24, 36, 0}, {0, 0, 0}},
        {60, 2, {24, 34, 2}, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, keep " << c.keepWith);
        Statement form(c.rows, c.keepWith);
        const Document doc = layout(form.report);
        // One expected entry per page, so the vector length is the page count.
        ASSERT_EQ(doc.pageCount(), int(c.detailsPerPage.size()));
        EXPECT_EQ(doc.title, QStringLiteral("기간별 거래명세서"));
        qint64 total = 0;
        // Expected total is 1000 × n(n+1)/2, e.g. 1,830,000 for 60 rows; with no rows it is 0.
        for (int i = 0; i < c.rows; ++i) total += 1000 * (i + 1);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const Page &page = doc.pages[size_t(p)];
            const bool last = p + 1 == doc.pageCount();
            EXPECT_EQ(page.detailCount(), c.detailsPerPage[size_t(p)]) << "page " << p + 1;
            // detailCount(true) counts only the fill rows; detailCount() counts real and fill rows
            // together.
            EXPECT_EQ(page.detailCount(true), c.fillsPerPage[size_t(p)]) << "page " << p + 1;
            EXPECT_EQ(bandOf(page, BandKind::Title) != nullptr, p == 0);
            EXPECT_EQ(bandOf(page, BandKind::PageFooter) != nullptr, !last) << "page " << p + 1;
            EXPECT_EQ(bandOf(page, BandKind::Summary) != nullptr, last);
            // The page number stands in the footer or, on the last page, in the summary.
            EXPECT_EQ(page.textsNamed(u"pageNo"), QStringList{QStringLiteral("- %1 -").arg(p + 1)});
            // No band may run past the bottom margin at 297 − 10 mm.
            for (const PlacedBand &b : page.bands) EXPECT_LE(b.top + b.height, 297.0 - 10.0 + kEps);
        }
        const Page &lastPage = doc.pages.back();
        EXPECT_EQ(lastPage.find(u"QrLBHapMoney")->text, formatMask(total, u"#,0"));
        // Rows carry their dates and amounts; fill rows print rules only.
        const Page &first = doc.pages.front();
        const auto dates = first.textsNamed(u"QrlbDate");
        // Fill rows get an empty date and print no text for it, so only real rows on page 1 show a
        // date.
        EXPECT_EQ(dates.size(), std::min(c.rows, first.detailCount()));
        if (c.rows > 0) {
            // The first row is dated 2024-03-01.
            EXPECT_EQ(dates.first(), QStringLiteral("03/01"));
        }
        // The amount field prints nothing on fill rows, which have no value.
        EXPECT_EQ(int(first.findAll(u"QrLbMoney").size()), std::min(c.rows, first.detailCount()));
    }
}

TEST_F(ReportLayout, StatementOf23RowsEndsItsTotalsInsideThePage) {
    Statement form(23, 0);
    const Document doc = layout(form.report);
    ASSERT_EQ(doc.pageCount(), 1);
    const PlacedBand *summary = bandOf(doc.pages[0], BandKind::Summary);
    ASSERT_TRUE(summary);
    // Title, column header and 23 rows end 268.0 mm below the top; the totals follow at once,
    // in the room that a footer would take on any other page.
    EXPECT_NEAR(summary->top, 23 + px(304) + px(1) + 23 * px(27), 1e-9);
    // 23 + 80.433 + 0.265 + 23 × 7.144 = 268.004 mm.
    EXPECT_NEAR(summary->top, 268.0, 0.05);
    // The summary ends at 281.2 mm, below where a 6.35 mm footer would start at 280.65, so it only
    // fits because the last page drops the footer.
    EXPECT_GT(summary->top + summary->height, 297.0 - 10.0 - px(24));
}

// The vehicle list: 20 ruled rows on every landscape page, the last page filled up with empty
// ruled rows, a row number that runs on across pages.
struct RuledRows {
    Report report;
    TableRows rows{{QStringLiteral("CarNo")}};
    // Owned by the detail band; the hook sets it to the row number or hides it.
    Text *number = nullptr;

    explicit RuledRows(int count) {
        // Landscape A4 with 10 mm margins leaves a body 190 mm high.
        report.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        const double width = report.page().bodyWidth();
        Band &header = report.pageHeader().setHeight(20);
        header.addText(QRectF(0, 0, width, 10), QStringLiteral("차량 등록 현황")).setAlignment(Qt::AlignCenter);
        // The header grid uses the same column edges as the detail grid, so header cells and rows
        // line up.
        header.addGrid({0, 15, 60, width}, {12, 20});
        Band &detail = report.detail().setHeight(8);
        number = &detail.addText(QRectF(0, 0, 15, 8)).setName(QStringLiteral("lblCnt")).setAlignment(Qt::AlignCenter);
        detail.addField(QRectF(15, 0, 45, 8), QStringLiteral("CarNo")).setName(QStringLiteral("CarNo"));
        detail.addGrid({0, 15, 60, width}, {0, 8});
        // ctx.row() runs on across pages, so page 2 of 21 rows starts at 21; fill rows hide the
        // number but still draw their grid.
        detail.beforePrint([this](BandContext &ctx) { number->setVisible(!ctx.isFill()).setText(QString::number(ctx.row())); });
        report.pageFooter().setHeight(10).addPageNumber(QRectF(0, 2, width, 6)).setName(QStringLiteral("pageNo"));
        // 10 + 20 header + 20 × 8 rows = 190 mm, and the 10 mm footer ends at 200 = 210 − 10, so
        // twenty rows fill the page exactly.
        report.setRowsPerPage(20);
        for (int i = 1; i <= count; ++i) rows.append({QStringLiteral("서울12가%1").arg(1000 + i)});
        report.setRows(&rows);
    }
};

TEST_F(ReportLayout, RuledListPrintsTwentyRowsOnEveryPage) {
    const struct {
        int rows;
        int pages;
        int fillOnLast;
    } cases[] = {{3, 1, 17}, {20, 1, 0}, {21, 2, 19}, {40, 2, 0}, {0, 1, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        RuledRows list(c.rows);
        const Document doc = layout(list.report);
        ASSERT_EQ(doc.pageCount(), c.pages);
        for (const Page &page : doc.pages) {
            EXPECT_EQ(page.orientation, QPageLayout::Landscape);
            EXPECT_EQ(page.detailCount(), 20);
            EXPECT_TRUE(bandOf(page, BandKind::PageHeader));
            EXPECT_TRUE(bandOf(page, BandKind::PageFooter));
        }
        EXPECT_EQ(doc.pages.back().detailCount(true), c.fillOnLast);
    }
    RuledRows list(21);
    const Document doc = layout(list.report);
    EXPECT_EQ(doc.pages[1].textsNamed(u"lblCnt"), QStringList{QStringLiteral("21")});
    EXPECT_EQ(doc.pages[1].textsNamed(u"CarNo"), QStringList{QStringLiteral("서울12가1021")});
    // Ruled rows stand right under one another below the header.
    const auto rows = bandsOf(doc.pages[1], BandKind::Detail);
    // The first row stands at the 10 mm top margin plus the 20 mm header.
    EXPECT_NEAR(rows[0]->top, 30.0, kEps);
    EXPECT_NEAR(rows[19]->top, 30.0 + 19 * 8.0, kEps);
}

// The day sheet: rows grouped by client with a subtotal line after each client and a total.
TEST_F(ReportLayout, GroupFootersSumTheirRowsAndReadTheGroupsLastRow) {
    // Rows are already ordered by client, the group key; the last row's VAT is a null QVariant.
    TableRows rows({QStringLiteral("EnterName"), QStringLiteral("ReqKeum"), QStringLiteral("VatKeum")});
    rows.append({QStringLiteral("가나건설"), 11000.0, 1100.0});
    rows.append({QStringLiteral("가나건설"), 22000.0, 2200.0});
    rows.append({QStringLiteral("다라중기"), 5000.0, 500.0});
    rows.append({QStringLiteral("마바산업"), -3000.0, -300.0});
    rows.append({QStringLiteral("마바산업"), 1500.5, 150.0});
    // The null VAT adds nothing, so 마바산업's VAT subtotal is −300 + 150 = −150.
    rows.append({QStringLiteral("마바산업"), 7000.0, QVariant()});

    Report report;
    report.setRows(&rows);
    report.detail().setHeight(5).addField(QRectF(0, 0, 40, 5), QStringLiteral("EnterName")).setName(QStringLiteral("name"));
    // A sum placed in the detail band prints the running total up to and including its own row.
    report.detail().addSum(QRectF(40, 0, 30, 5), QStringLiteral("ReqKeum"), QStringLiteral("#,0")).setName(QStringLiteral("running"));
    Group &group = report.addGroup(QStringLiteral("EnterName"));
    // A disabled header is never placed, so the page holds no GroupHeader bands.
    group.header().setHeight(5).setEnabled(false);
    Band &footer = group.footer().setHeight(6);
    footer.addText(QRectF(0, 0, 20, 6), QStringLiteral("소      계"));
    // A field in the footer reads the last row of the group that has just ended.
    footer.addField(QRectF(20, 0, 30, 6), QStringLiteral("EnterName")).setName(QStringLiteral("groupName"));
    footer.addSum(QRectF(50, 0, 30, 6), QStringLiteral("ReqKeum"), QStringLiteral("#,0")).setName(QStringLiteral("subReq"));
    footer.addSum(QRectF(80, 0, 30, 6), QStringLiteral("VatKeum"), QStringLiteral("#,0.#")).setName(QStringLiteral("subVat"));
    QStringList hookSums;
    // ctx.sum in a footer hook gives the group's sum so far; 마바산업 sums to 5500.5 and the expected
    // text is 5501.
    footer.beforePrint([&](BandContext &ctx) { hookSums << QString::number(ctx.sum(QStringLiteral("ReqKeum")).toInt()); });
    Band &summary = report.summary().setHeight(6);
    summary.addText(QRectF(0, 0, 20, 6), QStringLiteral("계"));
    // 11000 + 22000 + 5000 − 3000 + 1500.5 + 7000 = 43500.5, shown with one decimal by "#,0.#".
    summary.addSum(QRectF(50, 0, 30, 6), QStringLiteral("ReqKeum"), QStringLiteral("#,0.#")).setName(QStringLiteral("totReq"));
    // setCount makes the text print the number of detail rows.
    summary.addText(QRectF(110, 0, 20, 6)).setCount().setName(QStringLiteral("count"));

    const Document doc = layout(report);
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    EXPECT_EQ(bandsOf(page, BandKind::GroupFooter).size(), 3u);
    EXPECT_TRUE(bandsOf(page, BandKind::GroupHeader).empty());
    EXPECT_EQ(page.textsNamed(u"groupName"),
              (QStringList{QStringLiteral("가나건설"), QStringLiteral("다라중기"), QStringLiteral("마바산업")}));
    EXPECT_EQ(page.textsNamed(u"subReq"), (QStringList{QStringLiteral("33,000"), QStringLiteral("5,000"), QStringLiteral("5,501")}));
    EXPECT_EQ(page.textsNamed(u"subVat"), (QStringList{QStringLiteral("3,300"), QStringLiteral("500"), QStringLiteral("-150")}));
    EXPECT_EQ(hookSums, (QStringList{QStringLiteral("33000"), QStringLiteral("5000"), QStringLiteral("5501")}));
    EXPECT_EQ(page.find(u"totReq")->text, QStringLiteral("43,500.5"));
    // A running sum in the detail band counts its own row.
    EXPECT_EQ(page.textsNamed(u"running"), (QStringList{QStringLiteral("11,000"), QStringLiteral("33,000"), QStringLiteral("38,000"),
                                                          QStringLiteral("35,000"), QStringLiteral("36,501"), QStringLiteral("43,501")}));
    EXPECT_EQ(page.find(u"count")->text, QStringLiteral("6"));
    // Each client's rows stand before its subtotal line.
    QList<BandKind> order;
    // Placement order of bands on the page, read top to bottom.
    for (const PlacedBand &b : page.bands) order << b.kind;
    const QList<BandKind> expected{BandKind::Detail, BandKind::Detail, BandKind::GroupFooter, BandKind::Detail,
                                   BandKind::GroupFooter, BandKind::Detail, BandKind::Detail, BandKind::Detail,
                                   BandKind::GroupFooter, BandKind::Summary};
    EXPECT_EQ(order, expected);
}

// Cost reports: three reports previewed as one document, each beginning on a page of its own,
// with page numbers and the page count running over the whole job.
TEST_F(ReportLayout, JoinedReportsNumberTheirPagesAcrossTheJob) {
    TableRows many({QStringLiteral("n")});
    for (int i = 0; i < 50; ++i) many.append({i});
    TableRows few({QStringLiteral("n")});
    for (int i = 0; i < 3; ++i) few.append({i});

    // Every report gets a 10 mm header with its title and a "%1 / %2" page number, 10 mm rows and
    // a 10 mm summary.
    auto makeReport = [](Report &r, TableRows &rows, QPageLayout::Orientation orientation, const QString &title) {
        r.setTitle(title);
        r.setPage(PageSetup::a4(orientation, QMarginsF(10, 10, 10, 10)));
        r.pageHeader().setHeight(10).addText(QRectF(0, 0, 100, 10), title).setName(QStringLiteral("title"));
        r.pageHeader().addPageNumber(QRectF(150, 0, 40, 10), QStringLiteral("%1 / %2")).setName(QStringLiteral("pageNo"));
        r.detail().setHeight(10).addField(QRectF(0, 0, 20, 10), QStringLiteral("n"));
        r.summary().setHeight(10).addText(QRectF(0, 0, 20, 10), QStringLiteral("계"));
        r.setRows(&rows);
    };
    Report repairs, fuel, expenses;
    makeReport(repairs, many, QPageLayout::Landscape, QStringLiteral("차량 정비 현황"));
    makeReport(fuel, few, QPageLayout::Landscape, QStringLiteral("차량 연료  사용 현황"));
    makeReport(expenses, few, QPageLayout::Portrait, QStringLiteral("기타 경비 사용 현황"));

    // The document takes its title from the first report of the list.
    const Document doc = layout({&repairs, &fuel, &expenses});
    EXPECT_EQ(doc.title, QStringLiteral("차량 정비 현황"));
    // 190 mm of landscape body holds 18 rows under the header: 50 rows take three pages.
    ASSERT_EQ(doc.pageCount(), 5);
    // Index of the report each page belongs to: 50 rows take 18 + 18 + 14 rows, then each 3-row
    // report starts its own page.
    const int reportOf[] = {0, 0, 0, 1, 2};
    for (int p = 0; p < 5; ++p) {
        const Page &page = doc.pages[size_t(p)];
        EXPECT_EQ(page.number, p + 1);
        EXPECT_EQ(page.report, reportOf[p]);
        // %2 is the page count of the whole job, not of the report.
        EXPECT_EQ(page.find(u"pageNo")->text, QStringLiteral("%1 / 5").arg(p + 1));
    }
    EXPECT_EQ(doc.pages[3].find(u"title")->text, QStringLiteral("차량 연료  사용 현황"));
    EXPECT_EQ(doc.pages[3].orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.pages[4].orientation, QPageLayout::Portrait);
    // The portrait page is laid out as 297 mm high, even though it follows landscape pages.
    EXPECT_NEAR(doc.pages[4].sizeMm().height(), 297.0, 0.01);
    // Laying the same reports out again starts afresh.
    EXPECT_EQ(layout({&repairs, &fuel, &expenses}).pageCount(), 5);
}

// Outstanding-balance reports: 35 ruled rows a page and the totals at the foot of the last
// page, where they take the page footer's place.
TEST_F(ReportLayout, SummaryAtTheFootOfTheLastPageReplacesTheFooter) {
    for (int count : {1, 35, 36}) {
        SCOPED_TRACE(count);
        TableRows rows({QStringLiteral("name")});
        for (int i = 0; i < count; ++i) rows.append({QStringLiteral("거래처%1").arg(i)});
        Report report;
        // Bottom margin 20 mm; the footer and the summary are both 13.2 mm, so one can take the
        // other's place.
        report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(25, 15, 25, 20)));
        report.pageHeader().setHeight(35.2);
        report.detail().setHeight(6.1).addField(QRectF(1.9, 0, 44.7, 6.1), QStringLiteral("name"));
        report.summary().setHeight(13.2).addPageNumber(QRectF(73.8, 7.4, 10, 5)).setName(QStringLiteral("pageNo"));
        report.pageFooter().setHeight(13.2).addPageNumber(QRectF(73.8, 4.0, 10, 5)).setName(QStringLiteral("pageNo"));
        report.setRowsPerPage(35);
        report.setPageFooterOnLastPage(false);
        // The summary goes to the foot of the last page, at 297 − 20 − 13.2 = 263.8 mm, rather
        // than straight after the rows.
        report.setSummaryAtBottom(true);
        report.setRows(&rows);

        const Document doc = layout(report);
        // Pages are count/35 rounded up: 1 and 35 give 1, 36 gives 2.
        const int pages = (count + 34) / 35;
        ASSERT_EQ(doc.pageCount(), pages);
        const Page &last = doc.pages.back();
        // 15 + 35.2 header + 35 × 6.1 rows = 263.7 mm, just above the summary at 263.8, so the
        // last page is filled to 35 rows.
        EXPECT_EQ(last.detailCount(), 35);
        const PlacedBand *summary = bandOf(last, BandKind::Summary);
        ASSERT_TRUE(summary);
        EXPECT_NEAR(summary->top, 297.0 - 20.0 - 13.2, kEps);
        EXPECT_FALSE(bandOf(last, BandKind::PageFooter));
        EXPECT_EQ(last.textsNamed(u"pageNo"), QStringList{QString::number(pages)});
        for (int p = 0; p + 1 < pages; ++p) EXPECT_TRUE(bandOf(doc.pages[size_t(p)], BandKind::PageFooter));
    }
}

// A form asking for more rows a page than the page holds fills the last page to its end
// and stops there.
TEST_F(ReportLayout, FillRowsStopAtThePageEndWhenTheFormAsksForMoreThanFit) {
    TableRows rows({QStringLiteral("name")});
    for (int i = 0; i < 50; ++i) rows.append({QStringLiteral("거래처%1").arg(i)});
    Report report;
    report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(25, 15, 25, 20)));
    report.detail().setHeight(10).addField(QRectF(0, 0, 40, 10), QStringLiteral("name"));
    // The body is 297 − 15 − 20 = 262 mm, room for 26 rows of 10 mm.
    report.setRowsPerPage(60, true);   // 26 rows of 10 mm fit on the page
    report.setRows(&rows);
    const Document doc = layout(report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].detailCount(), 26);
    EXPECT_EQ(doc.pages[1].detailCount(), 26);   // 24 rows and 2 fill rows
}

// Encodes a solid-colour JPEG with its resolution stored as dots per metre, so the layout can read
// a picture's physical size.
QByteArray jpegBytes(const QSize &size, const QColor &color, int dpi = 96) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // 96 dpi is 96 / 0.0254 ≈ 3779.5, stored as 3780 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

TEST_F(ReportLayout, PicturesStandWhereTheFormPutsThem) {
    // A 112 px square box, 29.6 mm a side at 96 dpi.
    const QRectF sealBox(px(520), px(60), px(112), px(112));
    const double inch = 25.4;
    const struct {
        QSize pixels;
        int dpi;
        Picture::Mode mode;
        // Offsets are taken from the box centre, so the expected rectangle does not depend on
        // where the box stands.
        QRectF expected;   // relative to the box's centre
        bool clipped;
    } cases[] = {
        {{112, 112}, 96, Picture::Mode::Center, QRectF(-px(56), -px(56), px(112), px(112)), false},
        {{56, 40}, 96, Picture::Mode::Center, QRectF(-px(28), -px(20), px(56), px(40)), false},
        {{300, 300}, 96, Picture::Mode::Center, QRectF(-px(150), -px(150), px(300), px(300)), true},
        {{10, 10}, 96, Picture::Mode::Stretch, QRectF(-px(56), -px(56), px(112), px(112)), false},
        {{400, 200}, 96, Picture::Mode::Fit, QRectF(-px(56), -px(28), px(112), px(56)), false},
        // Shrink: the picture's own size from its resolution, scaled down only when larger.
        {{600, 600}, 300, Picture::Mode::Shrink, QRectF(-px(56), -px(56), px(112), px(112)), false},
        {{900, 300}, 300, Picture::Mode::Shrink, QRectF(-px(56), -px(56) / 3, px(112), px(112) / 3), false},
        {{150, 75}, 300, Picture::Mode::Shrink, QRectF(-inch / 4, -inch / 8, inch / 2, inch / 4), false},
        {{56, 40}, 96, Picture::Mode::Shrink, QRectF(-px(28), -px(20), px(56), px(40)), false},
    };
    // Center keeps the natural size at 96 dpi and clips when larger than the box; Stretch fills
    // the box whatever the aspect; Fit scales 400×200 to the box width and keeps the 2:1 ratio.
    // Shrink turns 600 px at 300 dpi into 2 in, more than the box, and scales it down; 150×75 at
    // 300 dpi is ½ × ¼ in, smaller, and keeps that size.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.width() << "x" << c.pixels.height() << " at " << c.dpi << " dpi, mode " << int(c.mode));
        Report report;
        report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(6, 23, 6, 10)));
        Band &title = report.titleBand().setHeight(px(304));
        Picture &seal = title.addPicture(sealBox, c.mode).setName(QStringLiteral("QRIJikIn"));
        ASSERT_TRUE(seal.setImageData(jpegBytes(c.pixels, Qt::red, c.dpi), "JPG"));
        const Document doc = layout(report);
        const PageItem *item = doc.pages[0].find(u"QRIJikIn");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->kind, PageItem::Kind::Image);
        // The title band stands at the body's top-left corner, so the box moves by the 6 mm left
        // and 23 mm top margins.
        const QPointF centre = sealBox.translated(6, 23).center();
        const QRectF at = item->rect.translated(-centre);
        EXPECT_NEAR(at.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(at.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(at.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(at.height(), c.expected.height(), 1e-9);
        // Only the picture larger than its box carries a clip, and that clip is the box in page
        // coordinates.
        EXPECT_EQ(item->clip.isValid(), c.clipped);
        if (c.clipped) {
            EXPECT_EQ(item->clip, sealBox.translated(6, 23));
        }
        // The item keeps the source pixels; placement changes only its rectangle.
        EXPECT_EQ(item->image.size(), c.pixels);
    }

    Report report;
    Picture &seal = report.titleBand().setHeight(30).addPicture(QRectF(0, 0, 20, 20)).setName(QStringLiteral("seal"));
    // Unreadable image data is refused, and the picture then prints nothing.
    EXPECT_FALSE(seal.setImageData(QByteArray("not a picture"), "JPG"));
    EXPECT_FALSE(layout(report).pages[0].find(u"seal"));
}

TEST_F(ReportLayout, PicturesCarryHowTheyMeetWhatIsUnderThem) {
    // A scanned seal: near-white paper with a red mark.
    QImage scan(20, 10, QImage::Format_RGB32);
    // Near-white paper that the transparent blends must clear.
    scan.fill(QColor(248, 246, 250));
    // A red mark along row 5, x 5 to 14; its colour must survive every blend.
    for (int x = 5; x < 15; ++x) scan.setPixel(x, 5, qRgb(190, 20, 30));
    const struct {
        Picture::Blend blend;
        bool paperTransparent;
    } cases[] = {{Picture::Blend::Opaque, false}, {Picture::Blend::WhiteTransparent, true}, {Picture::Blend::Multiply, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.blend));
        Report report;
        TableRows rows({QStringLiteral("n")});
        rows.append({1});
        rows.append({2});
        report.setRows(&rows);
        // On two rows: the prepared pixels are made once and shared.
        report.detail().setHeight(12).addPicture(QRectF(0, 0, 20, 10)).setName(QStringLiteral("seal")).setImage(scan).setBlend(c.blend);
        const Document doc = layout(report);
        const auto items = doc.pages[0].findAll(u"seal");
        ASSERT_EQ(items.size(), 2u);
        const PageItem &item = *items[0];
        EXPECT_EQ(item.blend, c.blend);
        // Opaque keeps the paper's alpha at 255; WhiteTransparent and Multiply make it 0.
        EXPECT_EQ(item.image.pixelColor(0, 0).alpha(), c.paperTransparent ? 0 : 255);
        EXPECT_EQ(item.image.pixelColor(7, 5), QColor(190, 20, 30));
        // Equal cache keys show both rows share one prepared QImage.
        EXPECT_EQ(item.image.cacheKey(), items[1]->image.cacheKey());
        EXPECT_EQ(scan.pixelColor(0, 0).alpha(), 255) << "the form's own picture is left as it was";
    }
}

TEST_F(ReportLayout, TextsThatShrinkToFitStandWholeOnOneLineInsideTheirCell) {
    const QFont gulim = reportFont(QStringLiteral("굴림"), 9);
    // Kept: the font is unchanged; Smaller: a smaller point size, no narrowing; Narrower: the 6 pt
    // floor reached and the width stretched below 100.
    enum Expect { Kept, Smaller, Narrower };
    const struct {
        const char16_t *text;
        double width, height;   // mm
        Expect expect;
    } cases[] = {
        {u"12가3456", 19.3, 7.1, Kept},
        {u"1,234,567", 20.4, 7.1, Kept},
        {u"경기서울12가3456", 19.3, 7.1, Smaller},
        {u"1,234,567,890,123", 20.4, 7.1, Smaller},
        {u"서울12가3456-특수장비-덤프", 19.3, 7.1, Narrower},
        {u"서울12가3456-특수장비-덤프", 10.0, 7.1, Narrower},
        {u"가나다라마바사아자차카타파하", 30.0, 7.1, Smaller},
        {u"첫째 줄\r\n둘째 줄", 30.0, 5.0, Smaller},   // two lines that fit across, not down
        {u"첫째 줄\r\n둘째 줄", 30.0, 12.0, Kept},
    };
    // Metrics are taken at 1200 dpi; dividing an advance by 1200 / 25.4 dots per mm gives
    // millimetres.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(testing::Message() << text.toStdString() << " in " << c.width << " x " << c.height);
        Report report;
        Band &band = report.detail().setHeight(c.height);
        band.addText(QRectF(0, 0, c.width, c.height), text).setName(QStringLiteral("cell")).setFont(gulim).setShrinkToFit(true);
        const Document doc = layout(report);
        const PageItem *item = doc.pages[0].find(u"cell");
        ASSERT_TRUE(item);
        const QStringList lines = item->lines();
        EXPECT_EQ(lines.join(QStringLiteral("\r\n")), text) << "nothing is cut";
        const QFontMetricsF fm(item->font, &device);
        // Every line must fit across the cell.
        for (const QString &line : lines) EXPECT_LE(fm.horizontalAdvance(line) / (1200 / 25.4), c.width + kEps);
        if (lines.size() > 1) {
            // Lines must also fit down the cell: line height times line count within the cell
            // height.
            EXPECT_LE(item->lineHeight * double(lines.size()), c.height + kEps);
        }
        // A stretch of 0 is Qt's "any stretch", so only 1 to 99 counts as narrowed.
        const bool narrower = item->font.stretch() > 0 && item->font.stretch() < 100;
        switch (c.expect) {
        case Kept:
            EXPECT_EQ(item->font, gulim);
            break;
        case Smaller:
            EXPECT_LT(item->font.pointSizeF(), 9.0);
            EXPECT_GE(item->font.pointSizeF(), 6.0);
            EXPECT_FALSE(narrower);
            // The largest quarter point that fits: a quarter more would not.
            if (lines.size() == 1) {
                // Font sizes step by quarter points; one step larger must overflow the width,
                // proving the chosen size is the largest that fits.
                QFont larger = item->font;
                larger.setPointSizeF(item->font.pointSizeF() + 0.25);
                EXPECT_GT(QFontMetricsF(larger, &device).horizontalAdvance(text) / (1200 / 25.4), c.width);
            }
            break;
        case Narrower:
            // Narrowing only starts once the size is down to 6 pt.
            EXPECT_EQ(item->font.pointSizeF(), 6.0);
            EXPECT_TRUE(narrower) << item->font.stretch();
            break;
        }
    }

    // Without the option a text keeps its font and is cut by its cell when drawn.
    Report report;
    // Without shrink-to-fit the text keeps its font even though it overflows its 10 mm cell.
    report.detail().setHeight(7).addText(QRectF(0, 0, 10, 7), QStringLiteral("서울12가3456-특수장비-덤프")).setName(QStringLiteral("cell")).setFont(gulim);
    EXPECT_EQ(layout(report).pages[0].find(u"cell")->font, gulim);
}

TEST_F(ReportLayout, PageFrameStandsOnEveryPageUnderTheBands) {
    // 60 rows of 6 mm under a 20 mm header fill more than one 190 mm landscape body, so the frame
    // is checked on several pages.
    TableRows rows({QStringLiteral("name")});
    for (int i = 0; i < 60; ++i) rows.append({QStringLiteral("부품%1").arg(i)});
    const struct {
        QMarginsF fromPaper;
        QRectF expected;
    } cases[] = {
        {QMarginsF(), QRectF(38, 10, 297 - 76, 210 - 20)},   // around the body
        {QMarginsF(5, 5, 5, 5), QRectF(5, 5, 287, 200)},
    };
    // With empty margins the frame runs around the body: 38 mm left, 10 mm top, 297 − 76 wide, 210
    // − 20 high; with 5 mm margins it stands 5 mm in from the paper edges, 287 × 200.
    for (const auto &c : cases) {
        Report report;
        report.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(38, 10, 38, 10)));
        report.setPageFrame(Pen{0.53}, c.fromPaper);
        report.pageHeader().setHeight(20).addText(QRectF(0, 0, 100, 10), QStringLiteral("매입 부품 리스트"));
        report.detail().setHeight(6).addField(QRectF(0, 0, 60, 6), QStringLiteral("name"));
        report.setRows(&rows);
        const Document doc = layout(report);
        ASSERT_GT(doc.pageCount(), 1);
        for (const Page &page : doc.pages) {
            ASSERT_FALSE(page.items.empty());
            // The frame is the first item of every page, so it is drawn before, and under, the
            // bands.
            const PageItem &frame = page.items.front();
            EXPECT_EQ(frame.name, QStringLiteral("PageFrame"));
            EXPECT_EQ(frame.kind, PageItem::Kind::Rect);
            EXPECT_EQ(frame.rect, c.expected);
            EXPECT_DOUBLE_EQ(frame.penWidth, 0.53);
            EXPECT_FALSE(frame.fill.isValid());
            EXPECT_EQ(page.findAll(u"PageFrame").size(), 1u);
        }
    }
    Report plain;
    plain.detail().setHeight(6).addText(QRectF(0, 0, 60, 6), QStringLiteral("틀 없음"));
    // A report without setPageFrame places no frame.
    EXPECT_FALSE(layout(plain).pages[0].find(u"PageFrame"));
}

TEST_F(ReportLayout, KoreanPrintFacesComeFromInstalledNanumFonts) {
    const struct {
        const char16_t *face;
        const char *nanum;
    } cases[] = {
        {u"돋움체", "NanumGothicCoding"}, {u"바탕체", "NanumMyeongjo"}, {u"바탕", "NanumMyeongjo"},
        {u"궁서체", "NanumMyeongjo"},     {u"BatangChe", "NanumMyeongjo"}, {u"굴림", "NanumGothic"},
    };
    for (const auto &c : cases) {
        const QString face = QString::fromUtf16(c.face);
        // QFontInfo reports the family actually resolved, so this checks the installed substitutes
        // rather than the requested name.
        EXPECT_EQ(QFontInfo(reportFont(face, 20, true)).family(), QLatin1String(c.nanum)) << face.toStdString();
    }
}

TEST_F(ReportLayout, HooksFillLabelsSkipBandsAndReplaceTexts) {
    TableRows rows({QStringLiteral("JobSpot"), QStringLiteral("PayKeum")});
    rows.append({QStringLiteral("서울시 강남구 역삼동 공사현장"), 15.0});
    rows.append({QStringLiteral("건너뛸 줄"), 1000.0});
    rows.append({QStringLiteral("A가나다라마바사"), -15.0});

    Report report;
    int starts = 0;
    report.onStart([&](Report &) { ++starts; });
    Band &detail = report.detail().setHeight(6);
    QStringList seenByHook;
    // The onPrint hook sees the text after the 14-byte cut and may change it: the expected results
    // count Hangul as two bytes, so "A가나다라마바사" becomes 1 + 12 = 13 bytes, because one more
    // syllable would make 15.
    detail.addField(QRectF(0, 0, 40, 6), QStringLiteral("JobSpot")).setName(QStringLiteral("spot")).setCutBytes(14).onPrint([&](QString &text) {
        seenByHook << text;
        text += u'*';
    });
    // A per-item hook sees both the item and the row: negative amounts print red, others black.
    Text &vat = detail.addText(QRectF(40, 0, 20, 6)).setName(QStringLiteral("vat")).beforePrint([](Text &item, BandContext &ctx) {
        item.setColor(ctx.value(QStringLiteral("PayKeum")).toDouble() < 0 ? Qt::red : Qt::black);
    });
    // The band hook runs before the item hooks' results are placed; skipping returns at once, so a
    // skipped row sets no VAT text and adds to no sum.
    detail.beforePrint([&](BandContext &ctx) {
        if (ctx.value(QStringLiteral("JobSpot")).toString() == QStringLiteral("건너뛸 줄")) {
            ctx.skip();
            return;
        }
        // A partner's VAT: amount × 0.1 + 0.5, cut toward zero.
        const double pay = ctx.value(QStringLiteral("PayKeum")).toDouble();
        // 15 gives 1.5 + 0.5 = 2.0, so 2; −15 gives −1.5 + 0.5 = −1.0, so −1.
        const qint64 tax = qint64(pay * 0.1 + 0.5);
        vat.setText(formatMask(tax, u"#,0"));
        // Adds to a named sum that is no column of the source; the summary's "vat" sum reads it.
        ctx.addToSum(QStringLiteral("vat"), tax);
    });
    Band &summary = report.summary().setHeight(6);
    summary.addSum(QRectF(0, 0, 20, 6), QStringLiteral("PayKeum"), QStringLiteral("#,0")).setName(QStringLiteral("pay"));
    summary.addSum(QRectF(20, 0, 20, 6), QStringLiteral("vat"), QStringLiteral("#,0")).setName(QStringLiteral("vatSum"));
    summary.addText(QRectF(40, 0, 20, 6)).setCount().setName(QStringLiteral("count"));
    report.setRows(&rows);

    const Document doc = layout(report);
    const Page &page = doc.pages[0];
    EXPECT_EQ(starts, 1);
    // Of three rows only two are placed; the skipped one takes no band.
    EXPECT_EQ(page.detailCount(), 2);
    EXPECT_EQ(seenByHook, (QStringList{QStringLiteral("서울시 강남구 "), QStringLiteral("A가나다라마바")}));
    EXPECT_EQ(page.textsNamed(u"spot"), (QStringList{QStringLiteral("서울시 강남구 *"), QStringLiteral("A가나다라마바*")}));
    EXPECT_EQ(page.textsNamed(u"vat"), (QStringList{QStringLiteral("2"), QStringLiteral("-1")}));
    const auto vats = page.findAll(u"vat");
    EXPECT_EQ(vats[0]->color, QColor(Qt::black));
    EXPECT_EQ(vats[1]->color, QColor(Qt::red));
    // A skipped row counts in no sum.
    EXPECT_EQ(page.find(u"pay")->text, QStringLiteral("0"));
    EXPECT_EQ(page.find(u"vatSum")->text, QStringLiteral("1"));
    EXPECT_EQ(page.find(u"count")->text, QStringLiteral("2"));
    // Layout reads the source through to its end and leaves it there.
    EXPECT_TRUE(rows.eof()) << "the source is left at its end";
}

TEST_F(ReportLayout, LongTextsWrapIntoLinesInsideTheirBox) {
    Report report;
    Band &band = report.detail().setHeight(30);
    const QString caption = QStringLiteral("앞 범퍼 교체 및 도색 작업, 좌측 사이드미러 교환, 엔진오일과 필터 교환");
    // Word wrap breaks the caption into lines to fit 30 mm, set from the top left.
    band.addText(QRectF(0, 0, 30, 30), caption).setName(QStringLiteral("memo")).setWordWrap(true).setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Explicit CRLF breaks make lines even without word wrap.
    band.addText(QRectF(40, 0, 60, 30), QStringLiteral("첫째 줄\r\n둘째 줄\r\n셋째 줄")).setName(QStringLiteral("lines"));
    band.addText(QRectF(100, 0, 60, 10), QStringLiteral("한 줄")).setName(QStringLiteral("single"));

    const Document doc = layout(report);
    const Page &page = doc.pages[0];
    const PageItem *memo = page.find(u"memo");
    ASSERT_TRUE(memo);
    const QStringList lines = memo->lines();
    EXPECT_GT(lines.size(), 2);
    // Lines joined without spaces must give the whole caption, so nothing is lost except spaces at
    // the breaks.
    EXPECT_EQ(lines.join(QString()).remove(u' '), QString(caption).remove(u' '));
    // Top alignment puts the block at the item's top edge.
    EXPECT_NEAR(memo->blockTop, memo->rect.top(), kEps);
    EXPECT_GT(memo->lineHeight, 2.0);
    EXPECT_LT(memo->lineHeight, 6.0);

    const PageItem *three = page.find(u"lines");
    EXPECT_EQ(three->lines(), (QStringList{QStringLiteral("첫째 줄"), QStringLiteral("둘째 줄"), QStringLiteral("셋째 줄")}));
    // Centred vertically as a block.
    EXPECT_NEAR(three->blockTop - three->rect.top(), (30 - 3 * three->lineHeight) / 2, kEps);
    // A one-line text has a line height of 0.
    EXPECT_EQ(page.find(u"single")->lineHeight, 0.0);
}

TEST_F(ReportLayout, DescribesItsTextsForComparisonWithExpectedOutput) {
    TableRows rows({QStringLiteral("name")});
    rows.append({QStringLiteral("가나건설")});
    Report report;
    report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(10, 20, 10, 10)));
    report.pageHeader().setHeight(10).addText(QRectF(0, 0, 190, 10), QStringLiteral("제목")).setName(QStringLiteral("title"));
    report.detail().setHeight(7.5).addField(QRectF(2.2, 0, 40, 7.5), QStringLiteral("name"));
    report.detail().addText(QRectF(50, 0, 40, 7.5), QStringLiteral("첫 줄\r\n둘째 줄"));
    report.setRows(&rows);
    // Each line gives page, x and y in mm to one decimal, the name or "-", and the text with line
    // breaks written as \n; the field at 2.2 mm under a 10 mm margin stands at 12.2, and the
    // detail band starts at 20 + 10 = 30 mm.
    EXPECT_EQ(layout(report).describeTexts(), QStringLiteral("1 10.0 20.0 title: 제목\n"
                                                            "1 12.2 30.0 -: 가나건설\n"
                                                            "1 60.0 30.0 -: 첫 줄\\n둘째 줄\n"));
}

TEST_F(ReportLayout, AFormWithoutRowsPrintsItsDetailOnce) {
    Report invoice;
    invoice.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(22, 20, 14, 20)));
    Band &band = invoice.detail().setHeight(277.0);
    band.addText(QRectF(0, 0, 100, 8), QStringLiteral("세 금 계 산 서")).setColor(Qt::red);
    band.addText(QRectF(0, 141.0, 100, 8), QStringLiteral("세 금 계 산 서")).setColor(Qt::blue);
    QList<double> boxes;
    // Twelve edges from 60 to 115 mm make eleven 5 mm digit cells.
    for (int i = 0; i <= 11; ++i) boxes << 60 + i * 5.0;
    // Twelve vertical and two horizontal red rules, 14 lines in all.
    band.addGrid(boxes, {40, 46}, Pen{0.2, Qt::red});
    for (int i = 0; i < 11; ++i)
        band.addText(QRectF(60 + i * 5.0, 40, 5, 6)).setName(QStringLiteral("G%1").arg(i + 5)).setAlignment(Qt::AlignCenter);
    const QString supply = QStringLiteral("    1234000");
    // Each cell gets one character of the 11-character amount, which has four leading blanks; a
    // blank trimmed to nothing leaves an empty text.
    for (int i = 0; i < 11; ++i) invoice.text(QStringLiteral("G%1").arg(i + 5))->setText(supply.mid(i, 1).trimmed());

    const Document doc = layout(invoice);
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    EXPECT_EQ(page.detailCount(), 1);
    EXPECT_EQ(page.find(u"G5"), nullptr);   // the leading blanks print nothing
    // Index 4 of the amount is "1", in the cell at 22 + 60 + 4 × 5 mm.
    EXPECT_EQ(page.find(u"G9")->text, QStringLiteral("1"));
    EXPECT_NEAR(page.find(u"G9")->rect.left(), 22 + 60 + 4 * 5.0, kEps);
    // The last cell, index 10, holds the final "0".
    EXPECT_EQ(page.find(u"G15")->text, QStringLiteral("0"));
    int redLines = 0;
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Line && item.color == QColor(Qt::red)) ++redLines;
    EXPECT_EQ(redLines, 12 + 2);
    EXPECT_EQ(page.texts().count(QStringLiteral("세 금 계 산 서")), 2);
}

TEST_F(ReportLayout, ReportsReadTheRowsOfAQuery) {
    qz::test::TempDb db;
    // Three rows selected from rdb$database, two for the same client so the group footer appears
    // twice.
    qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral(
        "select cast('가나건설' as varchar(30)) as EnterName, cast(11000 as numeric(15,2)) as ReqKeum from rdb$database "
        "union all select cast('다라중기' as varchar(30)), cast(22000.50 as numeric(15,2)) from rdb$database "
        "union all select cast('다라중기' as varchar(30)), cast(-500 as numeric(15,2)) from rdb$database"));
    q.open();
    QueryRows rows(q);
    Report report;
    // The field names its column in lower case; the expected names show the column is still found.
    report.detail().setHeight(6).addField(QRectF(0, 0, 30, 6), QStringLiteral("entername")).setName(QStringLiteral("name"));
    report.detail().addField(QRectF(30, 0, 30, 6), QStringLiteral("ReqKeum"), QStringLiteral("#,0.##")).setName(QStringLiteral("req"));
    report.addGroup(QStringLiteral("EnterName")).footer().setHeight(6).addField(QRectF(0, 0, 30, 6), QStringLiteral("EnterName")).setName(QStringLiteral("group"));
    report.summary().setHeight(6).addSum(QRectF(30, 0, 30, 6), QStringLiteral("ReqKeum"), QStringLiteral("#,0.##")).setName(QStringLiteral("total"));
    report.setRows(&rows);

    const Document doc = layout(report);
    const Page &page = doc.pages[0];
    EXPECT_EQ(page.textsNamed(u"name"), (QStringList{QStringLiteral("가나건설"), QStringLiteral("다라중기"), QStringLiteral("다라중기")}));
    // "#,0.##" drops trailing zeros: 22000.50 prints as 22,000.5.
    EXPECT_EQ(page.textsNamed(u"req"), (QStringList{QStringLiteral("11,000"), QStringLiteral("22,000.5"), QStringLiteral("-500")}));
    EXPECT_EQ(page.textsNamed(u"group"), (QStringList{QStringLiteral("가나건설"), QStringLiteral("다라중기")}));
    // 11000 + 22000.5 − 500 = 32500.5.
    EXPECT_EQ(page.find(u"total")->text, QStringLiteral("32,500.5"));
    // The query, like TableRows, is left at its end after layout.
    EXPECT_TRUE(q.eof());
}

} // namespace
