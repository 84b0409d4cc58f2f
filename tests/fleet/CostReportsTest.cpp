/*
 * Tests for the cost reports over CarFix, CarOil and CarFee. CostReportSql turns a
 * CostReportFilter into a selection, CostRows opens it, and the rows then feed either the printed
 * forms, laid out through qz::report::layout, or the sheet writers, whose files are read back with
 * SheetFile. The fixture registers vehicles in several register states and inserts cost rows with
 * raw SQL, so the reports are checked against what the tables hold. The month-preset helpers and
 * the three-line wrapping of repair text are tested on their own. Sums on forms and sheets are
 * checked against grouped SQL or against totals worked out by hand.
 */
#include "FleetFixture.h"

#include "fleet/CostReportForms.h"
#include "data/fleet/CostReports.h"
#include "fleet/CostSheets.h"
#include "platform/db/Formats.h"
#include "platform/report/Layout.h"
#include "support/SheetFile.h"

#include <QTemporaryDir>

using qz::test::SheetContent;
using qz::test::SheetFile;

namespace {

// Vehicles: one registered, one renamed in the register since its costs were entered,
// one deleted from the register and one never registered. Their costs all count.
const QString kCrane = QStringLiteral("경기10가1000");
// This car is registered under a different name from the one its repair row carries, which shows
// that the reports print the cost row's own name.
const QString kRenamed = QStringLiteral("경기20가2000");
// SetUp registers this car and then deletes it, so only its cost rows still refer to it.
const QString kDeleted = QStringLiteral("경기30가3000");
const QString kStranger = QStringLiteral("서울40나4000");

class CostReportsTest : public qz::test::FleetFixture {
protected:
    // The single CarUser row supplies the firm name that the single forms print.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kCrane, QStringLiteral("크레인"));
        makeCar(kRenamed, QStringLiteral("새이름"));
        makeCar(kDeleted, QStringLiteral("굴삭기"));
        exec(QStringLiteral("delete from Car where CarNo=:P1"), {kDeleted});
        exec(QStringLiteral("insert into CarUser (SangHo) values ('대한중기(주)')"));
    }

    // Each repair is entered as in and not yet out: IbGoDay equals the day, and ChulGoDay is "-
    // -".
    void repair(const QString &day, const QString &car, const QString &name, const QString &fix, const QString &shop,
                qint64 money, const QString &user = QStringLiteral("KIM"), const QString &bigo = QString()) {
        exec(QStringLiteral("insert into CarFix (WorkDay, IbGoDay, ChulGoDay, CarNo, CarName, Mile, Fix, FixCompany, FixMoney, "
                            "BiGo, UserNo) values (:P1, :P1, '-  -', :P2, :P3, 12345, :P4, :P5, :P6, :P7, :P8)"),
             {day, car, name, fix, shop, QString::number(money), bigo, user});
    }
    // Litres and price are passed as the decimal text that the table stores.
    void fuel(const QString &day, const QString &car, const QString &station, qint64 money, const QString &litres,
              const QString &price = QStringLiteral("1650.5")) {
        exec(QStringLiteral("insert into CarOil (WorkDay, CarNo, CarName, CarOil, OilDanga, OilMoney, OilLiter, OilCompany, "
                            "CarMile, UserNo) values (:P1, :P2, '크레인', '경유', :P3, :P4, :P5, :P6, 5000, 'KIM')"),
             {day, car, price, QString::number(money), litres, station});
    }
    // FeeContent is stored with spaces around it, and the combined sheet expects it trimmed.
    void expense(const QString &day, const QString &car, const QString &item, qint64 fee) {
        exec(QStringLiteral("insert into CarFee (WorkDay, CarNo, CarName, FeeList, Fee, FeeContent, FeeMemo, UserNo) "
                            "values (:P1, :P2, '크레인', :P3, :P4, ' 3월분 ', '', 'KIM')"),
             {day, car, item, QString::number(fee)});
    }
    // The March rows sum to 50,000 + 120,000 + 30,000 + 7,000 = 207,000. The April row of 99,999
    // lies outside march() and must never count.
    void seedRepairs() {
        repair(QStringLiteral("2024-03-02"), kCrane, QStringLiteral("크레인"), QStringLiteral("엔진오일 교환"), QStringLiteral("한빛정비"), 50000);
        repair(QStringLiteral("2024-03-02"), kDeleted, QStringLiteral("굴삭기"), QStringLiteral("타이어교체"), QStringLiteral("대성타이어"), 120000);
        repair(QStringLiteral("2024-03-05"), kRenamed, QStringLiteral("펌프카"), QStringLiteral("냉각수 보충"), QStringLiteral("한빛정비"), 30000,
               QStringLiteral("LEE"));
        repair(QStringLiteral("2024-03-05"), kStranger, QStringLiteral("지게차"), QStringLiteral("100% 점검"), QStringLiteral("한빛정비"), 7000);
        repair(QStringLiteral("2024-04-01"), kCrane, QStringLiteral("크레인"), QStringLiteral("엔진오일 교환"), QStringLiteral("한빛정비"), 99999);
    }
    CostReportFilter march() const {
        CostReportFilter f;
        f.firstDay = QStringLiteral("2024-03-01");
        f.lastDay = QStringLiteral("2024-03-31");
        return f;
    }
    static QStringList fieldOf(const CostRows &rows, const QString &field) {
        QStringList out;
        for (int r = 0; r < rows.count(); ++r) out << rows.at(r, field).asText();
        return out;
    }
    // Sums of plain SQL, grouped as the report groups them.
    QStringList sqlSums(const QString &sql) {
        QStringList out;
        for (const QString &row : column(sql)) out << qz::db::formatWon(qRound64(row.toDouble()));
        return out;
    }
};

