/*
 * Tests the fixed-point performance figures and the windows and prints built on them.
 * `PerformanceTest` logs in and registers one firm before each test. Its `dispatch` helper inserts
 * `CarMile` rows. `seedYear` lays down a 2024 whose sums the assertions recompute by hand. The
 * yearly table comes from `ReadMonthFigures` followed by `BuildYearTable`, and `TFMMaeMonth`
 * shows, previews and exports that table. `MaeMonthTest` and `DayResultTest` each own one window
 * through a `QPointer` that `TearDown` deletes. Message boxes, previews and opened sheets are read
 * back through script classes. Expected values go through `fixed`, so they compare as the same
 * scaled integers the code returns.
 */
#include "DispatchFixture.h"

#include "dispatch/FmCarBaeChaSt.h"
#include "dispatch/FmMaeMonth.h"
#include "dispatch/FmPrDayBaecha.h"
#include "dispatch/FmPrMonth.h"
#include "data/dispatch/Performance.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Progress.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/SheetFile.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

using namespace performance;
using qz::ui::MessageBox;

namespace {

qint64 fixed(double v) { return qint64(std::llround(v * kScale)); }

TEST(PerformanceFigures, RatesRoundFromExactSums) {
    struct Case {
        qint64 margin, billed;
        double rate, totalRate;
    };
    // The zero, negative-margin and zero-billed cases all expect 0, so no rate is ever negative or
    // divided by zero.
    const Case cases[] = {
        {43000, 4000000, 1.08, 1.08},            // 1.075 exactly: half up (floating point says 1.07499...)
        {333334, 1000000, 33.33, 33.33},
        {1074951, 100000000, 1.08, 1.07},        // 1.0750 after four decimals; the totals round once
        {0, 1000000, 0, 0},
        {-5000, 1000000, 0, 0},
        {5000, 0, 0, 0},
        {300000000000, 1000000000000, 30, 30},   // amounts past 2^31 won
    };
    for (const Case &c : cases) {
        // Names the failing margin/billed pair, since the loop would otherwise report only the
        // line.
        SCOPED_TRACE(std::to_string(c.margin) + "/" + std::to_string(c.billed));
        EXPECT_EQ(MarginRate(c.margin, c.billed), fixed(c.rate));
        EXPECT_EQ(TotalMarginRate(c.margin, c.billed), fixed(c.totalRate));
    }
    // `PerWorkDay` gives dispatches per working day at one decimal: 8 over 3 days is 2.666…, kept
    // as 2.7. Zero days yields 0 rather than a division.
    EXPECT_EQ(PerWorkDay(8, 3), fixed(2.7));
    EXPECT_EQ(PerWorkDay(1, 8), fixed(0.1));   // 0.125: half up
    EXPECT_EQ(PerWorkDay(5, 0), 0);
}

// A year of dispatches over a fresh database, and the rows the windows compute from it.
class PerformanceTest : public qz::test::DispatchFixture {
protected:
    // The `CarUser` firm name inserted here is what the prints later show as `QrLbUser`.
    void SetUp() override {
        app.loginAs(QStringLiteral("ADMIN1"), QStringLiteral("HI"));
        exec(QStringLiteral("insert into CarUser (SangHo) values ('대한중기(주)')"));
    }

