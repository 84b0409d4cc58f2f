/*
 * Tests of the vehicle-by-item deduction window and of ReadDeductionTable behind it. Each test
 * seeds CarFee rows, picks a year and month in the combos and searches. It then reads the grid's
 * titles, rows and footer as displayed text. Together they cover the columns: five register
 * columns, one per item name, then a row total. They also cover one row per vehicle with fees that
 * month, the footer sums, the exported spreadsheet, and the F2 shortcut with its notice timer.
 */
#include "DeductionsFixture.h"

#include "data/accounts/Deductions.h"
#include "accounts/FMCarGongJae.h"
#include "platform/os/Today.h"
#include "platform/sheet/SheetOpener.h"
#include "support/SheetFile.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>

using qz::ui::MessageBox;

namespace {

// Registered in SetUp with spot, owner, operator and tonnage, so its row fills the five register
// columns.
const QString kCar = QStringLiteral("경기12가3456");
const QString kGone = QStringLiteral("인천99다9999");   // no longer in the register

class FMCarGongJaeTest : public qz::test::DeductionsFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        addCar({.carNo = kCar, .workSpot = QStringLiteral("판교"), .boss = QStringLiteral("김사장"),
                .carJu = QStringLiteral("김차주"), .ton = QStringLiteral("25톤")});
    }
    void TearDown() override {
        delete w.data();
        DeductionsFixture::TearDown();
    }
    void open() { w = show(new TFMCarGongJae); }
    // Selects the year and month by their combo text and then clicks the search button, as the
    // user does.
    void search(const QString &year, const QString &month) {
        w->cbYear_1->setCurrentIndex(w->cbYear_1->findText(year));
        w->cbMonth_1->setCurrentIndex(w->cbMonth_1->findText(month));
        QTest::mouseClick(w->btnSearch, Qt::LeftButton);
    }
    QStringList titles() {
        QStringList out;
        const qz::ui::GridModel *m = w->GridMonth->model();
        for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Reads displayText, so amounts compare as formatted ("3,500") and empty cells as empty
    // strings.
    QStringList row(int r) {
        QStringList out;
        const qz::ui::GridModel *m = w->GridMonth->model();
        for (int c = 0; c < m->columnCount(); ++c) out << m->displayText(r, c);
        return out;
    }
    QStringList footer() {
        QStringList out;
        for (int c = 0; c < w->GridMonth->model()->columnCount(); ++c) out << w->GridMonth->footerText(c);
        return out;
    }
    // March 2024: parking under two spellings, an item named like the total column,
    // an unregistered vehicle, and items and days that stay out.
    void seedMarch() {
        addFee(kCar, QStringLiteral("2024-03-01"), QStringLiteral("주차비"), 1000);
        addFee(kCar, QStringLiteral("2024-03-31"), QStringLiteral("주차비"), 2000);
        addFee(kCar, QStringLiteral("2024-03-15"), QStringLiteral(" 주차비 "), 500);
        addFee(kCar, QStringLiteral("2024-03-16"), QStringLiteral("합계"), 700);
        addFee(kGone, QStringLiteral("2024-03-10"), QStringLiteral("보험료"), 10000);
        addFee(kCar, QStringLiteral("2024-01-10"), QStringLiteral("과태료"), 40000);
        addFee(kCar, QStringLiteral("2024-04-01"), QStringLiteral("주차비"), 80000);
        addFee(kCar, QStringLiteral("2024-03-02"), QString(), 3);
    }

    QPointer<TFMCarGongJae> w;
};

TEST_F(FMCarGongJaeTest, VehiclesAgainstItemsWithRowTotalsAndColumnSums) {
    seedMarch();
    open();
    search(QStringLiteral("2024"), QStringLiteral("03"));
    // A successful search shows no message box.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("소속"), QStringLiteral("차량번호"), QStringLiteral("차주"),
                                     QStringLiteral("사업자"), QStringLiteral("톤수"), QStringLiteral("주차비"),
                                     QStringLiteral("과태료"), QStringLiteral("보험료"), QStringLiteral("합계"),
                                     QStringLiteral("합계")}))
        << "every item ever used, one column per name whatever its blanks, in name order";
    // Two rows: the registered vehicle and kGone, whose register columns stay blank because it has
    // no Car row.
    ASSERT_EQ(w->GridMonth->rowCount(), 2);
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("판교"), kCar, QStringLiteral("김차주"), QStringLiteral("김사장"),
                                   QStringLiteral("25톤"), QStringLiteral("3,500"), {}, {}, QStringLiteral("700"),
                                   QStringLiteral("4,200")}));
    EXPECT_EQ(row(1), (QStringList{{}, kGone, {}, {}, {}, {}, {}, QStringLiteral("10,000"), {}, QStringLiteral("10,000")}));
    // The footer puts its label under the tonnage column. The 과태료 column sums to "0" even though
    // its row cells are blank.
    EXPECT_EQ(footer(), (QStringList{{}, {}, {}, {}, QStringLiteral("합계"), QStringLiteral("3,500"), QStringLiteral("0"),
                                     QStringLiteral("10,000"), QStringLiteral("700"), QStringLiteral("14,200")}));
    // The five register columns stay frozen while the item columns scroll.
    EXPECT_EQ(w->GridMonth->view()->frozenColumns(), 5);

    // Another month: the columns stay, the rows are its own.
    search(QStringLiteral("2024"), QStringLiteral("04"));
    // Columns come from items of any month, so April keeps all ten. The only row is April's 80,000
    // parking fee, in the first item column and in the total.
    EXPECT_EQ(titles().size(), 10);
    ASSERT_EQ(w->GridMonth->rowCount(), 1);
    EXPECT_EQ(row(0).mid(5), (QStringList{QStringLiteral("80,000"), {}, {}, {}, QStringLiteral("80,000")}));
}

