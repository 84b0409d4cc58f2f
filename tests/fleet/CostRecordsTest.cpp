/*
 * Tests for fleet cost records: the rounding helpers that turn a fuel amount and a unit price in
 * tenths into litres and back, the add, change and delete functions for repair, fuel and expense
 * rows together with the columns they write, the lookup of issued parts through a repair's link
 * value, and the start-up upgrade that fills settlement months and vehicle names in CarFee. Every
 * TEST_F runs against the FleetFixture connection after logging in as KIM. Change and delete calls
 * are wrapped in committed(), and the tests expect it to report false once the target row is gone.
 */
#include "FleetFixture.h"

#include "data/fleet/CostRecords.h"
#include "data/fleet/FuelAmounts.h"
#include "support/OlderDatabase.h"
#include "platform/db/key/StatementKey.h"

using qz::test::kDay;

namespace {

// Litres come back in tenths, so 50,000 won at 16505 tenths is 5,000,000 / 16505 = 302.93 tenths,
// which rounds to 303; halves go away from zero, so 75 won at 1,500 won is exactly 0.5 tenths and
// gives 1.
TEST(FuelAmounts, WholeNumbersRoundHalfAwayFromZero) {
    struct Case {
        const char *what;
        qint64 amount, price, litres;   // won, tenths, tenths
    };
    // Litres from an amount and a unit price.
    const Case litres[] = {
        {"1,650.5 won and 50,000 won: 30.29 l", 50000, 16505, 303},
        {"1,500 won and 45,000 won: exactly 30 l", 45000, 15000, 300},
        {"the price's tenths count: 1,000,000 won at 1,650.9 won is 605.7 l, not 606.1", 1000000, 16509, 6057},
        {"0.05 l rounds up", 75, 15000, 1},
        {"0.0499 l rounds down", 74, 15000, 0},
        {"a unit price of 0 gives 0", 50000, 0, 0},
        {"no amount, no litres", 0, 16505, 0},
    };
    // A unit price of 0 is expected to give 0 litres rather than a division fault, and an amount
    // of 0 gives 0 whatever the price.
    for (const Case &c : litres) EXPECT_EQ(fuel::LitresFor(c.amount, c.price), c.litres) << c.what;
    // Amounts from litres and a unit price.
    const Case amounts[] = {
        {"2.3 l at 1,505 won: 3,461.5, where floating point gives 3,461", 3462, 15050, 23},
        {"40 l at 1,650.5 won", 66020, 16505, 400},
        {"0.1 l at 4.9 won: 0.49 rounds down", 0, 49, 1},
        {"0.1 l at 5.0 won: 0.5 rounds up", 1, 50, 1},
        {"a unit price of 0 gives 0", 0, 0, 400},
        {"the largest figures stay exact", 9999980000, fuel::MaxTenths, fuel::MaxTenths},
    };
    // The amount is litres tenths times price tenths over 100: 23 × 15050 = 346150 hundredths, or
    // 3461.5 won, which must round to 3462, so the expected values require exact integer
    // arithmetic rather than a double product.
    for (const Case &c : amounts) EXPECT_EQ(fuel::AmountFor(c.litres, c.price), c.amount) << c.what;
    // Negative input mirrors positive input: -346150 hundredths rounds to -3462, not -3461.
    EXPECT_EQ(fuel::AmountFor(-23, 15050), -3462) << "away from zero on both sides";
}

// KIM is the login name that each test expects to find in the USERNO column of the rows it writes.
class CostRecordsTest : public qz::test::FleetFixture {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI")); }
};

TEST_F(CostRecordsTest, RowsAreWrittenAsTheWindowsStoreThem) {
    RepairRecord r;
    r.workDay = kDay;
    // The padded car number is expected back trimmed in CARNO.
    r.carNo = QStringLiteral(" 경기12가3456 ");
    r.carName = QStringLiteral("크레인");
    r.mile = 123456;
    r.fixCompany = QStringLiteral("O'Neil 정비");
    r.fixMoney = 350000;
    r.fix = QStringLiteral("엔진오일 교환\r\n브레이크");
    r.userNo = QStringLiteral("KIM");
    // AddRepair returns the new row's key, which the change call below uses. The expected row
    // shows IBGODAY copied from WORKDAY, CHULGODAY stored as "-  -" while there is no out-date,
    // and the text stored unchanged with its CRLF and apostrophe.
    const qint64 fix = AddRepair(conn(), r);
    EXPECT_EQ(column(QStringLiteral("select WORKDAY, CARNO, IBGODAY, CHULGODAY, MILE, FIXCOMPANY, FIXMONEY, FIX, USERNO "
                                    "from CarFix")),
              QStringList{QStringLiteral("%1|경기12가3456|%1|-  -|123456|O'Neil 정비|350000|엔진오일 교환\r\n브레이크|KIM").arg(kDay)});
    r.chulgoDay = QStringLiteral("2026-03-12");
    r.userNo = QStringLiteral("LEE");
    // The change is passed an empty RowVersion, and a row that still exists is expected to commit.
    EXPECT_TRUE(committed([&] { return ChangeRepair(conn(), fix, qz::db::RowVersion{}, r); }));
    EXPECT_EQ(scalarOf("select CHULGODAY || '/' || USERNO from CarFix"), QStringLiteral("2026-03-12/KIM"))
        << "the creator stays";

    FuelRecord f;
    f.workDay = kDay;
    f.carNo = QStringLiteral("경기12가3456");
    f.priceTenths = 16505;
    f.amount = 50000;
    f.litresTenths = 303;
    f.userNo = QStringLiteral("KIM");
    // Tenths are written as decimals: price 16505 is stored as 1650.5 and litres 303 as 30.3,
    // while the amount stays whole won.
    const qint64 oil = AddFuel(conn(), f);
    EXPECT_EQ(column(QStringLiteral("select OILDANGA, OILMONEY, OILLITER from CarOil")),
              QStringList{QStringLiteral("1650.5|50000|30.3")});

    ExpenseRecord e;
    e.workDay = kDay;
    e.carNo = QStringLiteral("경기12가3456");
    e.carName = QStringLiteral("크레인");
    e.feeList = QStringLiteral("주차비");
    e.fee = 12000;
    e.userNo = QStringLiteral("KIM");
    // BALMONTH is the year and month taken from WORKDAY, so kDay in March 2026 gives 2026-03.
    const qint64 fee = AddExpense(conn(), e);
    EXPECT_EQ(column(QStringLiteral("select BALMONTH, CARNAME, FEELIST, FEE from CarFee")),
              QStringList{QStringLiteral("2026-03|크레인|주차비|12000")});
    e.workDay = QStringLiteral("2026-04-01");
    // Changing the work day rewrites BALMONTH as well; the check below expects 2026-04 after
    // moving the day to 2026-04-01.
    EXPECT_TRUE(committed([&] { return ChangeExpense(conn(), fee, qz::db::RowVersion{}, e); }));
    EXPECT_EQ(scalarOf("select BALMONTH from CarFee"), QStringLiteral("2026-04")) << "the month follows the day";

    EXPECT_TRUE(committed([&] { return DeleteCostRow(conn(), CostTable::Fuel, oil, qz::db::RowVersion{}); }));
    // A second delete of the same key finds no row and must not report a commit, and a change to
    // that key fails the same way.
    EXPECT_FALSE(committed([&] { return DeleteCostRow(conn(), CostTable::Fuel, oil, qz::db::RowVersion{}); }))
        << "already gone";
    EXPECT_FALSE(committed([&] { return ChangeFuel(conn(), oil, qz::db::RowVersion{}, f); }));
    EXPECT_EQ(app.count(QStringLiteral("CarOil")), 0);
}

TEST_F(CostRecordsTest, IssuedPartsAreFoundThroughTheRepairsLink) {
    RepairRecord r;
    r.workDay = kDay;
    r.carNo = QStringLiteral("경기12가3456");
    const qint64 withParts = AddRepair(conn(), r);
    const qint64 without = AddRepair(conn(), r);
    // The first repair and the two issue rows share the ID value, and that shared value is the
    // only link between them.
    exec(QStringLiteral("update CarFix set ID=:P1 where FIXID=%1").arg(withParts), {QStringLiteral("2026-03-10-00001")});
    exec(QStringLiteral("insert into BupumUse (WORKDAY, ID, SNAME, SSIZE, SNUM) values (:P1, :P2, '오일필터', 'F-10', 2)"),
         {kDay, QStringLiteral("2026-03-10-00001")});
    exec(QStringLiteral("insert into BupumUse (WORKDAY, ID, SNAME, SNUM) values (:P1, :P2, '브레이크 패드', 4)"),
         {kDay, QStringLiteral("2026-03-10-00001")});
    // Each line is the name, the size when present and "x" with the count; the expected order is
    // not the order of insertion.
    EXPECT_EQ(ReadIssuedPartsOfRepair(conn(), withParts),
              (QStringList{QStringLiteral("브레이크 패드 x 4"), QStringLiteral("오일필터 F-10 x 2")}));
    EXPECT_TRUE(ReadIssuedPartsOfRepair(conn(), without).isEmpty());
    // Issues with an empty link belong to no repair.
    exec(QStringLiteral("insert into BupumUse (WORKDAY, ID, SNAME, SNUM) values (:P1, '', '와이퍼', 1)"), {kDay});
    exec(QStringLiteral("update CarFix set ID='' where FIXID=%1").arg(without));
    // An empty ID on the repair must not match the issue row whose ID is also empty.
    EXPECT_TRUE(ReadIssuedPartsOfRepair(conn(), without).isEmpty());
}

// The rows cover each start state of BALMONTH and CARNAME: NULL, empty, blank, already given and
// an impossible or placeholder day. Missing months come from WORKDAY, and missing names come from
// the Car register by CARNO.
TEST_F(CostRecordsTest, StartUpFillsMissingSettlementMonthsAndNamesOnce) {
    makeCar(QStringLiteral("경기12가3456"), QStringLiteral("크레인"));
    struct Row {
        const char *day;
        const char *month;   // nullptr: NULL
        const char *name;
        const char *monthAfter;
        const char *nameAfter;
    };
    const Row rows[] = {
        {"2026-03-10", nullptr, nullptr, "2026-03", "크레인"},
        {"2026-03-10", "", "", "2026-03", "크레인"},
        {"2026-04-02", "  ", "굴삭기", "2026-04", "굴삭기"},
        {"2026-05-20", "2026-06", "크레인", "2026-06", "크레인"},   // a month already given stays
        {"2026-02-30", nullptr, nullptr, "", "크레인"},           // no real date: no month
        {"-  -", nullptr, nullptr, "", "크레인"},
    };
    // NULL and empty strings are bound separately because the upgrade must treat both as missing.
    for (const Row &r : rows) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarFee (WORKDAY, CARNO, CARNAME, BALMONTH, FEE) "
                                               "values (:D, '경기12가3456', :N, :M, 1)"));
        q.bind(QStringLiteral("D"), QString::fromLatin1(r.day));
        if (r.month) q.bind(QStringLiteral("M"), QString::fromUtf8(r.month));
        else q.bindNull(QStringLiteral("M"));
        if (r.name) q.bind(QStringLiteral("N"), QString::fromUtf8(r.name));
        else q.bindNull(QStringLiteral("N"));
        q.exec();
    }
    // A vehicle no longer in the register keeps an empty name.
    exec(QStringLiteral("insert into CarFee (WORKDAY, CARNO, FEE) values ('2026-03-11', '없는차', 1)"));

    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    // coalesce and trim turn NULL and blank into the empty string, so one expected text covers
    // every empty form.
    const QString sql = QStringLiteral("select coalesce(trim(BALMONTH), ''), coalesce(CARNAME, '') from CarFee order by FIXID");
    QStringList expected;
    for (const Row &r : rows) expected << QString::fromUtf8(r.monthAfter) + u'|' + QString::fromUtf8(r.nameAfter);
    // The unregistered car gets its month from the day but keeps an empty name.
    expected << QStringLiteral("2026-03|");
    EXPECT_EQ(column(sql), expected);

    // A second run (a start on a database without its version row) changes nothing,
    // and nothing else ran into trouble.
    exec(QStringLiteral("update Car set CarName='바뀐이름'"));
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    EXPECT_EQ(column(sql), expected);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CostRecordsTest, StartUpAddsTheSettlementMonthToAnOlderTable) {
    exec(QStringLiteral("insert into CarFee (WORKDAY, CARNO, FEE) values ('2026-03-11', '경기1', 1)"));
    // The index on BALMONTH is dropped first because the column cannot be dropped while the index
    // still uses it; the upgrade then adds the column back and fills it from WORKDAY.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP INDEX CARFEE_BALMONTH_CARNO"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARFEE DROP BALMONTH"));
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    EXPECT_EQ(scalarOf("select BALMONTH from CarFee"), QStringLiteral("2026-03"));
}

} // namespace
