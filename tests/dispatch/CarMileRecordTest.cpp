/*
 * Tests the dispatch money rules, the empty-date check and the CarMile record writers against a
 * temporary database. The pure tests pin VAT rounding, the split of a gross amount and the
 * receivable recalculation, each with worked amounts. The CarMileDb fixture inserts rows under
 * qz::test::committed and reads them back through CarMileRowAt. It reads a row's current version
 * and runs a change or delete in its own transaction, as a window does. The database tests cover
 * round trips through every writer and refusal when a second connection changed a row after its
 * version was read. They also cover bulk marks and deletes, writers that refuse without the
 * caller's transaction, and an upgrade that stops at a failing step.
 */
#include "data/dispatch/CarMileRecord.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/MessageBox.h"
#include "support/Committed.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

using qz::db::Query;
using qz::test::TempDb;
using qz::ui::MessageBox;

namespace {

// DispatchVat takes a tenth and rounds a half away from zero: 15 gives 1.5 and 2, -15 gives -2, 14
// gives 1.4 and 1, and 105 gives 10.5 and 11. The 15-digit case checks that a large amount keeps
// its last unit.
TEST(DispatchMoney, VatRoundsHalfAwayFromZero) {
    const struct { qint64 amount, vat; } cases[] = {
        {0, 0}, {15, 2}, {14, 1}, {-15, -2}, {-14, -1}, {5, 1}, {-5, -1}, {4, 0}, {-4, 0}, {105, 11}, {-105, -11},
        {100000, 10000}, {123456789, 12345679}, {-123456785, -12345679}, {999999999999999LL, 100000000000000LL},
    };
    // Streaming the amount names the failing input in the test output.
    for (const auto &c : cases) EXPECT_EQ(DispatchVat(c.amount), c.vat) << c.amount;
}

// Trunc(x * 0.1 + 0.5): a negative half rounds up, unlike the dispatch rule.
const struct { qint64 amount, vat; } kPayableVatCases[] = {
    {0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {105, 11}, {100000, 10000}, {123456785, 12345679},
    {-4, 0}, {-5, 0}, {-6, 0}, {-14, 0}, {-15, -1}, {-16, -1}, {-105, -10}, {-123456785, -12345678},
};

// Traced: -5 is -0.5 + 0.5 = 0, so 0. -15 is -1.5 + 0.5 = -1.0, so -1. -16 is -1.6 + 0.5 = -1.1,
// truncated toward zero to -1. -105 is -10.5 + 0.5, so -10.
TEST(DispatchMoney, PayableVatTruncatesXTimesATenthPlusAHalf) {
    for (const auto &c : kPayableVatCases) EXPECT_EQ(PayableVat(c.amount), c.vat) << c.amount;
    // Each row is rounded, then the rows are summed.
    EXPECT_EQ(PayableVat(105) + PayableVat(105), 22);
    // One row of 210 gives 21 + 0.5 = 21.5, truncated to 21, so rounding the sum differs from
    // summing rounded rows.
    EXPECT_NE(PayableVat(105 + 105), 22);
}

// PayableVatSql builds the same rule as an SQL expression over a column, so reports summed in the
// database agree with PayableVat in C++.
TEST(DispatchMoney, PayableVatOfTheDatabaseIsTheSameRule) {
    TempDb db;
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table qz_vat (x CURRENCY15)"));
    Query ins(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_vat (x) values (:X)"));
    // The one prepared insert is rebound and executed once per case row.
    for (const auto &c : kPayableVatCases) ins.bindMoney(QStringLiteral("X"), c.amount).exec();
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select x, %1 as vat from qz_vat").arg(PayableVatSql(QStringLiteral("x"))));
    q.open();
    ASSERT_EQ(q.rowCount(), int(std::size(kPayableVatCases)));
    // Each row's database VAT is compared with PayableVat of the amount as read back, so both
    // sides see the same stored value.
    for (int r = 0; r < q.rowCount(); ++r)
        EXPECT_EQ(q.at(r, 1).asMoney(), PayableVat(q.at(r, 0).asMoney())) << q.at(r, 0).asMoney();
    // The sum is prepared here but opened only after a second 105 row exists. The database must
    // then add two rounded rows, 11 + 11 = 22, not round 210 to 21.
    Query sum(db.conn(), qz::db::kStatementKey, QStringLiteral("select sum(%1) from qz_vat where x=105").arg(PayableVatSql(QStringLiteral("x"))));
    // The first 105 row came from kPayableVatCases, so this makes two rows with x=105.
    ins.bindMoney(QStringLiteral("X"), 105).exec();
    sum.open();
    EXPECT_EQ(sum.field(0).asMoney(), 22);
}

// SplitGross divides a gross amount into net and tax whose sum is the gross again, checked for
// every case. Examples are 11 into 10 and 1, 17 into 15 and 2, 16 into 15 and 1, and -11 into -9
// and -2.
TEST(DispatchMoney, GrossSplitsIntoNetAndTax) {
    const struct { qint64 gross, net, tax; } cases[] = {
        {0, 0, 0}, {11, 10, 1}, {110000, 100000, 10000}, {1, 1, 0}, {16, 15, 1}, {17, 15, 2},
        {-11, -9, -2}, {-110, -99, -11}, {33, 30, 3},
    };
    for (const auto &c : cases) {
        const NetAndTax s = SplitGross(c.gross);
        EXPECT_EQ(s.net, c.net) << c.gross;
        EXPECT_EQ(s.tax, c.tax) << c.gross;
        EXPECT_EQ(s.net + s.tax, c.gross);
    }
}

// The receivable is billed + VAT - collected. For example, 100000 + 10000 - 50000 = 60000, and
// 120000 collected leaves -10000. When nothing is billed, the collection is set to 0 before the
// sum.
TEST(DispatchMoney, ReceivableFollowsBilledVatAndCollected) {
    const struct { qint64 billed, vat, collected, wantCollected, wantReceivable; } cases[] = {
        {15, 2, 0, 0, 17},           // nothing collected
        {-15, -2, 0, 0, -17},        // a negative bill stays negative
        {100000, 10000, 50000, 50000, 60000},
        {100000, 10000, 110000, 110000, 0},
        {100000, 10000, 120000, 120000, -10000},
        {0, 0, 5000, 0, 0},          // nothing billed: a collection is dropped
        {0, 0, 0, 0, 0},
        {-1000, -100, 500, 500, -1600},
    };
    for (const auto &c : cases) {
        const Receivable r = RecalcReceivable(c.billed, c.vat, c.collected);
        EXPECT_EQ(r.collected, c.wantCollected) << c.billed << "/" << c.collected;
        EXPECT_EQ(r.receivable, c.wantReceivable) << c.billed << "/" << c.collected;
    }
}

// With CVat set, the typed -1 is replaced by DispatchVat(-15) = -2, and MisuKeum is -15 + -2 - 0 =
// -17.
TEST(DispatchMoney, SaveRulesReplaceStaleVatOnlyWhileCharged) {
    CarMileRow r;
    r.ReqKeum = -15;
    r.CVat = true;
    r.VatKeum = -1;   // typed, field not left
    ApplyDispatchMoneyRules(r);
    EXPECT_EQ(r.VatKeum, -2);
    EXPECT_EQ(r.MisuKeum, -17);

    CarMileRow free;
    free.ReqKeum = 1000;
    free.CVat = false;
    free.VatKeum = 33;   // typed freely when VAT is not charged
    free.SuKeum = 500;
    // Without CVat the typed 33 is kept, so MisuKeum is 1000 + 33 - 500 = 533.
    ApplyDispatchMoneyRules(free);
    EXPECT_EQ(free.VatKeum, 33);
    EXPECT_EQ(free.MisuKeum, 533);
}

TEST(DispatchDates, EveryEmptyFormReadsEmpty) {
    // The empty forms are the blank string, masks holding only the separators, and spaces.
    for (const char *s : {"", "-  -", "    -  -  ", "  "}) EXPECT_TRUE(IsEmptyDispatchDate(QString::fromLatin1(s))) << s;
    EXPECT_FALSE(IsEmptyDispatchDate(QStringLiteral("2026-12-12")));
}

// A TempDb per test, plus helpers that write only under a transaction, since the writers refuse to
// run without one.
class CarMileDb : public ::testing::Test {
protected:
    TempDb db;
    // Kept for the test's lifetime; the upgrade test checks that its shownTexts list stays empty.
    MessageBox::Script script;

    // Looks the column up in the database's system catalog, where the table and field names are
    // stored upper case.
    bool hasColumn(const QString &c) {
        return db.count(QStringLiteral("RDB$RELATION_FIELDS"),
                        QStringLiteral("RDB$RELATION_NAME='CARMILE' and RDB$FIELD_NAME='%1'").arg(c)) == 1;
    }
    void drop(const QStringList &cols) {
        // Built by string concatenation, so the names passed must be plain column identifiers.
        for (const QString &c : cols) db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE DROP ") + c);
    }
    // The client name holds an apostrophe and Bigo holds a CR LF, so a round trip shows that
    // quoting and line breaks survive. ApplyDispatchMoneyRules then derives VatKeum 45000 from
    // 450000, and MisuKeum 450000 + 45000 - 0 = 495000.
    static CarMileRow sample() {
        CarMileRow r;
        r.StartDay = QStringLiteral("2026-12-12");
        r.EnterName = QStringLiteral("대한건설 O'Neil");
        r.CustCode = QStringLiteral("2026-01-02-00001");
        r.Ton = QStringLiteral("25톤");
        r.JobTime = QStringLiteral("1일");
        r.JobSpot = QStringLiteral("판교 현장");
        r.JobDetail = QStringLiteral("철골 양중");
        r.CarNo = QStringLiteral("경기12가3456");
        r.CashKeum = 7;
        r.ReqKeum = 450000;
        r.PayKeum = 400000;
        r.CashFee = 3;
        r.ReqFee = 50000;
        r.Bigo = QStringLiteral("첫 줄\r\n둘째 줄");
        r.UserNo = QStringLiteral("KIM");
        r.WorkMan = QStringLiteral("홍길동");
        r.Baljuch = QStringLiteral("협력중기");
        r.CVat = true;
        r.SuKeum = 0;
        r.SmBigo = QStringLiteral("비고");
        r.PayYn = PaidMark();
        r.MyungDay = QStringLiteral("2026-12-13");
        ApplyDispatchMoneyRules(r);
        return r;
    }
    // Expects exactly one row; a miss records a failure before CarMileRowAt reads row 0.
    CarMileRow load(qint64 id) {
        Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from CarMile where ID=:ID"));
        q.bindInt(QStringLiteral("ID"), id);
        q.open();
        EXPECT_EQ(q.rowCount(), 1);
        return CarMileRowAt(q, 0);
    }
    // The version that ChangeCarMile and DeleteCarMile compare with the stored row before writing.
    qz::db::RowVersion version(qint64 id) {
        return qz::db::CurrentRowVersion(qz::db::kStatementKey, db.conn(), QStringLiteral("CarMile"), QStringLiteral("ID"), id);
    }
    // AddCarMile runs inside qz::test::committed so it has the caller's transaction it requires.
    qint64 add(const CarMileRow &row) { return qz::test::committed(db.conn(), [&] { return AddCarMile(db.conn(), row); }); }
    // A change or delete of a loaded row, in its own transaction as a window runs it.
    bool update(qint64 id, qz::db::RowVersion loaded, const CarMileRow &row) {
        // If the writer throws, the commit is skipped; the tests then check that no transaction is
        // left open on the connection.
        qz::db::Transaction t(db.conn());
        const bool found = ChangeCarMile(db.conn(), id, loaded, row);
        t.commit();
        return found;
    }
    bool remove(qint64 id, qz::db::RowVersion loaded) {
        qz::db::Transaction t(db.conn());
        const bool found = DeleteCarMile(db.conn(), id, loaded);
        t.commit();
        return found;
    }
};

// The start-up's steps on a database where one of them cannot succeed: it stops
// there, says which, and keeps what the steps before it added.
TEST_F(CarMileDb, AnUpgradeStepThatCannotSucceedStopsTheStartKeepingEarlierSteps) {
    // Dropping these columns makes the start-up's steps that add them run again.
    drop({QStringLiteral("SMBIGO"), QStringLiteral("PAYYN")});
    // Without this domain the PAYYN step has nothing to declare its column with, so it fails while
    // the SMBIGO step before it still succeeds.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP DOMAIN VARCH4"));   // the PAYYN step cannot succeed now
    const UpgradeResult r = qz::test::upgradeFromScratch(db.conn());
    EXPECT_FALSE(r.ok);
    // The steps are numbered; 4 is the PAYYN step, and its title must appear in the message.
    EXPECT_EQ(r.failedStep, 4);
    EXPECT_TRUE(r.message.contains(QStringLiteral("4단계: CarMile테이블의 PayYN 필드 생성"))) << r.message.toStdString();
    EXPECT_TRUE(hasColumn(QStringLiteral("SMBIGO")));
    EXPECT_FALSE(hasColumn(QStringLiteral("PAYYN")));
    EXPECT_FALSE(db.conn().inTransaction());
    // The step only reports its failure in the result; showing the message is left to the
    // start-up.
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty()) << "the start-up shows it, not the step";
}

TEST_F(CarMileDb, RowsRoundTripThroughEveryWriter) {
    const CarMileRow row = sample();
    const qint64 id = add(row);
    ASSERT_GT(id, 0);
    CarMileRow back = load(id);
    EXPECT_EQ(back.EnterName, row.EnterName);
    EXPECT_EQ(back.Bigo, row.Bigo);
    // 45000 is DispatchVat(450000), and 495000 is 450000 + 45000 with nothing collected.
    EXPECT_EQ(back.VatKeum, 45000);
    EXPECT_EQ(back.MisuKeum, 495000);
    EXPECT_EQ(back.CashKeum, 7);
    EXPECT_EQ(back.SuDay, EmptyPayDate());   // an empty collection date is stored as "-  -"
    EXPECT_EQ(back.TaxDay, QString());
    EXPECT_EQ(back.UserNo, QStringLiteral("KIM"));

    // ChangeCarMile must not write UserNo, so the stored creator stays.
    back.UserNo = QStringLiteral("OTHER");   // the creator never changes
    back.SuKeum = 200000;
    // Recomputes MisuKeum as 450000 + 45000 - 200000 = 295000 before saving.
    ApplyDispatchMoneyRules(back);
    ASSERT_TRUE(update(id, version(id), back));
    const CarMileRow changed = load(id);
    EXPECT_EQ(changed.UserNo, QStringLiteral("KIM"));
    EXPECT_EQ(changed.MisuKeum, 295000);
    EXPECT_EQ(changed.SuDay, EmptyPayDate());

    // A copy takes the new start day and user. Its MYUNGDAY and TAXDAY come back null, while the
    // collected amount and the paid mark carry over.
    const qint64 copy = qz::test::committed(
        db.conn(), [&] { return AddCarMileCopy(db.conn(), changed, QStringLiteral("2026-12-14"), QStringLiteral("LEE")); });
    EXPECT_NE(copy, id);
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from CarMile where ID=:ID"));
    q.bindInt(QStringLiteral("ID"), copy);
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("MYUNGDAY")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("TAXDAY")).isNull());
    const CarMileRow c = CarMileRowAt(q, 0);
    EXPECT_EQ(c.StartDay, QStringLiteral("2026-12-14"));
    EXPECT_EQ(c.UserNo, QStringLiteral("LEE"));
    EXPECT_EQ(c.SuKeum, 200000);
    EXPECT_EQ(c.PayYn, PaidMark());

