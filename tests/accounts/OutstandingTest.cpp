/*
 * Tests OutstandingSearch, which totals for each party what is owed and what is settled.
 * Receivables come from dispatch rows billed to registered clients, and payables are totalled per
 * vehicle. Each test fills a fresh TempDb with addClient and addMile and runs a source built by
 * ReceivablesFromDispatches or PayablesFromDispatches. It compares the rows, flattened by sumsOf,
 * with hand-worked numbers or with plain SQL from the fixture's expected helpers. Other tests
 * cover period bounds, the OutstandingNameLess order, one consistent reading while another
 * connection writes, and leaving no open transaction after a failure.
 */
#include "AccountsFixture.h"

#include "data/accounts/Outstanding.h"
#include "app/LoginState.h"
#include "data/dispatch/CarMileRecord.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <map>

using qz::db::Query;
using qz::test::addClient;
using qz::test::addMile;
using qz::test::MileRow;

namespace {

using Sums = std::map<QString, std::pair<qint64, qint64>>;   // name -> owed, settled

// Keys each row by its name, so the comparison ignores the result's order; namesOf keeps that
// order for the sort checks.
Sums sumsOf(const OutstandingResult &r) {
    Sums s;
    for (const OutstandingRow &row : r.rows) s[row.name] = {row.owed, row.settled};
    return s;
}

QStringList namesOf(const OutstandingResult &r) {
    QStringList names;
    for (const OutstandingRow &row : r.rows) names << row.name;
    return names;
}

class OutstandingSearchTest : public ::testing::Test {
protected:
    qz::db::Connection &conn() { return db.conn(); }

    // The plain SQL the summaries stand for: names trimmed on both sides, amounts summed
    // over every matching row, rows with nothing owed and nothing settled dropped.
    Sums expected(const QString &sql) {
        // Expects name, owed and settled in columns 0 to 2. A party is dropped unless owed or
        // settled is above zero, so a client billed -5500 with nothing collected is left out, as
        // the search leaves it out.
        Query q(conn(), qz::db::kStatementKey, sql);
        q.open();
        Sums s;
        for (int r = 0; r < q.rowCount(); ++r) {
            const qint64 owed = q.at(r, 1).asMoney(), settled = q.at(r, 2).asMoney();
            if (owed > 0 || settled > 0) s[q.at(r, 0).asText()] = {owed, settled};
        }
        return s;
    }
    // Takes distinct trimmed Business names and joins them on trimmed EnterName, so blanks around
    // a name on either side fall to one party. Owed is ReqKeum plus the stored VatKeum, and
    // settled is SuKeum. periodCondition sits before group by, so it must bring its own where.
    Sums expectedReceivables(const QString &periodCondition = {}) {
        return expected(QStringLiteral(
            "select p.NAME, sum(m.ReqKeum) + sum(m.VatKeum), sum(m.SuKeum) "
            "from (select distinct trim(CarNo) as NAME from Business where trim(CarNo) <> '') p "
            "join CarMile m on trim(m.EnterName) = p.NAME %1 group by p.NAME").arg(periodCondition));
    }
    // Groups by trimmed CarNo and skips blank vehicles. With vat, each row's PayKeum gets its own
    // tenth rounded half up by Trunc(x+0.5) before summing, so 105 adds 11. arg fills both %1
    // slots with the tax and %2 with a condition that starts with and.
    Sums expectedPayables(bool vat, const QString &periodCondition = {}) {
        const QString tax = vat ? QStringLiteral(" + Trunc(PayKeum*0.1+0.5)") : QString();
        return expected(QStringLiteral(
            "select trim(CarNo), sum(PayKeum%1), sum(case when PayYn='완료' then PayKeum%1 else 0 end) "
            "from CarMile where trim(CarNo) <> '' %2 group by 1").arg(tax, periodCondition));
    }