// Thirty vehicles times three items, read through the data layer without a window. Each fee is
// 1000*(v+1)+10*i, so vehicle 00, item 2 gives 1,020, and the days fall on the 1st, 10th and 19th.
TEST_F(FMCarGongJaeTest, TheTotalsAddUpOverManyVehicles) {
    const QStringList items{QStringLiteral("주차비"), QStringLiteral("통행료"), QStringLiteral("세차비")};
    qint64 expected = 0;
    for (int v = 0; v < 30; ++v) {
        for (int i = 0; i < items.size(); ++i) {
            const qint64 fee = 1000 * (v + 1) + 10 * i;
            addFee(QStringLiteral("차량%1").arg(v, 2, 10, QLatin1Char('0')), QStringLiteral("2024-02-%1").arg(1 + i * 9, 2, 10, QLatin1Char('0')),
                   items[i], fee);
            expected += fee;
        }
    }
    const DeductionTable table = ReadDeductionTable(conn(), QStringLiteral("2024"), QStringLiteral("02"));
    ASSERT_EQ(table.rows.size(), 30u);
    for (const DeductionTableRow &r : table.rows) {
        qint64 cells = 0;
        // Cells without a fee are empty optionals and count as 0.
        for (const auto &c : r.cells) cells += c.value_or(0);
        EXPECT_EQ(r.total, cells) << r.carNo.toStdString();
    }
    const std::vector<qint64> sums = table.columnSums();
    EXPECT_EQ(sums.back(), expected);
    // These three are the only items, so their column sums together must equal the grand total.
    EXPECT_EQ(sums[0] + sums[1] + sums[2], expected);
}

TEST_F(FMCarGongJaeTest, TheSpreadsheetCarriesEveryColumnAndTheSums) {
    seedMarch();
    // The opener script records the files the window asks to open, so the sheet can be read back
    // with SheetFile.
    qz::sheet::Opener::Script opener(true);
    open();
    // Exporting before any search shows a message and opens nothing; the later count of 1 confirms
    // that.
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("먼저 자료를 불러오세요")});
    search(QStringLiteral("2024"), QStringLiteral("03"));
    MessageBox::Script::clear();
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    // The sheet is 1-based and shifted one column right of the grid: grid column 5 (주차비) is sheet
    // column 6. Headers sit in row 3, vehicles in rows 4–5 and the sums in row 6, labelled "합 계".
    EXPECT_EQ(s.name, QStringLiteral("차량별 세부 공제 내역서(24년 03월)"));
    EXPECT_EQ(s.at(1, 5).text, QStringLiteral("차량별 세부 공제 내역서(24년 03월)"));
    EXPECT_EQ(s.at(3, 6).text, QStringLiteral("주차비"));
    EXPECT_EQ(s.at(3, 10).text, QStringLiteral("합계"));
    EXPECT_EQ(s.at(4, 2).text, kCar);
    EXPECT_EQ(s.at(4, 5).text, QStringLiteral("25톤"));
    EXPECT_DOUBLE_EQ(s.at(4, 6).number(), 3500);
    EXPECT_TRUE(s.at(4, 7).isNumber()) << "an empty cell is 0";
    EXPECT_DOUBLE_EQ(s.at(4, 7).number(), 0);
    EXPECT_DOUBLE_EQ(s.at(5, 10).number(), 10000);
    EXPECT_EQ(s.at(6, 5).text, QStringLiteral("합 계"));
    EXPECT_FALSE(s.has(6, 1));
    const double sums[] = {3500, 0, 10000, 700, 14200};
    for (int c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(s.at(6, 6 + c).number(), sums[c]) << c;
    EXPECT_EQ(s.lastRow(), 6);

    // A month without expenses: the columns, no vehicle, nothing to export.
    search(QStringLiteral("2024"), QStringLiteral("05"));
    EXPECT_EQ(titles().size(), 10);
    EXPECT_EQ(w->GridMonth->rowCount(), 0);
    EXPECT_EQ(footer().mid(5), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("0")}));
    MessageBox::Script::clear();
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("자료를 먼저 검색하세요")});
    EXPECT_TRUE(w->btnSearch->hasFocus());
    EXPECT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
}

// The fee is dated the first of the current month, so the default year and month, set when the
// window opens, include it.
TEST_F(FMCarGongJaeTest, F2SearchesAndTheNoticeHidesItself) {
    addFee(kCar, qz::os::today().toString(QStringLiteral("yyyy-MM-01")), QStringLiteral("주차비"), 1000);
    open();
    EXPECT_TRUE(w->PlDisplay->isVisible());
    EXPECT_EQ(w->cbMonth_1->currentText(), qz::os::today().toString(QStringLiteral("MM")));
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(w->GridMonth->rowCount(), 1);
    // Shortens the notice timer to 1 ms so the panel's hiding can be awaited with QTRY_VERIFY's
    // polling.
    w->Timer1->setInterval(1);
    w->Timer1->start();
    QTRY_VERIFY(!w->PlDisplay->isVisible());
}

} // namespace
