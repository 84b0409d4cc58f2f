/*
 * Tests the SQL the dispatch search builds by running it against one temporary database seeded
 * once for the whole suite. Each seeded dispatch carries a tag, and a result is the text of those
 * tags in the order the rows come back, so a case names exactly the rows it expects and their
 * order. Filters, sort orders, outputs, pick lists and totals are all checked the same way: a
 * BoundSql is applied to a Query, the query is opened, and the result is compared. Alongside the
 * rows, several checks confirm that typed text reaches the database only as a bound value, with
 * apostrophes, '%' and '_' matched as plain letters.
 */
#include "data/dispatch/DispatchSearch.h"
#include "dispatch/DispatchRights.h"

#include "dispatch/SeededDispatches.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PickList.h"
#include "app/LoginState.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

using qz::db::BoundSql;
using namespace Qt::StringLiterals;
using qz::db::Query;
using qz::test::Dispatch;
using qz::test::makeDispatch;
using qz::test::tagsOf;

namespace {

// March 2024, with rows just outside it, every party kind, every collection,
// payment and issue state (NULL included), three users, and texts holding an
// apostrophe, '%' and '_'.
class DispatchSearch : public ::testing::Test {
protected:
    // Runs once before any test of the suite. Every test reads the same rows, so a test that
    // changed CarMile would change the expected tags of every test after it.
    static void SetUpTestSuite() {
        db = new qz::test::TempDb;
        // With no setter, a row keeps every default of Dispatch. The tests below rely on those
        // defaults: the client 대한건설, a billed amount of 100,000 with 10,000 VAT, nothing
        // collected, and a shared vehicle and site.
        auto add = [](const char16_t *tag, const char16_t *day, const std::function<void(Dispatch &)> &set = {}) {
            Dispatch d;
            d.tag = QString::fromUtf16(tag);
            d.day = QString::fromUtf16(day);
            if (set) set(d);
            makeDispatch(db->conn(), d);
        };
        // The rows "before" and "after" lie one day outside March. They prove that the period
        // bounds are inclusive at both ends, since r01 on 03-01 and r08 on 03-31 are found.
        add(u"before", u"2024-02-29");
        add(u"r01", u"2024-03-01", [](Dispatch &d) {
            d.partner = u"협력중기"_s;
            d.collected = 110000;
            d.paid = u"완료"_s;
            d.statementDay = u"2024-03-02"_s;
            d.invoiceDay = u"2024-03-03"_s;
        });
        add(u"r02", u"2024-03-05", [](Dispatch &d) {
            d.ton = u"50톤"_s;
            d.car = u"서울34나5678"_s;
            d.man = u"김철수"_s;
        });
        add(u"r03", u"2024-03-10", [](Dispatch &d) {
            d.client = u"O'Neil 건설"_s;
            d.partner = u"O'Brien중기"_s;
            d.collected = 50000;
            d.user = u"C1"_s;
            d.nullPaid = d.nullStatementDay = d.nullInvoiceDay = true;
        });
        add(u"r04", u"2024-03-12", [](Dispatch &d) {
            d.client = u"100%건설"_s;
            d.ton = u"5%톤"_s;
            d.spot = u"세종 6-3"_s;
            d.user = u"C1"_s;
        });
        // r04 and r05 share 2024-03-12, so their order in a descending day sort shows which
        // tiebreak applies. r05's site is emptied so the job-site output and pick list can leave
        // it out.
        add(u"r05", u"2024-03-12", [](Dispatch &d) {
            d.client = u"1000건설"_s;
            d.ton = u"50%톤"_s;
            d.spot.clear();
            d.user = u"C2"_s;
        });
        add(u"r06", u"2024-03-20", [](Dispatch &d) {
            d.client = u"A_B건설"_s;
            d.car = u"A_B1234"_s;
            d.paid = u"완료"_s;
            d.statementDay = u"2024-03-21"_s;
        });
        add(u"r07", u"2024-03-25", [](Dispatch &d) {
            d.client = u"AxB건설"_s;
            d.car = u"AxB1234"_s;
            d.invoiceDay = u"2024-03-26"_s;
        });
        // A billed amount of -15 gives a negative receivable. This row is kept out of the
        // outstanding filter but still lowers the client's total receivable.
        add(u"r08", u"2024-03-31", [](Dispatch &d) {
            d.man = u"O'Hara"_s;
            d.billed = -15;
        });
        // The updates below find each row by its tag in JobDetail. They give some rows a PayDay or
        // ReqDay that falls on another day than the dispatch, so those periods select a different
        // set of rows. The "after" row is billed on 03-30, inside March, so it shows up in the
        // billing-day period even though it was dispatched in April.
        add(u"after", u"2024-04-01");
        // Paid and billed on other days than dispatched, for the periods of those dates.
        for (const char16_t *sql : {u"update CarMile set PayDay='2024-03-15' where JobDetail='before'",
                                    u"update CarMile set PayDay='2024-03-21' where JobDetail='r06'",
                                    u"update CarMile set PayDay='2024-04-02' where JobDetail='r01'",
                                    u"update CarMile set ReqDay='2024-03-06' where JobDetail='r02'",
                                    u"update CarMile set ReqDay='2024-03-30' where JobDetail='after'",
                                    u"update CarMile set ReqDay='2024-03-31' where JobDetail='r03'",
                                    u"update CarMile set ReqDay='2024-04-01' where JobDetail='r08'"})
            Query(db->conn(), qz::db::kStatementKey, QString::fromUtf16(sql)).exec();
    }
    // Deletes the temporary database after the last test of the suite and clears the pointer.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    // The tags of the rows found, in their order, as one text ("r01 r02").
    static std::string run(const BoundSql &s) {
        // The Query is built without a statement key, and applyTo then supplies both the SQL text
        // and its bound values.
        Query q(db->conn());
        s.applyTo(q);
        q.open();
        return tagsOf(q).join(u' ').toStdString();
    }