    // Inserts one `CarMile` row with fixed `EnterName` and `UserNo`. Amounts go through
    // `bindMoney`, `payable` defaults to 0 and `gubun` defaults to empty.
    void dispatch(const QString &day, const QString &man, qint64 billed, qint64 payable = 0, const QString &gubun = {}) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarMile (StartDay, EnterName, WorkMan, ReqKeum, PayKeum, Gubun, "
                                               "UserNo) values (:D, '대한건설', :M, :R, :P, :G, 'KIM')"));
        q.bind(QStringLiteral("D"), day);
        // A null `man` binds SQL NULL, which keeps it distinct from an empty name; `seedYear`
        // inserts both kinds.
        if (man.isNull()) q.bindNull(QStringLiteral("M"));
        else q.bind(QStringLiteral("M"), man);
        q.bindMoney(QStringLiteral("R"), billed).bindMoney(QStringLiteral("P"), payable).bind(QStringLiteral("G"), gubun).exec();
    }

    // The year 2024 as the tests of the yearly table know it.
    void seedYear() {
        // 홍길동: March and May only.
        dispatch(QStringLiteral("2024-03-05"), QStringLiteral("홍길동"), 1000000, 666666);
        // March's margin is 1000000 − 666666 = 333334, i.e. 33.33 %. May's is 43000, i.e. 1.08 %;
        // both match the rate cases above.
        dispatch(QStringLiteral("2024-05-20"), QStringLiteral("홍길동"), 4000000, 3957000);
        // 김철수: every month at 30 %, one month past 2^31 won; eight dispatches on three days of June.
        for (int m = 1; m <= 12; ++m) {
            // Zero-pads the month, e.g. m = 7 gives `2024-07-01`.
            const QString day = QStringLiteral("2024-%1-01").arg(m, 2, 10, QLatin1Char('0'));
            // June is skipped here because the loop below seeds it separately.
            if (m == 6) continue;
            // July bills 3,000,000,000 and pays 2,100,000,000, still a 30 % margin on an amount
            // beyond 32 bits.
            dispatch(day, QStringLiteral("김철수"), m == 7 ? 3000000000 : 100000, m == 7 ? 2100000000 : 70000);
        }
        // `i % 3` spreads eight dispatches over June 1, 2 and 3. That gives 8 dispatches on 3 days
        // in June. For the year it gives 11 + 8 = 19 dispatches on 11 + 3 = 14 days.
        for (int i = 0; i < 8; ++i)
            dispatch(QStringLiteral("2024-06-0%1").arg(1 + i % 3), QStringLiteral("김철수"), 100000, 70000);
        // Not counted: no operator, another year.
        dispatch(QStringLiteral("2024-03-05"), QString(), 777);
        // Null and empty operator names, and days outside 2024, must leave every figure unchanged.
        dispatch(QStringLiteral("2024-03-05"), QStringLiteral(""), 777);
        dispatch(QStringLiteral("2023-12-31"), QStringLiteral("홍길동"), 777);
        dispatch(QStringLiteral("2025-01-01"), QStringLiteral("홍길동"), 777);
    }

    // On a miss, `row` records a non-fatal failure and returns a static default row, so the
    // caller's field reads still have a live object and fail as expectations instead of crashing.
    static const YearRow &row(const std::vector<YearRow> &table, const QString &name, Measure m) {
        for (const YearRow &r : table)
            if (r.name == name && r.measure == m) return r;
        static YearRow none;
        ADD_FAILURE() << "no row " << name.toStdString() << " " << MeasureName(m).toStdString();
        return none;
    }
};

