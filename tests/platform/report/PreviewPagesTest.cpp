#include "ReportForms.h"

#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/report/preview/PreviewPages.h"
#include "platform/ui/Fonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace qz::report;
using qz::test::describePage;
using qz::test::Ledger;
using qz::test::RuledList;

namespace {

class PreviewPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }
};

// The pages of the whole layout described, with the page count as the preview prints it
// before it is known.
struct Expected {
    QStringList known, unknown;
    explicit Expected(const Job &job) {
        Document doc = layout(job);
        for (Page &page : doc.pages) {
            known << describePage(page);
            printPageNumbers(page, -1);
            unknown << describePage(page);
        }
    }
    int pages() const { return int(known.size()); }
};

// A page of the preview is the page of the whole layout however it is reached: forward,
// backward, by a jump, after the job was written elsewhere meanwhile. Hooks that keep a running
// balance between rows get it back from the mark before the page when they say so, and are
// laid out again from their report's start when they do not.
TEST_F(PreviewPagesTest, APageIsTheSameHoweverItIsReached) {
    const struct {
        const char *name;
        bool declared;            // the ledger says what its hooks keep
        bool joined;              // a landscape list follows, and a third report goes on its last page
        int ledgerRows;
    } cases[] = {
        {"hooks keep a balance they declare", true, false, 2600},
        {"hooks keep a balance they do not declare", false, false, 900},
        {"a joined job", true, true, 1300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger(c.ledgerRows, QStringLiteral("%1 / %2쪽"));
        if (c.declared) ledger.report.keepBetweenPages(ledger.balance);
        RuledList list(420, QStringLiteral("- %1 -"));
        RuledList third(5, QStringLiteral("- %1 -"));
        third.report.setStartOnNewPage(false);
        third.report.setRowsPerPage(0);
        QList<Report *> reports{&ledger.report};
        if (c.joined) reports << &list.report << &third.report;
        const Job job(reports, QStringLiteral("원장"));
        const Expected expected(job);
        const int last = expected.pages();
        ASSERT_GT(last, 20);

        PreviewPages pages(job);
        EXPECT_EQ(pages.title(), QStringLiteral("원장"));
        const auto check = [&](int n) {
            const Page *page = pages.pageAt(n);
            ASSERT_TRUE(page) << "page " << n;
            ASSERT_EQ(describePage(*page), (pages.countDone() ? expected.known : expected.unknown)[n - 1]) << "page " << n;
            EXPECT_LE(pages.heldCount(), 5);
        };
        // Forward while the count is not known, then backward, then jumps.
        for (int n = 1; n <= 12; ++n) check(n);
        EXPECT_FALSE(pages.countDone());
        pages.countAll();
        ASSERT_EQ(pages.pageCount(), last);
        for (int n = last; n >= 1; --n) check(n);
        for (int n : {last / 2, 3, last, 1, last - 5, 17, last / 2 + 1, 2}) check(n);
        // Another output lays the job out (its hooks start again, its rows run to the end).
        layoutPages(job, [](Page &&) {});
        pages.reset();
        for (int n : {last - 1, 9, last / 3}) check(n);

        if (c.declared) EXPECT_GT(pages.marks(), last / 10);
        else EXPECT_LE(pages.marks(), 3) << "only the starts of reports are marked";
    }
}

// A job whose first report fills one page and whose next starts on a page of its own: its
// first page, gone back to from the last once everything is counted, is laid out again from
// the start of the job, with its rows, not from the start of the next report.
TEST_F(PreviewPagesTest, TheFirstPageComesBackWholeFromTheLastAcrossAReportStart) {
    RuledList first(5, QStringLiteral("- %1 -"));
    Ledger next(600, QStringLiteral("%1 / %2쪽"));
    ASSERT_TRUE(next.report.startOnNewPage());
    const Job job({&first.report, &next.report}, QStringLiteral("목록과 원장"));
    const Expected expected(job);
    ASSERT_EQ(layout(first.report).pageCount(), 1);
    ASSERT_GT(expected.pages(), 3);

    PreviewPages pages(job);
    pages.countAll();
    ASSERT_EQ(pages.pageCount(), expected.pages());
    const int last = pages.pageCount();
    ASSERT_TRUE(pages.pageAt(last));
    EXPECT_EQ(describePage(*pages.pageAt(last)), expected.known[last - 1]);
    const Page *one = pages.pageAt(1);
    ASSERT_TRUE(one) << "page 1 was not laid out";
    const QStringList names = one->textsNamed(u"name");
    EXPECT_TRUE(names.contains(QStringLiteral("거래처 1")) && names.contains(QStringLiteral("거래처 5"))) << names.join(u',').toStdString();
    EXPECT_EQ(describePage(*one), expected.known[0]);
    // And the first page of the next report, from there.
    ASSERT_TRUE(pages.pageAt(2));
    EXPECT_EQ(describePage(*pages.pageAt(2)), expected.known[1]);
}

// Laid out from a point where the page before was only counted, a page that takes rows over
// from it is not whole; with the page before placed too, it is the page of the whole layout.
TEST_F(PreviewPagesTest, APageTakingRowsOverFromACountedPageIsNotWhole) {
    Report report;
    TableRows rows{{QStringLiteral("Name")}};
    for (int i = 0; i < 26; ++i) rows.append({QStringLiteral("거래처 %1").arg(i)});
    report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    report.detail().setHeight(10).addField(QRectF(0, 0, 100, 10), QStringLiteral("Name")).setName(QStringLiteral("name"));
    // 27 rows fill a page: the summary does not fit after the 26th and takes two rows along.
    report.summary().setHeight(20).addText(QRectF(0, 0, 100, 10), QStringLiteral("합계"));
    report.setKeepSummaryWith(2);
    report.setRows(&rows);
    const Document doc = layout(report);
    ASSERT_EQ(doc.pageCount(), 2);
    ASSERT_EQ(doc.pages[1].textsNamed(u"name"), (QStringList{QStringLiteral("거래처 24"), QStringLiteral("거래처 25")}));

    for (const int from : {2, 1}) {
        SCOPED_TRACE(from);
        std::vector<std::pair<Page, bool>> got;
        JobLayout steps(Job(report), [&got](Page &&page, bool whole) { got.emplace_back(std::move(page), whole); });
        steps.placePages(from, 2);
        while (steps.step()) {
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].second, from == 1);
        EXPECT_EQ(got[1].second, from == 1) << "the rows taken over are laid out only if their page was";
        if (from == 1) EXPECT_EQ(describePage(got[1].first), describePage(doc.pages[1]));
        else EXPECT_TRUE(got[1].first.items.empty() || got[1].first.textsNamed(u"name").isEmpty());
    }
}

