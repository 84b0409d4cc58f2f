/*
 * Drives the receivables window TFmTotalBiz and the vehicle payables window TFmTotalBizSupp with
 * real widget events against the fixture's database. Each test seeds rows with addClient and
 * addMile, opens a window with open<T>(), then reads the grid through lines() and the three footer
 * edits through totals(). The fixture's w pointer is shared by every helper and deleted in
 * TearDown. The tests cover searches, the two period radio groups, the tax box, the name search
 * box, printing captured by PreviewScript and export captured by the sheet opener script,
 * including failed outputs that must leave earlier results in place.
 */
#include "AccountsFixture.h"
#include "AccountsWindows.h"

#include "accounts/FmTotalBiz.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "support/SheetFile.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

using qz::report::Document;
using qz::report::PreviewScript;
using qz::test::addClient;
using qz::test::addMile;
using qz::ui::MessageBox;

namespace {

using TotalBizLine = qz::test::SummaryLine;

// Logs in and stores one company name before each test, then gives helpers that open a window and
// read its grid and totals.
class FmTotalBizTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        // The single CarUser row holds the company name that the printed last page shows as
        // QrLbUser2.
        exec(QStringLiteral("insert into CarUser (SangHo) values ('우리중기')"));
    }
    void TearDown() override {
        // QPointer turns null once a test has deleted the window itself, so this delete then does
        // nothing instead of deleting twice.
        delete w.data();
        DispatchFixture::TearDown();
    }

    template <class T>
    void open() {
        // Overwrites w without deleting an earlier window, so a test that reopens must delete the
        // previous window first, as the tax test does.
        w = new T;
        w->show();
        QApplication::setActiveWindow(w);
        // The clicks that follow need a mapped window. ASSERT inside this void helper returns only
        // from the helper, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    QList<TotalBizLine> lines() { return qz::test::summaryLines(*w); }
    // The order is owed, settled, outstanding (CeRunHap, CeSuKeumHap, CeChaHap), and every
    // expected list below follows it.
    QList<qint64> totals() { return {w->CeRunHap->value(), w->CeSuKeumHap->value(), w->CeChaHap->value()}; }
    void choosePeriod(const QString &from, const QString &to) {
        // Clicks item 0 of rg2 at a point 6 pixels in, at half height, to choose the period. As
        // the period test asserts, this clears rg1 and enables the date edits.
        QTest::mouseClick(w->rg2->item(0), Qt::LeftButton, {}, QPoint(6, w->rg2->item(0)->height() / 2));
        qz::test::typeDate(w->DeGiGan_1, from);
        qz::test::typeDate(w->DeGiGan_2, to);
    }
    // Clients with dispatch rows of rising amounts, named so that their order is known.
    void seedClients(int n) {
        for (int i = 1; i <= n; ++i) {
            // Zero-padding to three digits keeps text order equal to numeric order for up to 999
            // clients.
            const QString name = QStringLiteral("거래처%1").arg(i, 3, 10, QLatin1Char('0'));
            addClient(conn(), name);
            // Client i owes 1100*i (1000*i billed plus 100*i tax) and has 10*i collected, so n
            // clients owe 1100*n(n+1)/2 in all. For n=3 that is 6600 owed and 60 collected.
            addMile(conn(), {.client = name, .billed = 1000 * i, .vat = 100 * i, .collected = 10 * i});
        }
    }

    // A QPointer, so that a window deleted during a test leaves w null.
    QPointer<TFmOutstanding> w;
};