TEST_F(PerformanceTest, TheYearTableFromOneStatement) {
    seedYear();
    // The second argument is the number of months the monthly average divides by.
    const std::vector<YearRow> table = BuildYearTable(ReadMonthFigures(conn(), QStringLiteral("2024")), 12);
    // Six rows per operator (in the database's order of names), then four totals.
    ASSERT_EQ(table.size(), 16u);
    QStringList order;
    // Builds `name:measure` keys so the order can be compared as plain strings.
    for (const YearRow &r : table) order << r.name + u':' + MeasureName(r.measure);
    EXPECT_EQ(order.first(), QStringLiteral("김철수:매출액"));
    EXPECT_EQ(order.mid(6, 6),
              (QStringList{QStringLiteral("홍길동:매출액"), QStringLiteral("홍길동:매입액"), QStringLiteral("홍길동:매총익"),
                           QStringLiteral("홍길동:이익율"), QStringLiteral("홍길동:월건수"), QStringLiteral("홍길동:일평균")}));
    // The total rows carry only four measures; there is no dispatch count or per-day row for them.
    EXPECT_EQ(order.mid(12), (QStringList{QStringLiteral("계:매출액"), QStringLiteral("계:매입액"), QStringLiteral("계:매총익"),
                                          QStringLiteral("계:이익율")}));

    const YearRow &hong = row(table, QStringLiteral("홍길동"), Measure::Sales);
    // `months` is zero-based, so index 2 is March and index 4 is May.
    EXPECT_EQ(hong.months[2], fixed(1000000));
    EXPECT_EQ(hong.months[4], fixed(4000000));
    // A month without dispatches is an empty optional, not zero.
    EXPECT_FALSE(hong.months[0].has_value());   // empty, not 0
    EXPECT_EQ(hong.total, fixed(5000000));
    // 5,000,000 / 12 = 416,666.67 is truncated, unlike the rates, which round.
    EXPECT_EQ(hong.average, fixed(416666));     // 5,000,000 / 12, cut
    const YearRow &hongRate = row(table, QStringLiteral("홍길동"), Measure::MarginRate);
    EXPECT_EQ(hongRate.months[2], fixed(33.33));
    EXPECT_EQ(hongRate.months[4], fixed(1.08));
    // The year's rate comes from summed margins: 376334 over 5,000,000.
    EXPECT_EQ(hongRate.total, MarginRate(1000000 - 666666 + 4000000 - 3957000, 5000000));
    EXPECT_EQ(row(table, QStringLiteral("홍길동"), Measure::Dispatches).total, fixed(2));

    const YearRow &kim = row(table, QStringLiteral("김철수"), Measure::Sales);
    EXPECT_EQ(kim.months[6], fixed(3000000000));
    EXPECT_EQ(kim.months[5], fixed(800000));
    // 3,000,000,000 for July, plus ten other months at 100,000, plus 800,000 for June, gives
    // 3,001,800,000.
    EXPECT_EQ(kim.total, fixed(3000000000 + 10 * 100000 + 800000));
    // Twelve months at 30 % are 30 % for the year, not 360 %.
    const YearRow &kimRate = row(table, QStringLiteral("김철수"), Measure::MarginRate);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(kimRate.months[size_t(m)], fixed(30)) << m;
    EXPECT_EQ(kimRate.total, fixed(30));
    EXPECT_EQ(kimRate.average, fixed(30));
    const YearRow &kimPerDay = row(table, QStringLiteral("김철수"), Measure::PerWorkDay);
    // June is 8 dispatches over 3 days (2.7); January is 1 over 1.
    EXPECT_EQ(kimPerDay.months[5], fixed(2.7));
    EXPECT_EQ(kimPerDay.months[0], fixed(1));
    EXPECT_EQ(kimPerDay.total, PerWorkDay(19, 14));
    EXPECT_EQ(row(table, QStringLiteral("김철수"), Measure::Dispatches).months[5], fixed(8));

    const YearRow &sales = row(table, TotalName(), Measure::Sales);
    // March totals are 1,000,000 from one operator and 100,000 from the other.
    EXPECT_EQ(sales.months[2], fixed(1000000 + 100000));
    EXPECT_EQ(sales.total, hong.total + kim.total);
    EXPECT_EQ(row(table, TotalName(), Measure::Margin).total,
              row(table, QStringLiteral("홍길동"), Measure::Margin).total + row(table, QStringLiteral("김철수"), Measure::Margin).total);
    // The totals' rate is that of the summed margins and amounts, not an average of rates.
    const YearRow &rate = row(table, TotalName(), Measure::MarginRate);
    // May is (43000 + 30000) / (4000000 + 100000), about 1.78 %.
    EXPECT_EQ(rate.months[4], TotalMarginRate(43000 + 30000, 4100000));
    // Dividing by `kScale` turns the scaled totals back into won, which is what `TotalMarginRate`
    // takes.
    EXPECT_EQ(rate.total, TotalMarginRate((sales.total - row(table, TotalName(), Measure::Purchases).total) / kScale,
                                          sales.total / kScale));

    // The monthly average divides by the months chosen.
    EXPECT_EQ(row(BuildYearTable(ReadMonthFigures(conn(), QStringLiteral("2024")), 2), QStringLiteral("홍길동"), Measure::Sales).average,
              fixed(2500000));
}

class MaeMonthTest : public PerformanceTest {
protected:
    // `data()` is null if the window is already gone, and deleting null does nothing. The window
    // is removed before the base fixture tears down.
    void TearDown() override {
        delete w.data();
        PerformanceTest::TearDown();
    }

    // Clears message boxes recorded while opening, so a test's `shown()` holds only its own.
    void open() {
        w = new TFMMaeMonth;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        MessageBox::Script::clear();
    }