    // Only the two bounds of March are set; every other field keeps the default that each case
    // starts from.
    static DispatchFilter march() {
        DispatchFilter f;
        f.firstDay = u"2024-03-01"_s;
        f.lastDay = u"2024-03-31"_s;
        return f;
    }

    // Shared by every test of the suite and by the static helpers; it is null outside
    // SetUpTestSuite and TearDownTestSuite.
    static qz::test::TempDb *db;
};

qz::test::TempDb *DispatchSearch::db = nullptr;

// Describes one filter case: a name for the failure trace, a change applied to the March filter,
// and the expected tags as run() formats them.
struct FilterCase {
    const char *name;
    std::function<void(DispatchFilter &)> set;
    const char *tags;   // in dispatch-date order
};

TEST_F(DispatchSearch, EveryFilterCombinationFindsItsRows) {
    const char *all = "r01 r02 r03 r04 r05 r06 r07 r08";
    // Each case changes one fresh March filter. For example, "outstanding" keeps r03, where 50,000
    // of 110,000 has been collected, but drops r01, which is collected in full, and r08, whose
    // receivable is -17.
    const FilterCase cases[] = {
        {"the period alone", [](DispatchFilter &) {}, all},
        {"a single day", [](DispatchFilter &f) { f.firstDay = f.lastDay = u"2024-03-12"_s; }, "r04 r05"},
        {"first date after the last", [](DispatchFilter &f) { std::swap(f.firstDay, f.lastDay); }, ""},
        {"collected", [](DispatchFilter &f) { f.money = MoneyState::Collected; }, "r01 r03"},
        {"outstanding (a negative receivable is not)", [](DispatchFilter &f) { f.money = MoneyState::Outstanding; },
         "r02 r03 r04 r05 r06 r07"},
        {"paid", [](DispatchFilter &f) { f.money = MoneyState::Paid; }, "r01 r06"},
        {"unpaid counts a NULL mark", [](DispatchFilter &f) { f.money = MoneyState::Unpaid; },
         "r02 r03 r04 r05 r07 r08"},
        {"statement issued", [](DispatchFilter &f) { f.statement = IssueState::Issued; }, "r01 r06"},
        {"statement not issued (empty or NULL)", [](DispatchFilter &f) { f.statement = IssueState::NotIssued; },
         "r02 r03 r04 r05 r07 r08"},
        {"invoice issued", [](DispatchFilter &f) { f.taxInvoice = IssueState::Issued; }, "r01 r07"},
        {"invoice not issued", [](DispatchFilter &f) { f.taxInvoice = IssueState::NotIssued; },
         "r02 r03 r04 r05 r06 r08"},
        {"client", [](DispatchFilter &f) { f.partyText = u"대한건설"_s; }, "r01 r02 r08"},
        {"client typed with blanks", [](DispatchFilter &f) { f.partyText = u"  대한건설 "_s; }, "r01 r02 r08"},
        {"client with an apostrophe", [](DispatchFilter &f) { f.partyText = u"O'Neil 건설"_s; }, "r03"},
        {"client with '%' is no pattern", [](DispatchFilter &f) { f.partyText = u"100%건설"_s; }, "r04"},
        {"client with '_' is no pattern", [](DispatchFilter &f) { f.partyText = u"A_B건설"_s; }, "r06"},
        {"client of another kind's text", [](DispatchFilter &f) { f.partyText = u"협력중기"_s; }, ""},
        {"partner",
         [](DispatchFilter &f) {
             f.party = PartyKind::Partner;
             f.partyText = u"협력중기"_s;
         },
         "r01"},
        {"partner with an apostrophe",
         [](DispatchFilter &f) {
             f.party = PartyKind::Partner;
             f.partyText = u"O'Brien중기"_s;
         },
         "r03"},
        {"tonnage",
         [](DispatchFilter &f) {
             f.party = PartyKind::Tonnage;
             f.partyText = u"50톤"_s;
         },
         "r02"},
        {"tonnage with '%'",
         [](DispatchFilter &f) {
             f.party = PartyKind::Tonnage;
             f.partyText = u"5%톤"_s;
         },
         "r04"},
        {"one vehicle", [](DispatchFilter &f) { f.carNo = u"서울34나5678"_s; }, "r02"},
        {"one vehicle with '_'", [](DispatchFilter &f) { f.carNo = u"A_B1234"_s; }, "r06"},
        {"one operator with an apostrophe", [](DispatchFilter &f) { f.workMan = u"O'Hara"_s; }, "r08"},
        {"one job site", [](DispatchFilter &f) { f.jobSpot = u"세종 6-3"_s; }, "r04"},
        {"client, vehicle, operator and site together",
         [](DispatchFilter &f) {
             f.partyText = u"대한건설"_s;
             f.carNo = u"경기12가3456"_s;
             f.workMan = u"홍길동"_s;
             f.jobSpot = u"판교 현장"_s;
         },
         "r01"},
        {"partner and unpaid and statement issued",
         [](DispatchFilter &f) {
             f.party = PartyKind::Partner;
             f.partyText = u"협력중기"_s;
             f.money = MoneyState::Unpaid;
             f.statement = IssueState::Issued;
         },
         ""},
        {"the payment day's period", [](DispatchFilter &f) { f.period = PeriodOf::PayDay; }, "before r06"},
        // Billed in another order than dispatched: listed as dispatched, as every other list.
        {"the billing day's period", [](DispatchFilter &f) { f.period = PeriodOf::RequestDay; }, "r02 r03 after"},
        {"grade C sees his own rows", [](DispatchFilter &f) { f.ownerId = u"C1"_s; }, "r03 r04"},
        {"grade C and a client of his", [](DispatchFilter &f) {
             f.ownerId = u"C2"_s;
             f.partyText = u"1000건설"_s;
         },
         "r05"},
        {"grade C and another user's client", [](DispatchFilter &f) {
             f.ownerId = u"C2"_s;
             f.partyText = u"100%건설"_s;
         },
         ""},
    };
    // SCOPED_TRACE attaches the case name to every failure reported inside this loop iteration,
    // including the three query comparisons below.
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchFilter f = march();
        c.set(f);
        // The grid statement and both output kinds must return the same rows for each filter; only
        // the ORDER BY may differ between them.
        EXPECT_EQ(run(DispatchGridSql(f, {})), c.tags);
        // The output query finds the same rows.
        EXPECT_EQ(run(DispatchOutputSql(f, DispatchOutput::Other, {})), c.tags);
        EXPECT_EQ(run(DispatchOutputSql(f, DispatchOutput::Print, {})), c.tags);
        // Whatever was typed reached the database as a parameter, never as SQL text.
        const BoundSql s = DispatchGridSql(f, {});
        // Each value is trimmed before it is looked for, matching how the filter trims typed text.
        // For example, "  대한건설 " is looked for as "대한건설". Blank fields are skipped, because an
        // empty text would be found in any SQL.
        for (const QString &typed : {f.partyText, f.carNo, f.workMan, f.jobSpot, f.ownerId}) {
            if (!typed.trimmed().isEmpty()) {
                EXPECT_FALSE(s.sql().contains(typed.trimmed())) << s.sql().toStdString();
            }
        }
    }
}