// Names are compared after trimming, so " 가람중기" and "가람중기 " merge into one line: 6000 billed plus
// 600 tax gives 6600, less 1100 collected gives 5500. 나무상사 owes -2200 with nothing collected and
// 빈손 has no rows, so neither is listed.
TEST_F(FmTotalBizTest, ReceivablesOpenSearchedInNameOrderWithTheirTotals) {
    addClient(conn(), QStringLiteral("한빛건설"));
    addClient(conn(), QStringLiteral(" 가람중기"));
    addClient(conn(), QStringLiteral("나무상사"));
    addClient(conn(), QStringLiteral("빈손"));
    addMile(conn(), {.client = QStringLiteral("한빛건설"), .billed = 100000, .vat = 10000, .collected = 30000});
    addMile(conn(), {.client = QStringLiteral("가람중기 "), .billed = 5000, .vat = 500});
    addMile(conn(), {.client = QStringLiteral("가람중기"), .billed = 1000, .vat = 100, .collected = 1100});
    addMile(conn(), {.client = QStringLiteral("나무상사"), .billed = -2000, .vat = -200});
    open<TFmTotalBiz>();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("거래처별 미수금 현황"));
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("거래처별 미수금 현황"));
    EXPECT_FALSE(w->cbVat->isVisible());
    EXPECT_EQ(w->rg1->itemIndex(), 0);
    EXPECT_EQ(w->rg2->itemIndex(), -1);
    EXPECT_FALSE(w->DeGiGan_1->isEnabled());
    EXPECT_EQ(w->DeGiGan_1->date(), qz::os::today());
    EXPECT_TRUE(w->Panel3->isVisible());
    // Calling the timer handler directly hides the start panel without waiting for the timer.
    w->Timer1Timer();
    EXPECT_FALSE(w->Panel3->isVisible());
    EXPECT_FALSE(w->PlDisplay->isVisible());

    const QList<TotalBizLine> want{{QStringLiteral("가람중기"), 6600, 1100, 5500}, {QStringLiteral("한빛건설"), 110000, 30000, 80000}};
    EXPECT_EQ(lines(), want);
    // 116600 = 6600 + 110000, 31100 = 1100 + 30000 and 85500 = 5500 + 80000.
    EXPECT_EQ(totals(), (QList<qint64>{116600, 31100, 85500}));
    EXPECT_EQ(w->GridJaeKo->footerText(0), QStringLiteral("총계"));
    EXPECT_EQ(w->GridJaeKo->footerText(1), QStringLiteral("116,600"));
    EXPECT_EQ(w->GridJaeKo->footerText(2), QStringLiteral("31,100"));
    EXPECT_EQ(w->GridJaeKo->footerText(3), QStringLiteral("85,500"));
    EXPECT_EQ(w->GridJaeKo->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("매출액(청구금액+세액)"));

    // A title click leaves the name order; F2 searches again.
    QTest::mouseClick(w->GridJaeKo->view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w->GridJaeKo->view()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(lines(), want);
    // 3000 on top of the earlier -2200 gives 800 owed, so 나무상사 now qualifies and sorts between the
    // other two. It appears only after F2 searches again.
    addMile(conn(), {.client = QStringLiteral("나무상사"), .billed = 3000});
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(lines()[1], (TotalBizLine{QStringLiteral("나무상사"), 800, 0, 800}));
    EXPECT_TRUE(shown().isEmpty());
}

// 2024-02-29 lies before the March period, while both end days lie inside it. The period search
// therefore sums 200 + 400 = 600, which shows that both bounds are inclusive.
TEST_F(FmTotalBizTest, APeriodOfDispatchDatesAndItsDateChecks) {
    addClient(conn(), QStringLiteral("한빛건설"));
    addMile(conn(), {.day = QStringLiteral("2024-02-29"), .client = QStringLiteral("한빛건설"), .billed = 100});
    addMile(conn(), {.day = QStringLiteral("2024-03-01"), .client = QStringLiteral("한빛건설"), .billed = 200});
    addMile(conn(), {.day = QStringLiteral("2024-03-31"), .client = QStringLiteral("한빛건설"), .billed = 400});
    open<TFmTotalBiz>();
    EXPECT_EQ(totals().first(), 700);

    choosePeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    // The two radio groups act as one choice, so picking rg2 clears rg1.
    EXPECT_EQ(w->rg1->itemIndex(), -1);
    EXPECT_TRUE(w->DeGiGan_1->isEnabled());
    EXPECT_EQ(totals().first(), 700);   // choosing does not search
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    EXPECT_EQ(totals(), (QList<qint64>{600, 0, 600}));
    EXPECT_EQ(w->SearchedPeriod().from, QStringLiteral("2024-03-01"));

    // Start after end: nothing, every total 0.
    choosePeriod(QStringLiteral("2024-04-01"), QStringLiteral("2024-03-01"));
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(totals(), (QList<qint64>{0, 0, 0}));

    // A date that is no date stops the search whichever period is chosen; the rows stay.
    choosePeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    w->DeGiGan_1->clear();
    // Choosing the whole period again disables the date edits, yet the cleared start date is still
    // checked when the search runs.
    QTest::mouseClick(w->rg1->item(0), Qt::LeftButton, {}, QPoint(6, w->rg1->item(0)->height() / 2));
    EXPECT_FALSE(w->DeGiGan_1->isEnabled());
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("날짜를 바르게 입력하세요")});
    EXPECT_EQ(totals().first(), 600);
}