    // One version is used for all three calls: the first delete succeeds, and a second delete or a
    // change of the gone row returns false without throwing.
    const qz::db::RowVersion last = version(id);
    EXPECT_TRUE(remove(id, last));
    EXPECT_FALSE(remove(id, last));
    EXPECT_FALSE(update(id, last, back));
    // Only the copy is left.
    EXPECT_EQ(db.count(QStringLiteral("CarMile")), 1);
}

// Another PC (a second attachment) changes the row after this one loaded it: the change
// and the delete of the row as loaded are refused and write nothing; loaded again, they go.
TEST_F(CarMileDb, AChangeOrDeleteOverAnotherPcsChangeSinceTheRowWasLoadedIsRefused) {
    // The version is taken before the second connection changes the row, so it is stale when this
    // connection writes.
    const qint64 id = add(sample());
    const qz::db::RowVersion loaded = version(id);
    qz::db::Connection other;
    other.setParams(db.params());
    other.connect();
    Query(other, qz::db::kStatementKey, QStringLiteral("update CarMile set JobDetail='다른 PC' where ID=%1").arg(id)).exec();

    CarMileRow mine = load(id);
    mine.JobDetail = QStringLiteral("이 PC");
    mine.Bigo = QStringLiteral("비고만");
    // Both writers must throw a row-changed DbError with the text for their purpose; reaching
    // ADD_FAILURE means the stale write went through.
    for (const qz::db::RowPurpose purpose : {qz::db::RowPurpose::Change, qz::db::RowPurpose::Delete}) {
        try {
            if (purpose == qz::db::RowPurpose::Change) update(id, loaded, mine);
            else remove(id, loaded);
            ADD_FAILURE() << "written over the other PC's change";
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged());
            EXPECT_EQ(e.message(), qz::db::RowChangedText(purpose));
        }
        EXPECT_FALSE(db.conn().inTransaction());
        // The other connection's value is still stored, so the refused write left nothing behind.
        EXPECT_EQ(load(id).JobDetail, QStringLiteral("다른 PC"));
    }

    // Bulk marks of ticked rows carry no state and go through as before.
    EXPECT_EQ(qz::test::committed(db.conn(), [&] { return MarkCarMileCollected(db.conn(), {id}, QStringLiteral("2026-12-21")); }),
              1);
    // A version read after the other connection's change and the bulk mark lets the same row
    // values save and then delete.
    const qz::db::RowVersion again = version(id);
    EXPECT_TRUE(update(id, again, mine));
    EXPECT_EQ(load(id).Bigo, QStringLiteral("비고만"));
    EXPECT_TRUE(remove(id, version(id)));
    EXPECT_EQ(db.count(QStringLiteral("CarMile")), 0);
}