// Compares the exact statement text, including the double blanks between clauses, so any change to
// how clauses are joined shows up here.
TEST_F(DispatchSearch, StatementsKeepTheirShapes) {
    DispatchFilter f = march();
    // The grid also selects the row's record version as QZ_ROWVER, which the output statement does
    // not.
    EXPECT_EQ(DispatchGridSql(f, {}).sql(),
              u"Select CarMile.*, CarMile.RDB$RECORD_VERSION as QZ_ROWVER From CarMile Where "
              " StartDay>=:FIRSTDAY and StartDay<=:LASTDAY  Order by STARTDAY, ID"_s);
    EXPECT_EQ(DispatchOutputSql(f, DispatchOutput::Other, {}).sql(),
              u"Select * From CarMile Where  StartDay>=:FIRSTDAY and StartDay<=:LASTDAY  Order by StartDay, ID"_s);
    // With the tonnage party kind, the party text is compared with Ton through the PARTY
    // parameter. The owner id adds a userno condition last, just before the ORDER BY.
    f.party = PartyKind::Tonnage;
    f.partyText = u"25톤"_s;
    f.carNo = u"경기12가3456"_s;
    f.workMan = u"홍길동"_s;
    f.jobSpot = u"판교"_s;
    f.ownerId = u"C1"_s;
    const BoundSql s = DispatchGridSql(f, {});
    EXPECT_EQ(s.sql(), u"Select CarMile.*, CarMile.RDB$RECORD_VERSION as QZ_ROWVER From CarMile Where "
                     " StartDay>=:FIRSTDAY and StartDay<=:LASTDAY  and Ton=:PARTY  and CarNo=:CARNO  and "
                     "WorkMan=:WORKMAN  and JobSpot=:JOBSPOT  and userno=:USERNO Order by STARTDAY, ID"_s);
    // The values stay in the bound parameters and never appear in the statement text checked
    // above.
    EXPECT_EQ(s.param(u"PARTY"_s), u"25톤"_s);
    EXPECT_EQ(s.param(u"USERNO"_s), u"C1"_s);

    // The never-shown tabs: the period of their own dates; the remittances by the payment
    // day, the billing day's list by the dispatch day as the other lists.
    DispatchFilter byPay = march();
    byPay.period = PeriodOf::PayDay;
    EXPECT_EQ(DispatchGridSql(byPay, {}).sql(),
              u"Select CarMile.*, CarMile.RDB$RECORD_VERSION as QZ_ROWVER From CarMile Where "
              " PayDay>=:FIRSTDAY and PayDay<=:LASTDAY  Order by PAYDAY, ID"_s);
    DispatchFilter byRequest = march();
    byRequest.period = PeriodOf::RequestDay;
    EXPECT_EQ(DispatchGridSql(byRequest, {}).sql(),
              u"Select CarMile.*, CarMile.RDB$RECORD_VERSION as QZ_ROWVER From CarMile Where "
              " ReqDay>=:FIRSTDAY and ReqDay<=:LASTDAY  Order by STARTDAY, ID"_s);
    EXPECT_EQ(DispatchOutputSql(byRequest, DispatchOutput::Other, {}).sql(),
              u"Select * From CarMile Where  ReqDay>=:FIRSTDAY and ReqDay<=:LASTDAY  Order by StartDay, ID"_s);
}