// Payables are grouped by vehicle, and rows marked 완료 count as paid. 경기12가3456 owes 105 + 105 =
// 210 with 105 paid. 서울34나5678 owes -15 and has paid -15; neither side is above zero, so it is
// left out.
TEST_F(FmTotalBizTest, PayablesStartWithoutTaxAndTheBoxAddsItToBothSides) {
    addMile(conn(), {.car = QStringLiteral("경기12가3456"), .payable = 105, .paid = QStringLiteral("완료")});
    addMile(conn(), {.car = QStringLiteral("경기12가3456"), .payable = 105});
    addMile(conn(), {.car = QStringLiteral("서울34나5678"), .payable = -15, .paid = QStringLiteral("완료")});
    open<TFmTotalBizSupp>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("차주별 미지급금 현황"));
    EXPECT_TRUE(w->cbVat->isVisible());
    EXPECT_FALSE(w->cbVat->isChecked());
    EXPECT_EQ(w->GridJaeKo->footerText(0), QStringLiteral("합계"));
    EXPECT_EQ(lines(), (QList<TotalBizLine>{{QStringLiteral("경기12가3456"), 210, 105, 105}}));

    QTest::mouseClick(w->cbVat, Qt::LeftButton, {}, QPoint(6, w->cbVat->height() / 2));
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("차주별 미지급금 현황 (VAT포함)"));
    // Tax is rounded per row: 105 * 0.1 + 0.5 truncates to 11. Each row adds 11 to its side,
    // giving 210 + 22 = 232 owed and 105 + 11 = 116 paid.
    EXPECT_EQ(lines(), (QList<TotalBizLine>{{QStringLiteral("경기12가3456"), 232, 116, 116}}));
    QTest::mouseClick(w->cbVat, Qt::LeftButton, {}, QPoint(6, w->cbVat->height() / 2));
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("차주별 미지급금 현황 (VAT제외)"));
    EXPECT_EQ(totals(), (QList<qint64>{210, 105, 105}));

    // Every opening starts unticked again.
    delete w.data();
    open<TFmTotalBizSupp>();
    EXPECT_FALSE(w->cbVat->isChecked());
}

// Names sort 가람, 나무상사, 나무중기, 다솜 as rows 0 to 3. Return in SearchEdit moves the grid's current row
// to the first name that begins with the typed text. The padded " 나무중 " still lands on row 2, and
// an empty text goes to row 0.
TEST_F(FmTotalBizTest, TheNameSearchFindsTheFirstNameThatBeginsSo) {
    for (const char16_t *n : {u"가람", u"나무상사", u"나무중기", u"다솜"}) {
        addClient(conn(), QString::fromUtf16(n));
        addMile(conn(), {.client = QString::fromUtf16(n), .billed = 10});
    }
    open<TFmTotalBiz>();
    const struct {
        QString typed;
        int row;
    } cases[] = {{QStringLiteral("나무"), 1}, {QStringLiteral("다"), 3}, {QStringLiteral("없는"), 3}, {QString(), 0},
                 {QStringLiteral(" 나무중 "), 2}};
    for (const auto &c : cases) {
        // Clearing first keeps each case from appending to the previous case's text.
        w->SearchEdit->clear();
        type(w->SearchEdit, c.typed);
        QTest::keyClick(w->SearchEdit, Qt::Key_Return);
        EXPECT_EQ(w->GridJaeKo->currentRow(), c.row) << c.typed.toStdString();
    }
}