    void search(const QString &year, int months) {
        w->cbYear_1->setCurrentIndex(w->cbYear_1->findText(year));
        // Index 0 means one month, so `months - 1` selects the count.
        w->cbMon->setCurrentIndex(months - 1);
        click(w->btnSearch);
    }

    QString cell(int row, int column) { return w->RDMaeChul.data(w->RDMaeChul.index(row, column)).toString(); }

    qz::report::PreviewScript previews;
    // Held as a `QPointer` so that `TearDown` never deletes a window twice.
    QPointer<TFMMaeMonth> w;
};

TEST_F(MaeMonthTest, SearchShowsTheYearAndRefusesWithoutAMonthCount) {
    seedYear();
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("개인별 실적 현황"));
    EXPECT_EQ(w->cbYear_1->currentText(), QString::number(qz::os::today().year()));
    // The year combo lists 33 years and starts on the current one.
    EXPECT_EQ(w->cbYear_1->count(), 33);
    EXPECT_TRUE(w->PlDisplay->isVisible());

    // Without a month count, search refuses: it shows one message, moves focus to `cbMon` and
    // leaves `RDMaeChul` closed.
    click(w->btnSearch);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("월평균을 산출하는데 포함시킬 월의 갯수를 입력하세요.")});
    EXPECT_TRUE(w->cbMon->hasFocus());
    EXPECT_FALSE(w->RDMaeChul.isOpen());
    click(w->btnPreview);
    EXPECT_EQ(shown().last(), QStringLiteral("먼저 자료를 불러오세요"));

    MessageBox::Script::clear();
    search(QStringLiteral("2024"), 12);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(w->RDMaeChul.rowCount(), 16);
    EXPECT_TRUE(w->btnSearch->isEnabled());
    EXPECT_FALSE(w->PlProcess->isVisible());
    // Searching selects the grid's first row.
    EXPECT_EQ(w->GridMonth->currentIndex().row(), 0);
    // As the grid shows them: "#,0.##", empty where no dispatch set the month.
    EXPECT_EQ(YearTableModel::ColumnName(2), QStringLiteral("1월"));
    EXPECT_EQ(cell(6, 0), QStringLiteral("홍길동"));
    // Row 6 is the second operator's sales. Column 4 is March, and column 2 (January) is blank
    // because that month is empty.
    EXPECT_EQ(cell(6, 4), QStringLiteral("1,000,000"));
    EXPECT_EQ(cell(6, 2), QString());
    EXPECT_EQ(cell(6, 14), QStringLiteral("416,666"));
    EXPECT_EQ(cell(9, 1), QStringLiteral("이익율"));
    // Row 9 is that operator's margin rate; column 6 is May.
    EXPECT_EQ(cell(9, 6), QStringLiteral("1.08"));
    // Row 5 is the first operator's per-day row; column 7 is June.
    EXPECT_EQ(cell(5, 7), QStringLiteral("2.7"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("3,000,000,000"));
    // Row 12 is the first total row.
    EXPECT_EQ(cell(12, 0), QStringLiteral("계"));

    // A search that fails leaves the table empty, not half filled.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CARMILE alter column WORKMAN to WORKMAN_OLD"));
    // Renaming `WORKMAN` makes the statement fail. The model must end with zero rows, one message
    // and the search button enabled again.
    search(QStringLiteral("2024"), 12);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(w->RDMaeChul.rowCount(), 0);
    EXPECT_TRUE(w->btnSearch->isEnabled());
    MessageBox::Script::clear();
    // With no rows loaded, printing refuses and returns focus to the search button.
    click(w->btnPrint);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("자료를 먼저 검색하세요")});
    EXPECT_TRUE(w->btnSearch->hasFocus());
}