    qz::test::TempDb db;
};

TEST_F(OutstandingSearchTest, ReceivablesAreTheRegisteredClientsBilledAndTaxLessCollected) {
    addClient(conn(), QStringLiteral("대한건설"));
    addClient(conn(), QStringLiteral(" 대한건설"));    // the same name once trimmed: one row
    addClient(conn(), QStringLiteral("민국중기 "));
    addClient(conn(), QStringLiteral("빈손상사"));     // no dispatch rows: not listed
    addClient(conn(), QStringLiteral("영세건설"));     // only zero amounts: not listed
    addClient(conn(), QStringLiteral("마이너스"));     // billed below zero, nothing collected
    addClient(conn(), QStringLiteral("선수금"));       // billed nothing, collected: listed
    addClient(conn(), QStringLiteral("daehan"));
    addClient(conn(), QStringLiteral("DAEHAN"));       // letter case counts

    // The stored tax is summed as it stands; CashKeum and MisuKeum play no part.
    addMile(conn(), {.client = QStringLiteral("대한건설"), .billed = 100000, .vat = 10000, .collected = 50000,
                     .cash = 999, .misu = 1});
    addMile(conn(), {.client = QStringLiteral(" 대한건설"), .billed = 105, .vat = 7, .collected = 0});
    addMile(conn(), {.client = QStringLiteral("대한건설  "), .billed = 5, .vat = 1, .collected = 0,
                     .user = QStringLiteral("OTHER")});
    addMile(conn(), {.client = QStringLiteral("민국중기"), .billed = 20000, .vat = 0, .collected = 20000});
    addMile(conn(), {.client = QStringLiteral("영세건설"), .billed = 0, .vat = 0});
    addMile(conn(), {.client = QStringLiteral("마이너스"), .billed = -5000, .vat = -500});
    addMile(conn(), {.client = QStringLiteral("선수금"), .billed = 0, .vat = 0, .collected = 3000});
    addMile(conn(), {.client = QStringLiteral("daehan"), .billed = 10, .vat = 1});
    addMile(conn(), {.client = QStringLiteral("DAEHAN"), .billed = 20, .vat = 2});
    addMile(conn(), {.client = QStringLiteral("미등록 거래처"), .billed = 70000, .vat = 7000});   // renamed or never registered
    addMile(conn(), {.client = QVariant(), .billed = 1000, .vat = 100});

    const OutstandingResult r = OutstandingSearch(conn(), ReceivablesFromDispatches({}));
    const Sums want{
        {QStringLiteral("대한건설"), {100000 + 10000 + 105 + 7 + 5 + 1, 50000}},
        {QStringLiteral("민국중기"), {20000, 20000}},
        {QStringLiteral("선수금"), {0, 3000}},
        {QStringLiteral("daehan"), {11, 0}},
        {QStringLiteral("DAEHAN"), {22, 0}},
    };
    EXPECT_EQ(sumsOf(r), want);
    EXPECT_EQ(sumsOf(r), expectedReceivables());
    // Only listed rows count: 110118 + 20000 + 11 + 22. The unlisted -5500 and the 77000 billed to
    // an unregistered name stay out, and settled is 50000 + 20000 + 3000.
    EXPECT_EQ(r.owedTotal, 110118 + 20000 + 11 + 22);
    EXPECT_EQ(r.settledTotal, 73000);
    EXPECT_EQ(r.outstandingTotal(), r.owedTotal - r.settledTotal);
}

// Sets the login globals to a grade C user with SeeAllUsers off and restores them before any
// check. The search must still total both users' rows, 100 + 200.
TEST_F(OutstandingSearchTest, NoUserFilterWhateverTheGrade) {
    addClient(conn(), QStringLiteral("대한건설"));
    addMile(conn(), {.billed = 100, .user = QStringLiteral("KIM")});
    addMile(conn(), {.billed = 200, .user = QStringLiteral("LEE")});
    const QString grade = CurrentUserGrade, id = CurrentUserId;
    const bool all = SeeAllUsers;
    CurrentUserGrade = GradeC();
    CurrentUserId = QStringLiteral("KIM");
    SeeAllUsers = false;
    const OutstandingResult r = OutstandingSearch(conn(), ReceivablesFromDispatches({}));
    CurrentUserGrade = grade;
    CurrentUserId = id;
    SeeAllUsers = all;
    EXPECT_EQ(r.owedTotal, 300);
}

TEST_F(OutstandingSearchTest, ASeededDatabaseAgreesWithThePlainSums) {
    const QStringList names{QStringLiteral("대한건설"), QStringLiteral("민국중기"), QStringLiteral("  서울 크레인"),
                            QStringLiteral("O'Neil 건설"), QStringLiteral("가나 100%_상사"), QStringLiteral("똠양상회"),
                            QStringLiteral("Seoul"), QStringLiteral("seoul"), QStringLiteral("부산 (주)"),
                            QStringLiteral("빈 거래처")};
    for (const QString &n : names) addClient(conn(), n);
    const QStringList cars{QStringLiteral("경기12가3456"), QStringLiteral(" 서울34나5678"), QStringLiteral("부산56다7890 "),
                           QString(), QStringLiteral(" ")};
    // The fixed seed makes the 400 rows identical on every run.
    QRandomGenerator rnd(19);
    for (int i = 0; i < 400; ++i) {
        MileRow m;
        m.day = QStringLiteral("2024-%1-%2").arg(1 + rnd.bounded(12), 2, 10, QLatin1Char('0')).arg(1 + rnd.bounded(28), 2, 10, QLatin1Char('0'));
        // who runs from 0 to 11. Values 0 to 8 pick one of the first nine names, so the last
        // registered name never gets rows. 9 gives a null client, and 10 or 11 give an
        // unregistered name.
        const int who = rnd.bounded(names.size() + 2);
        if (who < names.size() - 1) {
            QString n = names[who].trimmed();
            if (rnd.bounded(4) == 0) n = QLatin1Char(' ') + n;   // blanks the register does not have
            m.client = n;
        } else {
            m.client = who == names.size() - 1 ? QVariant() : QVariant(QStringLiteral("옛 이름 건설"));
        }
        const QString car = cars[rnd.bounded(cars.size())];
        m.car = car.isNull() ? QVariant() : QVariant(car);
        // Billed is a multiple of 105 from -2100 to 20895. The stored tax is DispatchVat of it
        // moved by -1, 0 or 1, so the sums must use the stored value. Payable gets 0 to 9 added so
        // that the per-row rounding of its tax shows.
        m.billed = rnd.bounded(-20, 200) * 105;
        m.vat = DispatchVat(m.billed) + rnd.bounded(-1, 2);
        m.collected = rnd.bounded(3) == 0 ? m.billed + m.vat : 0;
        m.payable = rnd.bounded(-20, 200) * 95 + rnd.bounded(10);
        const int paid = rnd.bounded(4);
        // Null, empty, 완료 and 미 are equally likely, and only 완료 counts as paid.
        m.paid = paid == 0 ? QVariant() : paid == 1 ? QVariant(QString()) : paid == 2 ? QVariant(QStringLiteral("완료"))
                                                                                     : QVariant(QStringLiteral("미"));
        m.user = rnd.bounded(2) ? QStringLiteral("KIM") : QStringLiteral("LEE");
        addMile(conn(), m);
    }

    // The payables reference query has no alias, so the m. prefixes are removed for it. The
    // receivables case passes its own where, since that query has no where before its group by.
    const QString inMarch = QStringLiteral(" and m.StartDay>='2024-03-01' and m.StartDay<='2024-03-31' ");
    const struct {
        const char *name;
        OutstandingSource source;
        Sums want;
    } cases[] = {
        {"receivables, all dates", ReceivablesFromDispatches({}), expectedReceivables()},
        {"receivables, March", ReceivablesFromDispatches({QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")}),
         expectedReceivables(QStringLiteral(" where m.StartDay>='2024-03-01' and m.StartDay<='2024-03-31' "))},
        {"payables, all dates", PayablesFromDispatches({}, false), expectedPayables(false)},
        {"payables with VAT", PayablesFromDispatches({}, true), expectedPayables(true)},
        {"payables with VAT, March",
         PayablesFromDispatches({QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")}, true),
         expectedPayables(true, QString(inMarch).remove(QStringLiteral("m.")))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OutstandingResult r = OutstandingSearch(conn(), c.source);
        // Each case must find something, so an empty search cannot trivially agree with an empty
        // reference.
        ASSERT_FALSE(c.want.empty());
        EXPECT_EQ(sumsOf(r), c.want);
        qint64 owed = 0, settled = 0;
        for (const auto &[name, s] : c.want) {
            owed += s.first;
            settled += s.second;
        }
        EXPECT_EQ(r.owedTotal, owed);
        EXPECT_EQ(r.settledTotal, settled);
        QStringList sorted = namesOf(r);
        // The rows must already come in OutstandingNameLess order.
        std::sort(sorted.begin(), sorted.end(), OutstandingNameLess);
        EXPECT_EQ(namesOf(r), sorted);
    }
}

// Rounding per row differs from rounding the sum. The five paid rows total 4, whose tenth rounds
// to 0, yet their per-row taxes add up to 2. Rows with a null or empty vehicle join no party, and
// a paid value that is null, empty or 미 leaves the row unsettled.
TEST_F(OutstandingSearchTest, PayablesRoundTheTaxPerRowAndCountOnlyWhatIsMarkedPaid) {
    const QString car = QStringLiteral("경기12가3456");
    const struct {
        qint64 payable;
        QVariant paid;
    } rows[] = {
        {5, QStringLiteral("완료")}, {4, QStringLiteral("완료")}, {15, QStringLiteral("완료")},
        {-5, QStringLiteral("완료")}, {-15, QStringLiteral("완료")},
        {105, QVariant()}, {105, QString()}, {1000, QStringLiteral("미")},
    };
    for (const auto &row : rows) addMile(conn(), {.car = car, .payable = row.payable, .paid = row.paid});
    addMile(conn(), {.car = QVariant(), .payable = 777, .paid = QStringLiteral("완료")});   // no vehicle: nowhere
    addMile(conn(), {.car = QString(), .payable = 888});

    const OutstandingResult bare = OutstandingSearch(conn(), PayablesFromDispatches({}, false));
    ASSERT_EQ(bare.rows.size(), 1u);
    EXPECT_EQ(bare.rows[0].name, car);
    EXPECT_EQ(bare.rows[0].owed, 5 + 4 + 15 - 5 - 15 + 105 + 105 + 1000);
    EXPECT_EQ(bare.rows[0].settled, 5 + 4 + 15 - 5 - 15);

    // Per row: 1 + 0 + 2 + 0 - 1 on the paid rows, 11 + 11 + 100 on the others.
    const OutstandingResult taxed = OutstandingSearch(conn(), PayablesFromDispatches({}, true));
    ASSERT_EQ(taxed.rows.size(), 1u);
    EXPECT_EQ(taxed.rows[0].owed, bare.rows[0].owed + 2 + 22 + 100);
    EXPECT_EQ(taxed.rows[0].settled, bare.rows[0].settled + 2);
}

// Both bounds are inclusive. March keeps the rows of the 1st and the 31st: 100 + 200 billed, 10 +
// 20 payable with 10 paid, and April's rows are dropped. A period whose start is after its end
// yields no rows and zero totals, not an error.
TEST_F(OutstandingSearchTest, APeriodLimitsPartiesAndBothSidesAndAReversedOneFindsNothing) {
    addClient(conn(), QStringLiteral("대한건설"));
    addMile(conn(), {.day = QStringLiteral("2024-03-01"), .billed = 100, .payable = 10, .paid = QStringLiteral("완료")});
    addMile(conn(), {.day = QStringLiteral("2024-03-31"), .billed = 200, .payable = 20});
    addMile(conn(), {.day = QStringLiteral("2024-04-01"), .billed = 400, .payable = 40, .paid = QStringLiteral("완료"),
                     .detail = QStringLiteral("outside")});
    addMile(conn(), {.day = QStringLiteral("2024-04-02"), .car = QStringLiteral("4월차"), .payable = 50});

    const DispatchPeriod march{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")};
    EXPECT_EQ(OutstandingSearch(conn(), ReceivablesFromDispatches(march)).owedTotal, 300);
    const OutstandingResult pay = OutstandingSearch(conn(), PayablesFromDispatches(march, false));
    ASSERT_EQ(pay.rows.size(), 1u);   // the April vehicle is not a party of March
    EXPECT_EQ(pay.owedTotal, 30);
    EXPECT_EQ(pay.settledTotal, 10);

    const DispatchPeriod reversed{QStringLiteral("2024-03-31"), QStringLiteral("2024-03-01")};
    for (const OutstandingSource &s : {ReceivablesFromDispatches(reversed), PayablesFromDispatches(reversed, true)}) {
        const OutstandingResult r = OutstandingSearch(conn(), s);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_EQ(r.owedTotal, 0);
        EXPECT_EQ(r.settledTotal, 0);
    }
}

// A second connection writes during the search: the second phase call comes after the owed sums
// and before the paid ones. Every phase must read one view of the database, so the one party, owed
// 3000 and settled 0 all match the start. A fresh search afterwards sees the new row and the
// marks, 3500 each.
TEST_F(OutstandingSearchTest, ASaveOnAnotherPcDuringTheSearchDoesNotSplitItsTotals) {
    const QString car = QStringLiteral("경기12가3456");
    for (int i = 0; i < 3; ++i) addMile(conn(), {.car = car, .payable = 1000});
    qz::db::Connection other;
    other.setParams(db.params());
    other.connect();

    // The owed sums are read; before the paid ones are, another PC marks every row paid
    // and adds a row of a new vehicle.
    OutstandingProgress progress;
    int phases = 0;
    progress.phase = [&](const QString &, int) {
        if (++phases != 2) return;
        Query mark(other, qz::db::kStatementKey, QStringLiteral("update CarMile set PayYn='완료'"));
        mark.exec();
        addMile(other, {.car = QStringLiteral("새차"), .payable = 500, .paid = QStringLiteral("완료")});
    };
    const OutstandingResult during = OutstandingSearch(conn(), PayablesFromDispatches({}, false), progress);
    ASSERT_GE(phases, 3);   // parties, owed, paid, filter
    ASSERT_EQ(during.rows.size(), 1u);
    EXPECT_EQ(during.owedTotal, 3000);
    EXPECT_EQ(during.settledTotal, 0);   // as the database stood when the search began

    const OutstandingResult after = OutstandingSearch(conn(), PayablesFromDispatches({}, false));
    EXPECT_EQ(after.owedTotal, 3500);
    EXPECT_EQ(after.settledTotal, 3500);
    EXPECT_FALSE(conn().inTransaction());
}

// Breaking the first aggregate's statement makes the search fail. It must throw DbError and still
// end the transaction it opened.
TEST_F(OutstandingSearchTest, AFailedSearchThrowsAndLeavesNoTransaction) {
    OutstandingSource s = ReceivablesFromDispatches({});
    s.aggregates[0].sql.sqlText(qz::db::kStatementKey) = QStringLiteral("select * from no_such_table");
    EXPECT_THROW(OutstandingSearch(conn(), s), qz::db::DbError);
    EXPECT_FALSE(conn().inTransaction());
}

// OutstandingNameLess must be a strict ordering. For names that differ only in letter case exactly
// one direction holds, and no name is less than itself.
TEST(OutstandingNames, HangulInDictionaryOrderAndLetterCaseCounts) {
    // "똠" is outside the KS X 1001 syllables: its CP949 bytes sort before "가".
    QStringList names{QStringLiteral("뚜"), QStringLiteral("똠양상회"), QStringLiteral("가"), QStringLiteral("또"),
                      QStringLiteral("각"), QStringLiteral("나라")};
    std::sort(names.begin(), names.end(), OutstandingNameLess);
    EXPECT_EQ(names, (QStringList{QStringLiteral("가"), QStringLiteral("각"), QStringLiteral("나라"), QStringLiteral("또"),
                                  QStringLiteral("똠양상회"), QStringLiteral("뚜")}));
    const QString lower = QStringLiteral("seoul"), upper = QStringLiteral("Seoul");
    EXPECT_NE(OutstandingNameLess(lower, upper), OutstandingNameLess(upper, lower));
    EXPECT_FALSE(OutstandingNameLess(lower, lower));
}

} // namespace