// The expected order follows the grouping. By day, the 03-02 rows come before the 03-05 rows. By
// vehicle, rows follow the car number, so the renamed car comes second, ahead of the deleted one.
TEST_F(CostReportsTest, TheSelectionKeepsEveryCostRowOfThePeriodWhateverTheRegisterSays) {
    seedRepairs();
    struct Case {
        const char *what;
        std::function<void(CostReportFilter &)> set;
        QStringList cars;
    };
    const Case cases[] = {
        {"all, by day", [](CostReportFilter &) {}, {kCrane, kDeleted, kRenamed, kStranger}},
        {"all, by vehicle", [](CostReportFilter &f) { f.byVehicle = true; }, {kCrane, kRenamed, kDeleted, kStranger}},
        {"a deleted vehicle", [](CostReportFilter &f) { f.carNo = u' ' + kDeleted + u' '; }, {kDeleted}},
        {"a vehicle never registered", [](CostReportFilter &f) { f.carNo = kStranger; }, {kStranger}},
        // "냉" is the second byte of 교 and the first of 체 in CP949: LIKE finds 타이어교체 too.
        {"repair text as whole characters", [](CostReportFilter &f) { f.text1 = QStringLiteral("냉"); }, {kRenamed}},
        {"a percent sign is itself", [](CostReportFilter &f) { f.text1 = QStringLiteral("%"); }, {kStranger}},
        {"the shop matches whole", [](CostReportFilter &f) { f.text2 = QStringLiteral("한빛"); }, {}},
        {"the shop", [](CostReportFilter &f) { f.text2 = QStringLiteral("한빛정비"); }, {kCrane, kRenamed, kStranger}},
        {"text and shop", [](CostReportFilter &f) { f.text2 = QStringLiteral("한빛정비"); f.text1 = QStringLiteral("오일"); }, {kCrane}},
        {"the user's own rows", [](CostReportFilter &f) { f.ownerId = QStringLiteral("LEE"); }, {kRenamed}},
        {"a period that ends before it starts", [](CostReportFilter &f) { f.lastDay = QStringLiteral("2024-02-01"); }, {}},
    };
    for (const Case &c : cases) {
        CostReportFilter f = march();
        c.set(f);
        CostRows rows(conn());
        // f.text1 is passed to open as well, and the whole-characters case expects only the
        // cooling-water repair even though LIKE also matches the tyre repair. open returns false
        // and leaves the rows closed when nothing is found.
        const bool found = rows.open(CostReportSql(CostTable::Repairs, f), f.text1);
        EXPECT_EQ(found, !c.cars.isEmpty()) << c.what;
        EXPECT_EQ(fieldOf(rows, QStringLiteral("CARNO")), c.cars) << c.what;
        EXPECT_EQ(rows.isOpen(), found) << c.what;
    }

    // The names are the cost rows' own.
    CostRows rows(conn());
    // The deleted car keeps 굴삭기 and the renamed car shows 펌프카, not its name in the register.
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Repairs, march())));
    EXPECT_EQ(fieldOf(rows, QStringLiteral("CARNAME")),
              (QStringList{QStringLiteral("크레인"), QStringLiteral("굴삭기"), QStringLiteral("펌프카"), QStringLiteral("지게차")}));

    // Stations and items match whole values.
    fuel(QStringLiteral("2024-03-03"), kDeleted, QStringLiteral("행복주유소"), 50000, QStringLiteral("30.3"));
    expense(QStringLiteral("2024-03-03"), kStranger, QStringLiteral("주차비"), 5000);
    CostReportFilter f = march();
    f.text1 = QStringLiteral("행복");
    // A fuel station must match exactly, so the prefix finds nothing while the full name does.
    EXPECT_FALSE(rows.open(CostReportSql(CostTable::Fuel, f)));
    f.text1 = QStringLiteral("행복주유소");
    EXPECT_TRUE(rows.open(CostReportSql(CostTable::Fuel, f)));
    f.text1 = QStringLiteral("주차비");
    EXPECT_TRUE(rows.open(CostReportSql(CostTable::Expenses, f)));
    EXPECT_EQ(fieldOf(rows, QStringLiteral("CARNO")), QStringList{kStranger});
}