TEST_F(FmTotalBizTest, AFailedSearchKeepsTheRowsAndTotalsOfTheOneBefore) {
    seedClients(3);
    open<TFmTotalBiz>();
    const QList<TotalBizLine> before = lines();
    const QList<qint64> beforeTotals = totals();
    ASSERT_EQ(before.size(), 3);

    // One more billed unit lets the final search prove it read fresh data, because the first total
    // grows by exactly 1.
    addMile(conn(), {.client = QStringLiteral("거래처001"), .billed = 1});
    // Renaming the SuKeum column makes the next summary query fail. It is renamed back below so
    // the same window can search again successfully.
    exec(QStringLiteral("alter table CarMile alter column SuKeum to SuKeumGone"));
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    // Exactly one message is shown, PlDisplay is hidden again, and the grid rows and footer totals
    // stay as the last successful search left them.
    EXPECT_EQ(shown().size(), 1);
    EXPECT_FALSE(w->PlDisplay->isVisible());
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(totals(), beforeTotals);

    exec(QStringLiteral("alter table CarMile alter column SuKeumGone to SuKeum"));
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    EXPECT_EQ(totals().first(), beforeTotals.first() + 1);
}

// seedClients(1) gives 1100 owed. A further 500 + 50 is saved without touching the window, and
// after qz::test::settle the open summary shows 1650.
TEST_F(FmTotalBizTest, ADispatchSavedElsewhereUpdatesTheOpenSummary) {
    seedClients(1);
    open<TFmTotalBiz>();
    EXPECT_EQ(totals().first(), 1100);
    addMile(conn(), {.client = QStringLiteral("거래처001"), .billed = 500, .vat = 50});
    qz::test::settle();
    EXPECT_EQ(totals().first(), 1650);
    EXPECT_TRUE(shown().isEmpty());
}

// Pages of the printed list: 35 ruled rows each, the last one filled up, the totals at its
// foot in place of the page footer.
TEST_F(FmTotalBizTest, ThePrintedListHas35RowsAPageAndTheTotalsOnTheLast) {
    const struct {
        int rows;
        int pages;
        int fillOnLast;
    } cases[] = {{1, 1, 34}, {35, 1, 0}, {36, 2, 34}, {70, 2, 0}};
    PreviewScript previews;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        // Both tables are emptied so that each case holds exactly c.rows clients. The window
        // opened in the first case is reused and refreshed with SearchBtn.
        exec(QStringLiteral("delete from CarMile"));
        exec(QStringLiteral("delete from Business"));
        seedClients(c.rows);
        if (!w) open<TFmTotalBiz>();
        else QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
        // The current row is set to the last row so the test can check later that printing leaves
        // it there.
        w->GridJaeKo->setCurrentRow(c.rows - 1);
        // Drops the previews of earlier cases so that previewed() holds only this print.
        PreviewScript::clear();
        QTest::mouseClick(w->BtnPrint, Qt::LeftButton);
        ASSERT_EQ(PreviewScript::previewed().size(), 1);
        const Document &doc = PreviewScript::previewed().first();
        ASSERT_EQ(doc.pageCount(), c.pages);
        for (int p = 0; p < c.pages; ++p) {
            const qz::report::Page &page = doc.pages[size_t(p)];
            const bool last = p == c.pages - 1;
            EXPECT_EQ(page.detailCount(), 35);
            EXPECT_EQ(page.detailCount(true), last ? c.fillOnLast : 0);
            // QrLbUser appears on every page except the last, where QrLbUser2, holding the company
            // name from SetUp, takes its place.
            EXPECT_EQ(page.textsNamed(u"QrLbUser").size(), last ? 0 : 1);
            EXPECT_EQ(page.textsNamed(u"QrLbUser2"), last ? QStringList{QStringLiteral("우리중기")} : QStringList{});
            EXPECT_EQ(page.textsNamed(u"QrLbGiGan"),
                      QStringList{QStringLiteral("기간 : 전체 (%1 현재)").arg(qz::os::today().toString(QStringLiteral("yyyy-MM-dd")))});
        }
        // Client i owes 1100*i and has 10*i collected. For 35 rows, owed = 1100*35*36/2 = 693000
        // and settled = 10*630 = 6300.
        const qint64 owed = 1100LL * c.rows * (c.rows + 1) / 2, settled = 10LL * c.rows * (c.rows + 1) / 2;
        EXPECT_EQ(doc.textsNamed(u"QrLbRun"), QStringList{qz::db::formatWon(owed)});
        EXPECT_EQ(doc.textsNamed(u"QrLbOil"), QStringList{qz::db::formatWon(settled)});
        EXPECT_EQ(doc.textsNamed(u"QrLbCha"), QStringList{qz::db::formatWon(owed - settled)});
        // The summary stands at the foot of the last page.
        const auto &bands = doc.pages.back().bands;
        const auto summary = std::find_if(bands.begin(), bands.end(),
                                          [](const qz::report::PlacedBand &b) { return b.kind == qz::report::BandKind::Summary; });
        ASSERT_NE(summary, bands.end());
        // The bottom edge of the summary band sits at 297 - 20 = 277, within 0.01, so the band is
        // placed at the page foot rather than right after the last row.
        EXPECT_NEAR(summary->top + summary->height, 297 - 20, 0.01);
        EXPECT_EQ(w->GridJaeKo->currentRow(), c.rows - 1);   // back on the row it stood on
    }
}