TEST_F(MaeMonthTest, PreviewAndExportOfTheSearchedYear) {
    seedYear();
    open();
    search(QStringLiteral("2024"), 12);
    // The preview must use the searched year, 2024, not the year now chosen in the combo.
    w->cbYear_1->setCurrentIndex(w->cbYear_1->findText(QStringLiteral("2030")));   // not searched
    // The grid's current row must survive the preview, as checked at the end of this block.
    w->GridMonth->setCurrentIndex(w->RDMaeChul.index(7, 3));
    click(w->btnPreview);
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    const qz::report::Document doc = qz::report::PreviewScript::previewed().first();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsNamed(u"QrLbTitle"), QStringList{QStringLiteral("2024년도 개인별 실적 현황(종합)")});
    EXPECT_EQ(doc.textsNamed(u"QrLbDate"), QStringList{QStringLiteral("출력일 : ") + qz::os::today().toString(QStringLiteral("yyyy-MM-dd"))});
    // The name on an operator's first line only; empty months print 0; 25 lines on the page.
    EXPECT_EQ(doc.textsNamed(u"NAME"), (QStringList{QStringLiteral("김철수"), QStringLiteral("홍길동"), QStringLiteral("계")}));
    EXPECT_EQ(doc.textsNamed(u"GUBUN").size(), 16);
    EXPECT_EQ(doc.textsNamed(u"M1").at(6), QStringLiteral("0"));
    EXPECT_EQ(doc.textsNamed(u"M3").at(9), QStringLiteral("33.33"));
    // The first line's total is the 3,001,800,000 sum traced above.
    EXPECT_EQ(doc.textsNamed(u"TOTAL").at(0), QStringLiteral("3,001,800,000"));
    // 16 data lines plus 9 blank lines fill the 25 lines of the page.
    EXPECT_EQ(doc.pages.front().detailCount(), 25);
    EXPECT_EQ(doc.pages.front().detailCount(true), 9);
    EXPECT_EQ(doc.textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
    EXPECT_EQ(w->GridMonth->currentIndex().row(), 7);

    qz::sheet::Opener::Script opener(true);
    // Sets the export folder in the ini file before `BtnExcel` writes the sheet.
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
    click(w->BtnExcel);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(s.name, QStringLiteral("2024년도 개인별 실적 현황"));
    EXPECT_EQ(s.at(1, 5).text, QStringLiteral("2024년도 개인별 실적 현황"));
    // Header row 3 puts the name in column 1 and January in column 3, so month m sits in column m
    // + 2, followed by the average and the total.
    EXPECT_EQ(s.at(3, 1).text, QStringLiteral("성명"));
    EXPECT_EQ(s.at(3, 3).text, QStringLiteral("1월"));
    EXPECT_EQ(s.at(3, 15).text, QStringLiteral("월평균"));
    EXPECT_EQ(s.at(3, 16).text, QStringLiteral("합계"));
    // Table row r lands on sheet row r + 4, so sheet row 10 is grid row 6.
    EXPECT_EQ(s.at(10, 1).text, QStringLiteral("홍길동"));
    // Unlike the grid, an empty month is written as the number 0.
    EXPECT_TRUE(s.at(10, 3).isNumber());
    EXPECT_EQ(s.at(10, 3).number(), 0);
    // Sheet row 13 is grid row 9, the May rate.
    EXPECT_EQ(s.at(13, 7).number(), 1.08);
    // Sheet row 4, column 9 is July's 3,000,000,000 as a number.
    EXPECT_EQ(s.at(4, 9).number(), 3000000000.0);
    // 16 rows starting at row 4 end at row 19.
    EXPECT_EQ(s.lastRow(), 19);
}

// With 25 lines per page, 25 rows fill one page with no blanks. 26 rows spill one line onto page
// two, which 24 blank lines then fill.
TEST_F(PerformanceTest, TheYearPrintFillsItsLastPageWithBlankLines) {
    for (const int rows : {25, 26}) {
        SCOPED_TRACE(rows);
        // Default rows are enough, since only line and page counts are checked.
        const std::vector<YearRow> table(static_cast<size_t>(rows));
        TFMPrMonth form(QStringLiteral("2024"), table);
        const qz::report::Document doc = qz::report::layout(form.QuickRep1);
        ASSERT_EQ(doc.pageCount(), rows == 25 ? 1 : 2);
        EXPECT_EQ(doc.pages.back().detailCount(), 25);
        EXPECT_EQ(doc.pages.back().detailCount(true), rows == 25 ? 0 : 24);
    }
}

class DayResultTest : public PerformanceTest {
protected:
    // Dropping the unique constraint allows two register entries to share a name.
    void SetUp() override {
        PerformanceTest::SetUp();
        // An older database, where two register entries may share a name.
        conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CONSULTANT drop constraint UQ_CONSULTANT_NAME"));
    }
    void TearDown() override {
        delete w.data();
        PerformanceTest::TearDown();
    }