// Checks how a sorted column title becomes an ORDER BY clause. Names are matched regardless of
// case, as "EnterName" shows. Only STARTDAY takes DESC. Unknown fields and amounts fall back to
// the dispatch-day order, and so does the text with a semicolon, which never reaches the clause.
TEST_F(DispatchSearch, OrdersFollowTheSortedTitle) {
    // printKind 0 follows the grid's sort field. Kinds 1 and 2 ignore it and always order by
    // vehicle or by client.
    const struct {
        const char *field;
        bool descending;
        int printKind;
        const char *clause;
    } cases[] = {
        {"", false, 0, " Order by STARTDAY, ID"},
        {"STARTDAY", false, 0, " Order by STARTDAY, ID"},
        {"STARTDAY", true, 0, " Order by STARTDAY DESC, ID"},
        {"ENTERNAME", false, 0, " Order by ENTERNAME, STARTDAY"},
        {"EnterName", true, 0, " Order by ENTERNAME, STARTDAY"},
        {"CARNO", false, 0, " Order by CARNO, STARTDAY"},
        {"TON", false, 0, " Order by TON, ID"},
        {"PAYDAY", false, 0, " Order by PAYDAY, ID"},
        {"REQKEUM", false, 0, " Order by STARTDAY, ID"},            // amounts do not order the search
        {"ID; delete from CarMile", false, 0, " Order by STARTDAY, ID"},
        {"TON", false, 1, " Order by CarNo, StartDay"},             // print kinds order by vehicle, by client
        {"", false, 2, " Order by EnterName, StartDay"},
    };
    for (const auto &c : cases) {
        DispatchOrder o;
        o.sortField = QString::fromLatin1(c.field);
        o.descending = c.descending;
        o.printKind = c.printKind;
        EXPECT_EQ(DispatchOrderClause(o), QString::fromLatin1(c.clause)) << c.field;
    }

    // The billing day's list follows the grid the same way.
    DispatchFilter billed = march();
    billed.period = PeriodOf::RequestDay;
    DispatchOrder byCar;
    byCar.sortField = u"CARNO"_s;
    // The CARNO clause with the billing-day period is the same one the grid uses. Below, the print
    // output of that period sorts r03 and "after", which share a vehicle that sorts before r02's,
    // by dispatch day, and puts r02 last.
    EXPECT_EQ(DispatchOrderClause(byCar, PeriodOf::RequestDay), u" Order by CARNO, STARTDAY"_s);
    EXPECT_EQ(run(DispatchOutputSql(billed, DispatchOutput::Print, byCar)), "r03 after r02");

    DispatchOrder byClient;
    byClient.sortField = u"ENTERNAME"_s;
    // Names compare by code point. '%' sorts before '0', so 100%건설 comes before 1000건설, and '_'
    // sorts before 'x', so A_B comes before AxB. Latin names sort before Hangul. The three 대한건설
    // rows then follow in dispatch-day order.
    EXPECT_EQ(run(DispatchGridSql(march(), byClient)), "r04 r05 r06 r07 r03 r01 r02 r08");
    DispatchOrder latestFirst;
    latestFirst.sortField = u"STARTDAY"_s;
    latestFirst.descending = true;
    // r04 stays before r05 on their shared day, because the tiebreak ID remains ascending when the
    // day is sorted descending.
    EXPECT_EQ(run(DispatchGridSql(march(), latestFirst)), "r08 r07 r06 r04 r05 r03 r02 r01");
    // The list sheets follow the grid; the other outputs keep dispatch-date order.
    EXPECT_EQ(run(DispatchOutputSql(march(), DispatchOutput::Print, latestFirst)), "r08 r07 r06 r04 r05 r03 r02 r01");
    EXPECT_EQ(run(DispatchOutputSql(march(), DispatchOutput::Other, latestFirst)), "r01 r02 r03 r04 r05 r06 r07 r08");
}