TEST_F(CostReportsTest, MonthPresetsTakeTheirEndsFromTheCalendar) {
    struct Case {
        QDate today;
        QDate first, last;   // of "전월"
    };
    const Case cases[] = {
        {QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2023, 3, 15), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2100, 3, 31), QDate(2100, 2, 1), QDate(2100, 2, 28)},   // a century year is no leap year
        {QDate(2024, 7, 31), QDate(2024, 6, 1), QDate(2024, 6, 30)},
        {QDate(2025, 1, 10), QDate(2024, 12, 1), QDate(2024, 12, 31)},
    };
    for (const Case &c : cases) {
        // PreviousMonthDay then MonthOf gives the first and last day of the month before. From
        // 2024-03-31 the last day is 02-29, a leap day, and from a January date the previous
        // December of the year before comes back.
        const auto [first, last] = MonthOf(PreviousMonthDay(c.today));
        EXPECT_EQ(first, c.first) << c.today.toString().toStdString();
        EXPECT_EQ(last, c.last) << c.today.toString().toStdString();
    }
    // MonthOf of any day gives the ends of that same month.
    EXPECT_EQ(MonthOf(QDate(2024, 12, 5)), std::pair(QDate(2024, 12, 1), QDate(2024, 12, 31)));
}

TEST_F(CostReportsTest, RepairTextsPrintInThreeLinesWithoutHalfASyllable) {
    const QString a52 = QString(50, u'a') + QStringLiteral("\r\n");
    // 50 characters plus CRLF make exactly 52 bytes, so the text fits and is returned as stored.
    EXPECT_EQ(WrapThreeLines(a52, 52), a52) << "52 bytes, line breaks counted, print as stored";
    const QString a53 = QString(25, u'a') + QStringLiteral("\r\n") + QString(26, u'b');
    EXPECT_EQ(WrapThreeLines(a53, 52), QString(25, u'a') + QString(26, u'b') + QStringLiteral("\r\n\r\n"));
    const QString a120(120, u'x');
    EXPECT_EQ(WrapThreeLines(a120, 52).split(QStringLiteral("\r\n")),
              (QStringList{QString(52, u'x'), QString(52, u'x'), QString(16, u'x')}));
    // Byte 52 opens a syllable: it begins line 2.
    const QString korean = QString(51, u'x') + QStringLiteral("가나다");
    EXPECT_EQ(WrapThreeLines(korean, 52).split(QStringLiteral("\r\n")),
              (QStringList{QString(51, u'x'), QStringLiteral("가나다"), QString()}));
    // A long remark keeps its first three lines of 18 bytes (17 where a syllable would split).
    const QString remark = QStringLiteral("가") + QString(60, u'y');
    EXPECT_EQ(WrapThreeLines(remark, 18).split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("가") + QString(16, u'y'), QString(18, u'y'), QString(18, u'y')}));
}