TEST_F(FmTotalBizTest, OneRowLaysOutAsExpected) {
    seedClients(1);
    open<TFmTotalBizSupp>();
    // These rows are added after the window opened, so only the period search below brings them
    // into the grid.
    addMile(conn(), {.day = QStringLiteral("2024-03-05"), .car = QStringLiteral("경기12가3456"), .payable = 123456,
                     .paid = QStringLiteral("완료")});
    addMile(conn(), {.day = QStringLiteral("2024-03-06"), .car = QStringLiteral("경기12가3456"), .payable = 1000});
    choosePeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    PreviewScript previews;
    QTest::mouseClick(w->BtnPrint, Qt::LeftButton);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    QFile expected(QStringLiteral(QZ_ACCOUNTS_TEST_DIR "/expected/TotalBizSupp_one_row.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(PreviewScript::previewed().first().describeTexts(), QString::fromUtf8(expected.readAll()));
}

TEST_F(FmTotalBizTest, AReportStartsItsOwnPagesWhateverAnAbortedOneLeft) {
    // A source that fails half-way through its rows.
    class Failing : public qz::report::TableRows {
    public:
        using TableRows::TableRows;
        // Throws once position() reaches 20, partway through the first page's 35 rows.
        void next() override {
            TableRows::next();
            if (position() == 20) throw std::runtime_error("lost");
        }
    };
    const QStringList fields{QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("S"), QStringLiteral("R")};
    Failing failing(fields);
    qz::report::TableRows good(fields);
    for (int i = 0; i < 40; ++i) {
        failing.append({QStringLiteral("이름%1").arg(i), 1, 0, 1});
        good.append({QStringLiteral("이름%1").arg(i), 1, 0, 1});
    }
    // Both reports are built on PrTotalBizForm(). The second must lay out from page one, putting
    // 35 rows on the first page and 5 rows plus 30 fillers on the second.
    TFmPrOutstanding aborted(PrTotalBizForm(), failing, fields, {}, QString());
    EXPECT_THROW(qz::report::layout(aborted.QuickRep1), std::runtime_error);
    // {40, 0, 40} are the owed, settled and outstanding totals of 40 rows of 1, 0, 1.
    TFmPrOutstanding next(PrTotalBizForm(), good, fields, {40, 0, 40}, QString());
    const Document doc = qz::report::layout(next.QuickRep1);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].detailCount(), 35);
    EXPECT_EQ(doc.pages[1].detailCount(true), 30);
}