// Covers the two outputs with their own shapes: the job-site list and the monthly performance
// report grouped per vehicle.
TEST_F(DispatchSearch, JobSiteAndPerformanceReportOutputs) {
    // Rows without a site are left out; by site, then day.
    EXPECT_EQ(run(DispatchOutputSql(march(), DispatchOutput::JobSpot, {})), "r04 r01 r02 r03 r06 r07 r08");

    DispatchFilter f = march();
    f.partyText = u"대한건설"_s;
    Query q(db->conn());
    DispatchOutputSql(f, DispatchOutput::TaxReport, {}).applyTo(q);
    q.open();
    // The client's r01 and r08 share one vehicle and r02 has another. This gives two groups with
    // counts of 2 and 1, and STARTDAY holds only the year and month.
    ASSERT_EQ(q.rowCount(), 2);   // two vehicles of the client in March
    qint64 billed = 0, count = 0;
    for (int r = 0; r < q.rowCount(); ++r) {
        EXPECT_EQ(q.at(r, u"STARTDAY"_s).asText(), u"2024-03"_s);
        billed += q.at(r, u"REQKEUM"_s).asMoney();
        count += q.at(r, u"CNT"_s).asInt();
    }
    // REQKEUM sums the billed amounts without VAT: 100,000 for r01, 100,000 for r02 and -15 for
    // r08.
    EXPECT_EQ(billed, 100000 + 100000 - 15);
    EXPECT_EQ(count, 3);
}