// The data gives these groups. Repairs by day: 03-02 is 170,000, 03-05 is 37,000, and the total is
// 207,000. Fuel by vehicle: 10.5 + 9.5 = 20 l for 33,000 on the crane, and 20.5 l for 33,000 on
// the stranger. Expenses by day: 03-03 is 5,000 + 3,000 = 8,000, and 03-09 is 2,500.
TEST_F(CostReportsTest, EachFormSumsItsGroupsAsPlainSqlDoes) {
    seedRepairs();
    fuel(QStringLiteral("2024-03-03"), kCrane, QStringLiteral("행복주유소"), 17000, QStringLiteral("10.5"));
    fuel(QStringLiteral("2024-03-04"), kCrane, QStringLiteral("행복주유소"), 16000, QStringLiteral("9.5"));
    fuel(QStringLiteral("2024-03-04"), kStranger, QStringLiteral("행복주유소"), 33000, QStringLiteral("20.5"));
    expense(QStringLiteral("2024-03-03"), kDeleted, QStringLiteral("주차비"), 5000);
    expense(QStringLiteral("2024-03-03"), kCrane, QStringLiteral("통행료"), 3000);
    expense(QStringLiteral("2024-03-09"), kCrane, QStringLiteral("통행료"), 2500);

    // Repairs by in-date.
    CostRows rows(conn());
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Repairs, march())));
    {
        TFmPrCarFix form(rows);
        form.SetLabels(QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31"), QStringLiteral("차량 : 전체"));
        form.SetGroupField(QStringLiteral("IbGoDay"));
        const qz::report::Document doc = qz::report::layout(form.QuickRep1);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.title, QStringLiteral("차량 정비 현황"));
        EXPECT_EQ(doc.textsNamed(u"SubFixMoney"),
                  sqlSums(QStringLiteral("select sum(FixMoney) from CarFix where IbGoDay between '2024-03-01' and '2024-03-31' "
                                         "group by IbGoDay order by IbGoDay")));
        EXPECT_EQ(doc.textsNamed(u"SumFixMoney"), QStringList{QStringLiteral("207,000")});
        EXPECT_EQ(doc.textsNamed(u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31")});
        EXPECT_EQ(doc.textsNamed(u"QrLbCar"), QStringList{QStringLiteral("차량 : 전체")});
        // The "-  -" stored for a missing out-date must print as an empty text.
        EXPECT_FALSE(doc.describeTexts().contains(QStringLiteral("-  -"))) << "not out yet prints empty";
        // One page: the number and the firm's name under the total, no page footer.
        EXPECT_EQ(doc.textsNamed(u"PageNo"), QStringList{QStringLiteral("- 1 -")});
        EXPECT_EQ(doc.textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
        EXPECT_TRUE(doc.textsNamed(u"QrLbUser2").isEmpty());
    }

    // Repairs by vehicle: one subtotal per vehicle, and the total is their sum.
    CostReportFilter byCar = march();
    byCar.byVehicle = true;
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Repairs, byCar)));
    {
        TFmPrCarFix form(rows);
        form.SetGroupField(QStringLiteral("CarNo"));
        const qz::report::Document doc = qz::report::layout(form.QuickRep1);
        // The subtotals follow car-number order: crane 50,000, renamed 30,000, deleted 120,000 and
        // stranger 7,000.
        EXPECT_EQ(doc.textsNamed(u"SubFixMoney"),
                  (QStringList{QStringLiteral("50,000"), QStringLiteral("30,000"), QStringLiteral("120,000"), QStringLiteral("7,000")}));
        EXPECT_EQ(doc.textsNamed(u"SumFixMoney"), QStringList{QStringLiteral("207,000")});
    }

    // Fuel by vehicle: litres to one decimal, a whole sum without one.
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Fuel, byCar)));
    {
        TFmPrCarOil form(rows);
        form.SetGroupField(QStringLiteral("CarNo"));
        const qz::report::Document doc = qz::report::layout(form.QuickRep1);
        // The words of the fuel window and of the selector's kinds.
        EXPECT_EQ(doc.title, QStringLiteral("차량 연료 사용 현황"));
        const QStringList texts = doc.pages.front().texts();
        EXPECT_EQ(texts.count(QStringLiteral("차량 연료 사용 현황")), 1);
        EXPECT_TRUE(texts.contains(QStringLiteral("연 료 명")));
        EXPECT_TRUE(texts.contains(QStringLiteral("연료 단가")));
        // No text on the fuel form may use 유류, with or without the space.
        for (const QString &t : texts) EXPECT_FALSE(t.contains(QStringLiteral("유류")) || t.contains(QStringLiteral("유 류"))) << t.toStdString();
        EXPECT_EQ(doc.textsNamed(u"OilDanGa"), QStringList(3, QStringLiteral("1,650.5")));
        // A whole sum prints without a decimal, so the crane's 20 shows as "20" while the
        // stranger's shows "20.5".
        EXPECT_EQ(doc.textsNamed(u"SubOilLiter"), (QStringList{QStringLiteral("20"), QStringLiteral("20.5")}));
        EXPECT_EQ(doc.textsNamed(u"SubOilMoney"), (QStringList{QStringLiteral("33,000"), QStringLiteral("33,000")}));
        EXPECT_EQ(doc.textsNamed(u"SumOilLiter"), QStringList{QStringLiteral("40.5")});
        EXPECT_EQ(doc.textsNamed(u"SumOilMoney"), QStringList{QStringLiteral("66,000")});
    }

    // Expenses by day.
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Expenses, march())));
    {
        TFmPrCarFee form(rows);
        form.SetGroupField(QStringLiteral("WorkDay"));
        const qz::report::Document doc = qz::report::layout(form.QuickRep1);
        EXPECT_EQ(doc.title, QStringLiteral("차량 기타경비 현황"));
        EXPECT_EQ(doc.textsNamed(u"SubFee"), (QStringList{QStringLiteral("8,000"), QStringLiteral("2,500")}));
        EXPECT_EQ(doc.textsNamed(u"SumFee"), QStringList{QStringLiteral("10,500")});
    }
}