// PayYn is cleared so that a row marked only as collected can be shown to have no paid mark.
TEST_F(CarMileDb, BulkMarksSetTheCollectedAndPaidState) {
    CarMileRow r = sample();
    r.PayYn.clear();
    const qint64 a = add(r);
    const qint64 b = add(r);
    const qint64 untouched = add(r);
    int steps = 0;
    qz::db::Transaction t(db.conn());
    // The callback runs once per marked row, so two ids give two steps.
    EXPECT_EQ(MarkCarMileCollected(db.conn(), {a, b}, QStringLiteral("2026-12-20"), [&] { ++steps; }), 2);
    EXPECT_EQ(MarkCarMilePaid(db.conn(), {b}, QStringLiteral("2026-12-21")), 1);
    t.commit();
    EXPECT_EQ(steps, 2);
    const CarMileRow ra = load(a), rb = load(b), ru = load(untouched);
    // Marking collected sets SuKeum to the whole receivable of 495000 and MisuKeum to 0.
    EXPECT_EQ(ra.SuKeum, 495000);
    EXPECT_EQ(ra.MisuKeum, 0);
    EXPECT_EQ(ra.SuDay, QStringLiteral("2026-12-20"));
    EXPECT_EQ(ra.PayYn, QString());
    EXPECT_EQ(rb.PayDay, QStringLiteral("2026-12-21"));
    EXPECT_EQ(rb.PayYn, PaidMark());
    // The row not in either list keeps its receivable.
    EXPECT_EQ(ru.MisuKeum, 495000);
    // ID 999999 does not exist, so the delete counts only the two real rows and does not refuse
    // for the missing one.
    const QList<qz::db::ShownRow> shown{{a, version(a)}, {b, version(b)}, {999999, qz::db::RowVersion{1}}};
    EXPECT_EQ(qz::test::committed(db.conn(), [&] { return DeleteCarMileRows(db.conn(), shown); }), 2);
    EXPECT_EQ(db.count(QStringLiteral("CarMile")), 1);
}