// The vehicle expenses of the never-shown print kinds 3 and 4: every condition bound, the item
// matched literally as a part of the item name, also when every vehicle is searched.
TEST_F(DispatchSearch, ExpenseQueryBindsEveryConditionAndAlwaysTheItem) {
    // A separate database used only by this test, so its Car and CarFee rows never reach the
    // shared dispatch rows.
    qz::test::TempDb fees;
    const auto exec = [&fees](const QString &sql, const QStringList &values) {
        Query q(fees.conn(), qz::db::kStatementKey, sql);
        for (int i = 0; i < values.size(); ++i) q.bind(u"P%1"_s.arg(i + 1), values[i]);
        q.exec();
    };
    // Sets the vehicle classes: 회사 for two vehicles and 자가 for 서울34나5678. These are the classes
    // the class filter below matches against.
    for (const auto &[car, kind] : {std::pair{u"경기12가3456"_s, u"회사"_s}, std::pair{u"서울34나5678"_s, u"자가"_s},
                                    std::pair{u"O'Neil1"_s, u"회사"_s}})
        exec(u"insert into Car (CarNo, CarKuBun) values (:P1, :P2)"_s, {car, kind});
    struct Fee {
        const char16_t *day, *car, *item, *user;
    };
    // Each fee's content is its day followed by its vehicle, so the result names rows uniquely.
    // The April row lies outside the period. The fee on 없는차량, a vehicle missing from Car, never
    // appears, not even when every vehicle is searched.
    const Fee rows[] = {
        {u"2024-03-02", u"서울34나5678", u"주차비", u"A1"},   {u"2024-03-01", u"경기12가3456", u"주차비", u"A1"},
        {u"2024-03-05", u"경기12가3456", u"통행료", u"C1"},   {u"2024-03-07", u"O'Neil1", u"10%할인 주차비", u"A1"},
        {u"2024-03-09", u"서울34나5678", u"세차_비", u"A1"},  {u"2024-04-01", u"경기12가3456", u"주차비", u"A1"},
        {u"2024-03-09", u"없는차량", u"주차비", u"A1"},
    };
    for (const Fee &f : rows)
        exec(u"insert into CarFee (WorkDay, CarNo, FeeList, Fee, FeeContent, UserNo) values (:P1, :P2, :P3, 1000, :P4, :P5)"_s,
             {QString::fromUtf16(f.day), QString::fromUtf16(f.car), QString::fromUtf16(f.item),
              QString::fromUtf16(f.day) + QString::fromUtf16(f.car), QString::fromUtf16(f.user)});
    // Returns the contents of the rows found, in query order, for the given print kind: kind 3
    // orders by day and kind 4 by vehicle.
    const auto found = [&fees](const ExpenseFilter &f, int kind) {
        Query q(fees.conn());
        ExpenseOutputSql(f, kind).applyTo(q);
        q.open();
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, u"FEECONTENT"_s).asText();
        return out.join(u' ').toStdString();
    };
    const auto march = [] {
        ExpenseFilter f;
        f.firstDay = u"2024-03-01"_s;
        f.lastDay = u"2024-03-31"_s;
        return f;
    };
    // In the kind 4 case, O'Neil1 sorts first because Latin sorts before Hangul; within each
    // vehicle the rows follow day order. The item " 주차 " is trimmed and matches anywhere in the
    // name, so "10%할인 주차비" is found.
    const struct {
        const char *name;
        std::function<void(ExpenseFilter &)> set;
        int kind;
        const char *contents;
    } cases[] = {
        {"every vehicle, by day", {}, 3,
         "2024-03-01경기12가3456 2024-03-02서울34나5678 2024-03-05경기12가3456 2024-03-07O'Neil1 2024-03-09서울34나5678"},
        {"every vehicle, by vehicle", {}, 4,
         "2024-03-07O'Neil1 2024-03-01경기12가3456 2024-03-05경기12가3456 2024-03-02서울34나5678 2024-03-09서울34나5678"},
        {"the item with every vehicle", [](ExpenseFilter &f) { f.item = u" 주차 "_s; }, 3,
         "2024-03-01경기12가3456 2024-03-02서울34나5678 2024-03-07O'Neil1"},
        {"the item with one vehicle",
         [](ExpenseFilter &f) {
             f.item = u"주차"_s;
             f.carNo = u"경기12가3456"_s;
         },
         3, "2024-03-01경기12가3456"},
        {"a vehicle with an apostrophe", [](ExpenseFilter &f) { f.carNo = u"O'Neil1"_s; }, 3, "2024-03-07O'Neil1"},
        {"'%' and '_' in the item are letters", [](ExpenseFilter &f) { f.item = u"10%"_s; }, 3, "2024-03-07O'Neil1"},
        {"'_' is no wildcard", [](ExpenseFilter &f) { f.item = u"세차_"_s; }, 3, "2024-03-09서울34나5678"},
        {"'_' matches only itself", [](ExpenseFilter &f) { f.item = u"주_비"_s; }, 3, ""},
        {"the item with a vehicle class",
         [](ExpenseFilter &f) {
             f.item = u"주차"_s;
             f.carClass = u"회사"_s;
         },
         3, "2024-03-01경기12가3456 2024-03-07O'Neil1"},
        {"a class does not narrow one vehicle",
         [](ExpenseFilter &f) {
             f.carNo = u"서울34나5678"_s;
             f.carClass = u"회사"_s;
         },
         3, "2024-03-02서울34나5678 2024-03-09서울34나5678"},
        {"a user's own rows", [](ExpenseFilter &f) { f.ownerId = u"C1"_s; }, 3, "2024-03-05경기12가3456"},
    };
    // Cases without a setter search every vehicle of March with no item.
    for (const auto &c : cases) {
        ExpenseFilter f = march();
        if (c.set) c.set(f);
        EXPECT_EQ(found(f, c.kind), c.contents) << c.name;
    }
    // Nothing typed reaches the statement's text.
    ExpenseFilter f = march();
    f.item = u"x' or '1'='1"_s;
    f.carNo = u"O'Neil1"_s;
    const BoundSql s = ExpenseOutputSql(f, 3);
    EXPECT_FALSE(s.sql().contains(u"O'Neil"_s));
    EXPECT_FALSE(s.sql().contains(u"1'='1"_s));
    EXPECT_EQ(found(f, 3), "");
}