TEST_F(CostReportsTest, TheCombinedReportRunsItsPageNumbersOnThroughItsParts) {
    // Thirty repairs fall on days 01 to 20, with days 1 to 10 holding two each. That gives 20 day
    // subtotals and a total of 1,000 × (1 + … + 30) = 465,000.
    for (int i = 0; i < 30; ++i)
        repair(QStringLiteral("2024-03-%1").arg(1 + i % 20, 2, 10, QLatin1Char('0')), kCrane, QStringLiteral("크레인"),
               QStringLiteral("점검 %1").arg(i), QStringLiteral("한빛정비"), 1000 * (i + 1));
    fuel(QStringLiteral("2024-03-03"), kDeleted, QStringLiteral("행복주유소"), 17000, QStringLiteral("10.5"));

    CostRows fixRows(conn()), oilRows(conn()), feeRows(conn());
    ASSERT_TRUE(fixRows.open(CostReportSql(CostTable::Repairs, march())));
    ASSERT_TRUE(oilRows.open(CostReportSql(CostTable::Fuel, march())));
    // No expense rows fall in March, so this part's rows are not open, yet the part must still
    // print.
    ASSERT_FALSE(feeRows.open(CostReportSql(CostTable::Expenses, march())));
    TFmPrCarFix_Tot fix(fixRows);
    TFmPrCarOil_Tot oil(oilRows);
    TFmPrCarFee_Tot fee(feeRows);
    for (CostReportForm *f : QList<CostReportForm *>{&fix, &oil, &fee})
        f->SetLabels(QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31"), QStringLiteral("차량 : 전체"));
    fix.SetGroupField(QStringLiteral("IbGoDay"));
    oil.SetGroupField(QStringLiteral("WorkDay"));
    fee.SetGroupField(QStringLiteral("WorkDay"));
    const qz::report::Document doc = qz::report::layout(CombinedCostsJob(fix, oil, fee));

    ASSERT_GE(doc.pageCount(), 4);
    const int n = doc.pageCount();
    QStringList numbers, titles;
    for (int p = 1; p <= n; ++p) numbers << QStringLiteral("- %1 -").arg(p);
    // The page numbers run without restart across all three parts, from "- 1 -" to "- n -".
    EXPECT_EQ(doc.textsNamed(u"PageNo"), numbers);
    // One heading per page; the fuel part and the expense part each begin a page of their own.
    titles = doc.textsNamed(u"TitleLB");
    ASSERT_EQ(titles.size(), n);
    // The last two pages belong to the fuel and expense parts, and every earlier page carries the
    // repair heading.
    EXPECT_EQ(titles[n - 2], QStringLiteral("차량 연료 사용 현황"));
    EXPECT_TRUE(doc.pages[size_t(n - 2)].texts().contains(QStringLiteral("연 료 명")));
    EXPECT_TRUE(doc.pages[size_t(n - 2)].texts().contains(QStringLiteral("연료 단가")));
    EXPECT_EQ(titles[n - 1], QStringLiteral("기타 경비 사용 현황"));
    for (int p = 0; p < n - 2; ++p) EXPECT_EQ(titles[p], QStringLiteral("차량 정비 현황"));
    EXPECT_EQ(doc.pages[size_t(n - 1)].textsNamed(u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31")});
    // The part without rows still shows its heading and a total of 0.
    EXPECT_EQ(doc.pages[size_t(n - 1)].textsNamed(u"SumFee"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(doc.textsNamed(u"SumFixMoney"), QStringList{QStringLiteral("465,000")});
    EXPECT_EQ(doc.textsNamed(u"SubFixMoney").size(), 20);
    EXPECT_TRUE(doc.textsNamed(u"QrLbUser").isEmpty()) << "the parts carry no firm's name";

    // The single form over the same rows: the firm's name and the page number at the foot of
    // every page but the last, and under the total on the last.
    TFmPrCarFix single(fixRows);
    single.SetGroupField(QStringLiteral("IbGoDay"));
    const qz::report::Document alone = qz::report::layout(single.QuickRep1);
    const int pages = alone.pageCount();
    ASSERT_GE(pages, 2);
    // On its own, the repair form prints the firm name in the page footer of each page but the
    // last, pages - 1 times, and under the total on the last page.
    EXPECT_EQ(alone.textsNamed(u"QrLbUser2"), QStringList(pages - 1, QStringLiteral("대한중기(주)")));
    EXPECT_EQ(alone.pages.back().textsNamed(u"QrLbUser"), QStringList{QStringLiteral("대한중기(주)")});
    EXPECT_EQ(alone.textsNamed(u"PageNo").size(), pages);
    EXPECT_EQ(alone.textsNamed(u"TitleLB").size(), pages) << "the heading on every page";
}

class CostSheetsTest : public CostReportsTest {
protected:
    // The old file is removed first so that a failed write cannot leave an earlier file to be read
    // back. The first sheet of what was written is returned.
    SheetContent written(const std::function<void(const QString &)> &write) {
        const QString path = dir.filePath(QStringLiteral("costs.xlsx"));
        QFile::remove(path);
        write(path);
        return SheetFile::read(path).sheet();
    }
    // Rows and columns are 1-based: the title sits in row 1, the headers in row 3, and the data
    // starts in row 4.
    static QString at(const SheetContent &s, int row, int col) { return s.at(row, col).text; }
    QTemporaryDir dir;
};

// After each day group comes a subtotal row with its label in column 1 and its sum in column 8.
// The 03-02 group is 50,000 + 120,000 = 170,000, and the last row holds the total of 177,000.
TEST_F(CostSheetsTest, ARepairSheetHasASubtotalAfterEachGroupAndTheTotalLast) {
    repair(QStringLiteral("2024-03-02"), kCrane, QStringLiteral("크레인"), QStringLiteral(" 첫 줄\r\n둘째 줄\r\n셋째 줄 "),
           QStringLiteral("한빛정비"), 50000, QStringLiteral("KIM"), QStringLiteral(" 메모 "));
    repair(QStringLiteral("2024-03-02"), kDeleted, QStringLiteral("굴삭기"), QStringLiteral("타이어교체"), QStringLiteral("대성"), 120000);
    repair(QStringLiteral("2024-03-05"), kStranger, QStringLiteral("지게차"), QStringLiteral("점검"), QStringLiteral("한빛정비"), 7000);
    CostRows rows(conn());
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Repairs, march())));
    const SheetContent s = written([&](const QString &path) {
        WriteCostSheet(path, {CostTable::Repairs, &rows, QStringLiteral("IbGoDay")});
    });
    EXPECT_EQ(s.name, QStringLiteral("차량 정비 현황"));
    EXPECT_EQ(at(s, 1, 6), QStringLiteral("차량 정비 현황"));
    const QStringList titles{QStringLiteral("차량번호"), QStringLiteral("차명"), QStringLiteral("입고일"), QStringLiteral("출고일"),
                             QStringLiteral("마일리지"), QStringLiteral("수리 내용"), QStringLiteral("수리 업체"),
                             QStringLiteral("수리비"), QStringLiteral("비  고")};
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(at(s, 3, c), titles[c - 1]);
    EXPECT_EQ(at(s, 4, 1), kCrane);
    // Line breaks in the repair text become single spaces and the outer spaces are trimmed, so
    // three stored lines read as one cell.
    EXPECT_EQ(at(s, 4, 6), QStringLiteral("첫 줄 둘째 줄 셋째 줄"));
    EXPECT_EQ(at(s, 4, 9), QStringLiteral("메모"));
    EXPECT_EQ(at(s, 4, 4), QString()) << "no out-date";
    EXPECT_TRUE(s.at(4, 5).isNumber());
    EXPECT_EQ(s.at(4, 5).numberFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(at(s, 5, 1), kDeleted);
    EXPECT_EQ(at(s, 6, 1), QStringLiteral("   소     계 "));
    EXPECT_EQ(s.at(6, 8).number(), 170000);
    // A subtotal row fills only its label and its sum; the other cells stay empty.
    EXPECT_FALSE(s.has(6, 2));
    EXPECT_EQ(at(s, 7, 1), kStranger);
    EXPECT_EQ(at(s, 8, 1), QStringLiteral("   소     계 "));
    EXPECT_EQ(s.at(8, 8).number(), 7000);
    EXPECT_EQ(at(s, 9, 1), QStringLiteral("     계   "));
    EXPECT_EQ(s.at(9, 8).number(), 177000);
    EXPECT_TRUE(s.at(9, 8).isNumber());
    EXPECT_EQ(s.lastRow(), 9);
}

TEST_F(CostSheetsTest, FuelLitresShowADecimalOnlyWhenTheyHaveOne) {
    fuel(QStringLiteral("2024-03-03"), kCrane, QStringLiteral("행복주유소"), 17000, QStringLiteral("10.5"));
    fuel(QStringLiteral("2024-03-04"), kCrane, QStringLiteral("행복주유소"), 16000, QStringLiteral("9.5"));
    fuel(QStringLiteral("2024-03-04"), kStranger, QStringLiteral("행복주유소"), 33000, QStringLiteral("20.5"));
    CostRows rows(conn());
    CostReportFilter f = march();
    f.byVehicle = true;
    ASSERT_TRUE(rows.open(CostReportSql(CostTable::Fuel, f)));
    const SheetContent s = written([&](const QString &path) {
        WriteCostSheet(path, {CostTable::Fuel, &rows, QStringLiteral("CarNo")});
    });
    EXPECT_EQ(at(s, 1, 5), QStringLiteral("차량 연료 사용 현황"));
    EXPECT_EQ(at(s, 3, 7), QStringLiteral("주유량(ℓ)"));
    struct Cell {
        int row;
        double litres;
        const char *format;
    };
    // Rows 4 and 5 hold the crane, row 6 its subtotal, row 7 the stranger, row 8 its subtotal and
    // row 9 the total. Only the whole 20 gets the format without a decimal.
    const Cell cells[] = {{4, 10.5, "#,##0.0"}, {5, 9.5, "#,##0.0"}, {6, 20, "#,##0"}, {7, 20.5, "#,##0.0"},
                          {8, 20.5, "#,##0.0"}, {9, 40.5, "#,##0.0"}};
    for (const Cell &c : cells) {
        EXPECT_DOUBLE_EQ(s.at(c.row, 7).number(), c.litres) << c.row;
        EXPECT_EQ(s.at(c.row, 7).numberFormat, QString::fromLatin1(c.format)) << c.row;
        EXPECT_EQ(s.at(c.row, 7).align, QStringLiteral("right")) << c.row;
    }
    // The unit price rounded to whole won.
    EXPECT_EQ(s.at(4, 5).number(), 1651);
    EXPECT_EQ(s.at(6, 6).number(), 33000);
    EXPECT_EQ(at(s, 9, 1), QStringLiteral("     계   "));
    EXPECT_EQ(s.at(9, 6).number(), 66000);
}

// Each part takes a title row, a blank row, a header row, its data, its subtotals and its total,
// followed by one empty row. So repairs take rows 1 to 7, fuel starts at row 9 and expenses at row
// 16. Repairs total 50,000 + 20,000 = 70,000.
TEST_F(CostSheetsTest, TheCombinedSheetStacksThePartsThatHaveRows) {
    repair(QStringLiteral("2024-03-02"), kCrane, QStringLiteral("크레인"), QStringLiteral("점검"), QStringLiteral("한빛정비"), 50000);
    repair(QStringLiteral("2024-03-02"), kDeleted, QStringLiteral("굴삭기"), QStringLiteral("점검"), QStringLiteral("한빛정비"), 20000);
    fuel(QStringLiteral("2024-03-03"), kCrane, QStringLiteral("행복주유소"), 17000, QStringLiteral("10.5"));
    expense(QStringLiteral("2024-03-03"), kCrane, QStringLiteral("주차비"), 5000);
    CostRows fix(conn()), oil(conn()), fee(conn());
    ASSERT_TRUE(fix.open(CostReportSql(CostTable::Repairs, march())));
    ASSERT_TRUE(oil.open(CostReportSql(CostTable::Fuel, march())));
    ASSERT_TRUE(fee.open(CostReportSql(CostTable::Expenses, march())));
    const std::vector<CostSheetPart> parts{{CostTable::Repairs, &fix, QStringLiteral("IbGoDay")},
                                           {CostTable::Fuel, &oil, QStringLiteral("WorkDay")},
                                           {CostTable::Expenses, &fee, QStringLiteral("WorkDay")}};
    SheetContent s = written([&](const QString &path) { WriteCombinedCostSheet(path, parts); });
    EXPECT_EQ(s.name, QStringLiteral("차량 통합 현황"));
    EXPECT_EQ(at(s, 1, 5), QStringLiteral("차량 정비 현황"));
    EXPECT_EQ(at(s, 4, 1), kCrane);
    EXPECT_EQ(at(s, 5, 1), kDeleted);
    EXPECT_EQ(at(s, 6, 1), QStringLiteral("   소     계 "));
    EXPECT_EQ(at(s, 7, 1), QStringLiteral("     계   "));
    EXPECT_EQ(s.at(7, 8).number(), 70000);
    EXPECT_FALSE(s.has(8, 1));
    EXPECT_EQ(at(s, 9, 5), QStringLiteral("차량 연료 사용 현황"));
    EXPECT_EQ(at(s, 11, 1), QStringLiteral("일  자"));
    EXPECT_EQ(at(s, 12, 1), QStringLiteral("2024-03-03"));
    EXPECT_EQ(at(s, 14, 1), QStringLiteral("     계   "));
    EXPECT_EQ(at(s, 16, 5), QStringLiteral("기타 경비 사용 현황"));
    EXPECT_EQ(at(s, 18, 1), QStringLiteral("사용일자"));
    EXPECT_EQ(at(s, 19, 4), QStringLiteral("주차비"));
    EXPECT_EQ(at(s, 19, 6), QStringLiteral("3월분"));
    EXPECT_EQ(s.at(21, 5).number(), 5000);
    EXPECT_EQ(s.lastRow(), 21);

    // Only fuel: it starts at the top.
    fix.close();
    fee.close();
    s = written([&](const QString &path) { WriteCombinedCostSheet(path, parts); });
    EXPECT_EQ(at(s, 1, 5), QStringLiteral("차량 연료 사용 현황"));
    EXPECT_EQ(at(s, 3, 1), QStringLiteral("일  자"));
    EXPECT_EQ(at(s, 4, 1), QStringLiteral("2024-03-03"));
    EXPECT_EQ(s.lastRow(), 6);
}

} // namespace