TEST_F(FmTotalBizTest, TheSpreadsheetFollowsTheGridAndEndsWithTheTotals) {
    seedClients(3);
    // Captures the exported file in opened() so that it can be read back below.
    qz::sheet::Opener::Script opener(true);
    open<TFmTotalBiz>();
    w->GridJaeKo->setCurrentRow(1);
    // The user moved the collected column in front of the billed one.
    w->GridJaeKo->view()->horizontalHeader()->moveSection(2, 1);
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->GridJaeKo->currentRow(), 1);
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(s.name, QStringLiteral("미수금현황"));
    EXPECT_EQ(s.at(1, 2).text, QStringLiteral("거래처별 미수금 현황"));
    EXPECT_EQ(s.at(3, 1).text, QStringLiteral("거래처명"));
    EXPECT_EQ(s.at(3, 2).text, QStringLiteral("수금액"));
    EXPECT_EQ(s.at(3, 3).text, QStringLiteral("매출액"));   // cut before "("
    EXPECT_EQ(s.at(3, 4).text, QStringLiteral("미수금액"));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.at(3 + i, 1).text, QStringLiteral("거래처%1").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(s.at(3 + i, 2).isNumber());
        EXPECT_DOUBLE_EQ(s.at(3 + i, 2).number(), 10 * i);
        EXPECT_DOUBLE_EQ(s.at(3 + i, 3).number(), 1100 * i);
        EXPECT_DOUBLE_EQ(s.at(3 + i, 4).number(), 1090 * i);
    }
    // Row 7 stays blank between the data rows 4 to 6 and the totals in row 8.
    EXPECT_FALSE(s.has(7, 1));
    // Each total stands under its own column, where the user moved it.
    EXPECT_EQ(s.at(8, 1).text, QStringLiteral("합계"));
    // 60 = 10 + 20 + 30 collected, 6600 = 1100 * (1 + 2 + 3) owed, and 6540 = 6600 - 60.
    EXPECT_DOUBLE_EQ(s.at(8, 2).number(), 60);
    EXPECT_DOUBLE_EQ(s.at(8, 3).number(), 6600);
    EXPECT_DOUBLE_EQ(s.at(8, 4).number(), 6540);
    EXPECT_EQ(s.lastRow(), 8);
}

TEST_F(FmTotalBizTest, OutputsOfAnEmptySummaryAreRefused) {
    qz::sheet::Opener::Script opener(true);
    PreviewScript previews;
    open<TFmTotalBizSupp>();
    QTest::mouseClick(w->BtnPrint, Qt::LeftButton);
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    // Print and export each refuse with the same message while the grid is empty, and neither
    // produces a document or a file.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("등록된 자료가 없습니다."), QStringLiteral("등록된 자료가 없습니다.")}));
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    EXPECT_TRUE(qz::sheet::Opener::Script::opened().isEmpty());
    // A zero total is written as 0.
    addMile(conn(), {.car = QStringLiteral("경기12가3456"), .payable = 0, .paid = QStringLiteral("완료")});
    // 0 + 10 owed with both rows paid gives an outstanding of exactly 0, while an owed amount
    // above zero keeps the line listed.
    addMile(conn(), {.car = QStringLiteral("경기12가3456"), .payable = 10, .paid = QStringLiteral("완료")});
    QTest::mouseClick(w->SearchBtn, Qt::LeftButton);
    // Drops the two refusal messages so that only messages from the export below would count.
    MessageBox::Script::clear();
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(s.name, QStringLiteral("미지급현황"));
    // One data row at row 4, a blank row 5, then the totals in row 6. The zero outstanding is
    // written as the number 0.
    EXPECT_EQ(s.at(6, 1).text, QStringLiteral("합계"));
    EXPECT_TRUE(s.at(6, 4).isNumber());
    EXPECT_DOUBLE_EQ(s.at(6, 4).number(), 0);
}

} // namespace