// Each pick statement is bound with PickList::likePattern of the typed text. The cases show the
// match is a substring match: "0%" finds "50%톤". They also show '%' and '_' are literal: "A_B"
// does not find "AxB1234", and "5%" does not find "50%톤".
TEST_F(DispatchSearch, PickListsMatchTypedTextLiterally) {
    const auto pick = [](DispatchPick column, const QString &typed, const QString &first = u"2024-03-01"_s,
                         const QString &last = u"2024-03-31"_s) {
        Query q(db->conn());
        DispatchPickSql(column, first, last).applyTo(q);
        q.bind(u"TEXT"_s, qz::ui::PickList::likePattern(typed));
        q.open();
        QStringList values;
        for (int r = 0; r < q.rowCount(); ++r) values.append(q.at(r, 0).asText());
        return values.join(u'|').toStdString();
    };
    // Empty text lists every distinct vehicle of the period once, even the one that many rows
    // share.
    EXPECT_EQ(pick(DispatchPick::CarNo, u""_s), "A_B1234|AxB1234|경기12가3456|서울34나5678");
    EXPECT_EQ(pick(DispatchPick::CarNo, u"A_B"_s), "A_B1234");
    EXPECT_EQ(pick(DispatchPick::Ton, u"5%"_s), "5%톤");
    EXPECT_EQ(pick(DispatchPick::Ton, u"0%"_s), "50%톤");
    EXPECT_EQ(pick(DispatchPick::Baljuch, u"O'B"_s), "O'Brien중기");
    EXPECT_EQ(pick(DispatchPick::WorkMan, u"'"_s), "O'Hara");
    // Rows without a site never show; the period bounds the list.
    EXPECT_EQ(pick(DispatchPick::JobSpot, u""_s), "세종 6-3|판교 현장");
    // With the period narrowed to 03-12 only r04 and r05 remain, and r05 has no site.
    EXPECT_EQ(pick(DispatchPick::JobSpot, u""_s, u"2024-03-12"_s, u"2024-03-12"_s), "세종 6-3");
    // Partner and tonnage lists hand their value over as CarNo, like the client register.
    Query named(db->conn());
    DispatchPickSql(DispatchPick::Ton, u"2024-03-01"_s, u"2024-03-31"_s).applyTo(named);
    // A bare '%' is bound without likePattern here, so it matches every tonnage; only the column
    // name of the result matters.
    named.bind(u"TEXT"_s, u"%"_s);
    named.open();
    EXPECT_GE(named.fieldIndex(u"CARNO"_s), 0);

    // These client rows stay in the shared database for the tests that run after this one. Each
    // code is "2024-01-01-" followed by a number from 10000 to 99999 taken from the name's hash.
    for (const QString &name : {u"100%건설"_s, u"1000건설"_s, u"O'Neil 건설"_s}) {
        Query ins(db->conn(), qz::db::kStatementKey, u"insert into Business (CarNo, CustNo, Tel) values (:N, :C, '')"_s);
        ins.bind(u"N"_s, name).bind(u"C"_s, u"2024-01-01-"_s + QString::number(qHash(name) % 90000 + 10000));
        ins.exec();
    }
    // The pattern from "100%" must find 100%건설 but not 1000건설, which it would find if '%' were a
    // wildcard.
    Query clients(db->conn());
    ClientPickSql().applyTo(clients);
    clients.bind(u"TEXT"_s, qz::ui::PickList::likePattern(u"100%"_s));
    clients.open();
    ASSERT_EQ(clients.rowCount(), 1);
    EXPECT_EQ(clients.field(u"CARNO"_s).asText(), u"100%건설"_s);
}