    void member(const QString &name, const QString &depart, const QString &code) {
        exec(QStringLiteral("insert into CONSULTANT (NAME, DEPART, SCODE) values (:P1, :P2, :P3)"), {name, depart, code});
    }

    // Returns nothing unless exactly one preview was recorded. It overwrites `w`, so a caller
    // reusing the fixture must delete the previous window first.
    std::optional<qz::report::Document> preview(const QString &day) {
        w = new TfmCarBaeChaSt;
        w->show();
        MessageBox::Script::clear();
        qz::report::PreviewScript::clear();
        w->DeStartDay->setDateText(day);
        click(w->btnPreview);
        if (qz::report::PreviewScript::previewed().size() != 1) return std::nullopt;
        return qz::report::PreviewScript::previewed().first();
    }

    qz::report::PreviewScript previews;
    QPointer<TfmCarBaeChaSt> w;
};

TEST_F(DayResultTest, TheTeamsDayAndAllTimeSideBySide) {
    member(QStringLiteral("김철수"), QStringLiteral("배차팀"), QStringLiteral("001"));
    // The duplicated name must still print one line, with its dispatches counted once.
    member(QStringLiteral("김철수"), QStringLiteral("배차팀"), QStringLiteral("002"));   // the same name twice
    member(QStringLiteral("이영희"), QStringLiteral("배차팀"), QStringLiteral("003"));
    member(QStringLiteral("박민수"), QStringLiteral("영업팀"), QStringLiteral("004"));
    const QString day = QStringLiteral("2015-05-31");
    // This dispatch is expected under `HYUN` and the next under `CHA`, for that member on that
    // day.
    dispatch(day, QStringLiteral("김철수"), 3000000000, 0, QStringLiteral("현"));   // past 2^31 won
    dispatch(day, QStringLiteral("김철수"), 200000, 0, QStringLiteral("차"));
    // An empty `gubun` counts only in the totals: 3,000,000,000 + 200,000 + 50,000 = 3,000,250,000
    // for `ATOTAL`.
    dispatch(day, QStringLiteral("김철수"), 50000, 0, QStringLiteral(""));          // in the totals only
    // The day before adds 70,000 to `CUMKYEYAK` and to the all-time total, giving 3,000,320,000.
    dispatch(QStringLiteral("2015-05-30"), QStringLiteral("김철수"), 70000, 0, QStringLiteral("계"));
    // This member's only dispatch is earlier in the month. It shows as 10,000 under `CUMKUNE` and
    // `CUMTOTAL`, with no day line.
    dispatch(QStringLiteral("2015-05-01"), QStringLiteral("이영희"), 10000, 0, QStringLiteral("구"));
    // Members outside the '배차팀' department, and names in no register, appear in no figure.
    dispatch(day, QStringLiteral("박민수"), 999, 0, QStringLiteral("현"));          // not of the team
    dispatch(day, QStringLiteral("최없음"), 999, 0, QStringLiteral("현"));          // in no register

    const auto doc = preview(day);
    ASSERT_TRUE(doc) << shown().join(u'|').toStdString();
    EXPECT_EQ(doc->title, QStringLiteral("일일 실적 현황"));
    EXPECT_EQ(doc->textsNamed(u"lbYear"), QStringList{QStringLiteral("2015")});
    EXPECT_EQ(doc->textsNamed(u"lbMon"), QStringList{QStringLiteral("05")});
    EXPECT_EQ(doc->textsNamed(u"lbDay"), QStringList{QStringLiteral("31")});
    // 31 May 2015 fell on a Sunday.
    EXPECT_EQ(doc->textsNamed(u"lbWeek"), QStringList{QStringLiteral("일요일")});
    EXPECT_EQ(doc->pages.front().orientation, QPageLayout::Portrait);
    // One line pair per member, each counted once.
    EXPECT_EQ(doc->textsNamed(u"ANAME"), (QStringList{QStringLiteral("김철수"), QStringLiteral("이영희")}));
    EXPECT_EQ(doc->textsNamed(u"HYUN"), (QStringList{QStringLiteral("3,000,000,000"), QStringLiteral("0")}));
    EXPECT_EQ(doc->textsNamed(u"CHA"), (QStringList{QStringLiteral("200,000"), QStringLiteral("0")}));
    EXPECT_EQ(doc->textsNamed(u"KYEYAK"), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    // A member without dispatches that day: an empty day total, his all-time figures below.
    EXPECT_EQ(doc->textsNamed(u"ATOTAL"), QStringList{QStringLiteral("3,000,250,000")});
    EXPECT_EQ(doc->textsNamed(u"CUMTOTAL"), (QStringList{QStringLiteral("3,000,320,000"), QStringLiteral("10,000")}));
    EXPECT_EQ(doc->textsNamed(u"CUMKYEYAK"), (QStringList{QStringLiteral("70,000"), QStringLiteral("0")}));
    EXPECT_EQ(doc->textsNamed(u"CUMKUNE"), (QStringList{QStringLiteral("0"), QStringLiteral("10,000")}));
    EXPECT_EQ(doc->textsNamed(u"CumCaption"), QStringList(2, QStringLiteral("누 계")));
    EXPECT_EQ(doc->textsNamed(u"SumHYUN"), QStringList{QStringLiteral("3,000,000,000")});
    EXPECT_EQ(doc->textsNamed(u"SumATOTAL"), QStringList{QStringLiteral("3,000,250,000")});
    // 3,000,320,000 + 10,000 from both members' all-time totals.
    EXPECT_EQ(doc->textsNamed(u"SumCUMTOTAL"), QStringList{QStringLiteral("3,000,330,000")});
    EXPECT_EQ(doc->textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
}

// As the day sheet: the last page carries its number and the firm's name once, under the
// sums; the pages before it in their footer.
TEST_F(DayResultTest, EveryPageCarriesItsNumberAndTheFirmOnce) {
    // Two members fit one page, while forty spill onto further pages.
    for (const int members : {2, 40}) {
        SCOPED_TRACE(members);
        exec(QStringLiteral("delete from CONSULTANT"));
        for (int i = 0; i < members; ++i)
            member(QStringLiteral("담당%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("배차팀"),
                   QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        // Removes the previous round's window before `preview` replaces `w`.
        delete w.data();
        const auto doc = preview(QStringLiteral("2015-05-31"));
        ASSERT_TRUE(doc) << shown().join(u'|').toStdString();
        ASSERT_EQ(doc->pageCount() > 1, members > 2);
        for (int p = 0; p < doc->pageCount(); ++p) {
            const qz::report::Page &page = doc->pages[size_t(p)];
            EXPECT_EQ(page.textsNamed(u"QrPageNo"), QStringList{QString::number(p + 1)}) << p;
            // The firm name appears exactly once per page, in either `QrLbUser` or `QrLbUser2`.
            EXPECT_EQ(page.textsNamed(u"QrLbUser") + page.textsNamed(u"QrLbUser2"), QStringList{QStringLiteral("대한중기(주)")})
                << p;
        }
        EXPECT_EQ(doc->pages.back().textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
        // The sums print once, on the last page only.
        EXPECT_EQ(doc->textsNamed(u"SumATOTAL").size(), 1);
    }
}

TEST_F(DayResultTest, WithoutADispatchTeamNothingPrints) {
    member(QStringLiteral("박민수"), QStringLiteral("영업팀"), QStringLiteral("004"));
    // A register with no '배차팀' member yields no preview and one message.
    EXPECT_FALSE(preview(QStringLiteral("2015-05-31")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("담당자등록 메뉴에서 부서를 '배차팀'으로 하는 담당자를 등록하신후 이용하세요")});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("일일 배차 현황"));
    EXPECT_EQ(w->size(), QSize(345, 180));

    // A new window starts on today.
    TfmCarBaeChaSt fresh;
    // A window built directly starts its date on today.
    EXPECT_EQ(fresh.DeStartDay->date(), qz::os::today());
    // `WeekdayName` is static; 1 January 2024 was a Monday.
    EXPECT_EQ(TFmPrDayBaecha::WeekdayName(QDate(2024, 1, 1)), QStringLiteral("월요일"));
}

} // namespace