// Rows ticked in a list and deleted while another PC (a second attachment) works on
// them: a row it changed since the list was read stops the whole delete, a row it
// deleted is simply gone, and the claim is made in the delete's own transaction.
TEST_F(CarMileDb, ADeleteOfTickedRowsSparesRowsAnotherPcChangedSinceTheListWasRead) {
    qz::db::Connection other;
    other.setParams(db.params());
    other.connect();
    const auto otherPc = [&](const QString &sql) { Query(other, qz::db::kStatementKey, sql).exec(); };

    // Each case is the other connection's work between reading the list and deleting it. It gives
    // the expected deleted count, the refusal text (empty when the delete succeeds) and the rows
    // left of the three.
    const struct {
        const char *what;
        std::function<void(qint64 a, qint64 b)> meanwhile;   // the other PC's work after the list was read
        int deleted;                                         // of the three ticked rows
        QString refusal;                                     // empty: the delete goes through
        int left;                                            // rows left of the three
    } cases[] = {
        {"nothing happened", [](qint64, qint64) {}, 3, QString(), 0},
        {"one changed",
         [&](qint64 a, qint64) { otherPc(QStringLiteral("update CarMile set JobDetail='다른 PC' where ID=%1").arg(a)); }, 0,
         qz::db::ShownRowsChangedText(1, qz::db::RowPurpose::Delete), 3},
        {"two changed",
         [&](qint64 a, qint64 b) { otherPc(QStringLiteral("update CarMile set SuKeum=1 where ID in (%1, %2)").arg(a).arg(b)); },
         0, qz::db::ShownRowsChangedText(2, qz::db::RowPurpose::Delete), 3},
        {"one deleted", [&](qint64 a, qint64) { otherPc(QStringLiteral("delete from CarMile where ID=%1").arg(a)); }, 2,
         QString(), 0},
        {"one deleted and one changed",
         [&](qint64 a, qint64 b) {
             otherPc(QStringLiteral("delete from CarMile where ID=%1").arg(a));
             otherPc(QStringLiteral("update CarMile set Bigo='다른 PC' where ID=%1").arg(b));
         },
         0, qz::db::ShownRowsChangedText(1, qz::db::RowPurpose::Delete), 2},
    };
    // One changed row refuses the whole delete, so 0 are deleted. A row already deleted by the
    // other connection is skipped, so 2 of 3 go. In the mixed case the refusal counts only the
    // changed row, and 2 rows are left because the other connection removed one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each case so the row counts start from nothing.
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("delete from CarMile")).exec();
        const qint64 a = add(sample()), b = add(sample()), untouched = add(sample());
        // Never in the ticked list; it must survive every case.
        const qint64 notTicked = add(sample());
        // The list as this PC read it.
        const QList<qz::db::ShownRow> ticked{{a, version(a)}, {b, version(b)}, {untouched, version(untouched)}};
        c.meanwhile(a, b);
        int steps = 0;
        try {
            const int deleted =
                qz::test::committed(db.conn(), [&] { return DeleteCarMileRows(db.conn(), ticked, [&] { ++steps; }); });
            // Reaching this line means the delete returned, which only the cases with an empty
            // refusal allow.
            EXPECT_TRUE(c.refusal.isEmpty()) << "deleted over the other PC's change";
            EXPECT_EQ(deleted, c.deleted);
            // The step callback runs once per row actually deleted.
            EXPECT_EQ(steps, c.deleted);
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged());
            EXPECT_EQ(e.message(), c.refusal);
        }
        // After either outcome, no transaction may be left open.
        EXPECT_FALSE(db.conn().inTransaction());
        EXPECT_EQ(db.count(QStringLiteral("CarMile"), QStringLiteral("ID<>%1").arg(notTicked)), c.left);
        EXPECT_EQ(db.count(QStringLiteral("CarMile"), QStringLiteral("ID=%1").arg(notTicked)), 1);
    }

    // A user who sees only his own rows deletes only those, whatever was ticked.
    CarMileRow theirs = sample();
    // A row created by another user.
    theirs.UserNo = QStringLiteral("LEE");
    const qint64 mine = add(sample()), notMine = add(theirs);
    const QList<qz::db::ShownRow> both{{mine, version(mine)}, {notMine, version(notMine)}};
    // The fourth argument limits the delete to that user's rows, so 1 of the 2 ticked rows goes
    // and the other user's row remains.
    EXPECT_EQ(qz::test::committed(db.conn(), [&] { return DeleteCarMileRows(db.conn(), both, {}, QStringLiteral("KIM")); }), 1);
    EXPECT_EQ(db.count(QStringLiteral("CarMile"), QStringLiteral("ID in (%1, %2)").arg(mine).arg(notMine)), 1);
    EXPECT_EQ(db.count(QStringLiteral("CarMile"), QStringLiteral("ID=%1").arg(notMine)), 1);

    // The versions are compared inside the delete's transaction: a change the other PC
    // commits after that transaction began, but before the delete, still stops it.
    const qint64 late = add(sample());
    const QList<qz::db::ShownRow> shown{{late, version(late)}};
    // The transaction begins before the other connection commits its change, so the check inside
    // it must still see that change.
    qz::db::Transaction t(db.conn());
    otherPc(QStringLiteral("update CarMile set JobDetail='늦은 변경' where ID=%1").arg(late));
    try {
        DeleteCarMileRows(db.conn(), shown);
        ADD_FAILURE() << "deleted over a change made after the transaction began";
    } catch (const qz::db::DbError &e) {
        EXPECT_TRUE(e.isRowChanged()) << e.message().toStdString();
    }
    // Rolled back so that nothing of the refused delete stays.
    t.rollback();
    EXPECT_EQ(db.count(QStringLiteral("CarMile"), QStringLiteral("ID=%1").arg(late)), 1);
}