// The total is taken over every date, not just March, and over every user. Unlike the outstanding
// filter, a negative receivable is added in rather than dropped.
TEST_F(DispatchSearch, TotalReceivableCoversEveryDateAndUser) {
    // r01 collected in full; r02 100,000 + 10,000; r08 -15 - 2; the rows before and after March count too.
    EXPECT_EQ(ClientTotalReceivable(db->conn(), u"대한건설"_s), 0 + 110000 - 17 + 110000 + 110000);
    // The name is trimmed before matching. 60,000 is r03's 110,000 minus the 50,000 collected.
    EXPECT_EQ(ClientTotalReceivable(db->conn(), u" O'Neil 건설 "_s), 110000 - 50000);
    EXPECT_EQ(ClientTotalReceivable(db->conn(), u"협력중기"_s), 0);   // a partner's name is no client
}

// Sets the global login state for each case and reads back the row owner and the read-only mark.
// SeeAllUsers is set together with the grade in every case, so these cases do not separate which
// of the two decides the owner.
TEST(DispatchGrades, OwnRowsAndReadOnlyFollowTheGrade) {
    const struct {
        QString grade;
        bool seeAll;
        QString owner;
        bool readOnly;
    } cases[] = {
        {u"HI"_s, true, QString(), false},
        {GradeA(), true, QString(), false},
        {GradeB(), true, QString(), true},
        {GradeC(), false, u"U1"_s, false},
        {QString(), false, u"U1"_s, false},
    };
    for (const auto &c : cases) {
        CurrentUserId = u"U1"_s;
        CurrentUserGrade = c.grade;
        SeeAllUsers = c.seeAll;
        EXPECT_EQ(DispatchRowOwner(), c.owner) << c.grade.toStdString();
        EXPECT_EQ(DispatchReadOnly(), c.readOnly) << c.grade.toStdString();
    }
    // EXPECT failures do not stop the test, so this line always runs and no login state is left
    // for later tests.
    ClearLoginState();
}

} // namespace