// A long job is previewed in the memory of a few pages: the pages around the one shown, the
// page being filled and the marks, never every page, wherever the user goes.
TEST_F(PreviewPagesTest, OnlyAFewPagesAreHeldWhereverTheUserGoes) {
    Ledger ledger(9000, QStringLiteral("%1 / %2쪽"));
    ledger.report.keepBetweenPages(ledger.balance);
    const int before = PageCounter::live();
    PageCounter::resetPeak();
    {
        PreviewPages pages{Job(ledger.report)};
        pages.hold(1, 1);
        pages.countAll();
        const int last = pages.pageCount();
        ASSERT_GT(last, 200);
        pages.hold(last, last);
        for (int n = last - 1; n >= last - 50; --n) pages.hold(n, n);
        pages.hold(last / 2, last / 2 + 1);
        EXPECT_LE(pages.heldCount(), 6);
        EXPECT_LE(PageCounter::peak() - before, 8);
    }
    EXPECT_EQ(PageCounter::live(), before);
}

// The page count of a "%2" text is not waited for: the first page prints "…" and is printed
// again with the count once the count, run in slices on the event loop, is done.
TEST_F(PreviewPagesTest, TheFirstPageDoesNotWaitForThePageCount) {
    Ledger ledger(6000, QStringLiteral("%1 / %2쪽"));
    qz::test::slowRows(ledger.report);
    PreviewPages pages{Job(ledger.report)};
    pages.hold(1, 1);
    ASSERT_TRUE(pages.page(1));
    EXPECT_EQ(pages.page(1)->find(u"pageNo")->text, QStringLiteral("1 / …쪽"));
    EXPECT_FALSE(pages.countDone());
    EXPECT_LT(pages.counted(), 10);

    int finished = -1, grew = 0;
    QObject::connect(&pages, &PreviewPages::countFinished, [&finished](int count) { finished = count; });
    QObject::connect(&pages, &PreviewPages::countGrew, [&grew](int) { ++grew; });
    pages.startCounting(5);
    QElapsedTimer clock;
    clock.start();
    while (!pages.countDone() && clock.elapsed() < 60000) QCoreApplication::processEvents();
    ASSERT_TRUE(pages.countDone());
    EXPECT_GT(grew, 1) << "counted in several slices";
    EXPECT_EQ(finished, layout(ledger.report).pageCount());
    EXPECT_FALSE(pages.isCounting());
    EXPECT_EQ(pages.page(1)->find(u"pageNo")->text, QStringLiteral("1 / %1쪽").arg(finished));
}

// A hook's exception while counting stops the count and is kept for whoever shows the pages.
TEST_F(PreviewPagesTest, AHooksExceptionStopsTheCount) {
    struct Broken {};
    Ledger ledger(3000, QStringLiteral("- %1 -"));
    ledger.report.detail().afterPrint([](BandContext &ctx) {
        if (ctx.row() == 2000) throw Broken{};
    });
    PreviewPages pages{Job(ledger.report)};
    pages.hold(1, 1);
    bool failed = false;
    QObject::connect(&pages, &PreviewPages::failed, [&failed] { failed = true; });
    pages.startCounting();
    QElapsedTimer clock;
    clock.start();
    while (!failed && clock.elapsed() < 60000) QCoreApplication::processEvents();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(pages.isCounting());
    EXPECT_FALSE(pages.countDone());
    EXPECT_THROW(std::rethrow_exception(pages.error()), Broken);
}

} // namespace