// A bulk action over ticked rows, a copy or a save never commits row by row on its own:
// without the caller's transaction every writer refuses before it writes anything.
TEST_F(CarMileDb, EveryWriterRefusesToRunWithoutTheCallersTransaction) {
    const qint64 id = add(sample());
    const qz::db::RowVersion loaded = version(id);
    // A snapshot of the columns the writers touch; every refused write must leave it the same.
    const QStringList before = db.rows(QStringLiteral("select ID, SUDAY, PAYDAY, PAYYN, BIGO from CarMile"));
    // The second id does not exist, so the bulk writers see a mix of existing and missing rows.
    const QList<qint64> ids{id, id + 1000};
    const struct {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"add", [&] { AddCarMile(db.conn(), sample()); }},
        {"copy", [&] { AddCarMileCopy(db.conn(), sample(), QStringLiteral("2026-12-14"), QStringLiteral("LEE")); }},
        {"change", [&] { ChangeCarMile(db.conn(), id, loaded, sample()); }},
        {"delete", [&] { DeleteCarMile(db.conn(), id, loaded); }},
        {"collected", [&] { MarkCarMileCollected(db.conn(), ids, QStringLiteral("2026-12-20")); }},
        {"paid", [&] { MarkCarMilePaid(db.conn(), ids, QStringLiteral("2026-12-20")); }},
        {"bulk delete", [&] { DeleteCarMileRows(db.conn(), {{id, loaded}, {id + 1000, loaded}}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Run with no transaction open, so each writer must throw before writing.
        EXPECT_THROW(c.write(), qz::db::DbError);
        EXPECT_FALSE(db.conn().inTransaction());
        EXPECT_EQ(db.rows(QStringLiteral("select ID, SUDAY, PAYDAY, PAYYN, BIGO from CarMile")), before);
    }
}

TEST_F(CarMileDb, TooLongOperatorNameIsRefusedAndLeavesNothing) {
    CarMileRow r = sample();
    // Eleven two-byte characters make 22 bytes, more than the column holds.
    r.WorkMan = QStringLiteral("가나다라마바사아자차카");   // 22 bytes; the column holds 20
    qz::db::Transaction t(db.conn());
    // The insert fails inside the open transaction, and rolling back leaves the table empty.
    EXPECT_THROW(add(r), qz::db::DbError);
    t.rollback();
    EXPECT_EQ(db.count(QStringLiteral("CarMile")), 0);
}

} // namespace
