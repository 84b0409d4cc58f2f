/*
 * Checks that a connection with change reporting on announces, through the TableChanges
 * singleton's tablesChanged signal, the set of tables each committed write touched. It also checks
 * that reads, rollbacks, failed commits and connections that do not report announce nothing. A
 * statement outside a transaction is told as it commits by itself, while a transaction gathers its
 * tables and tells them once at its commit. told() drains the spy after each step, so every
 * expectation sees only what happened since the one before it.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/TableChanges.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace qz::db;
using qz::test::TempDb;

namespace {

using Told = QList<QSet<QString>>;

// A connection that reports as the data module's does, and what it told.
class TableChangesTest : public ::testing::Test {
protected:
    // Order matters: the raw definitions and the seed Car row run before setReportsChanges and
    // before the spy exists, so none of them ever appears in told().
    void SetUp() override {
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table \"Mixed\" (id integer)"));
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table QZ_LOG (id integer)"));
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create procedure QZ_NOTE as begin insert into QZ_LOG values (1); end"));
        exec(QStringLiteral("insert into Car (CarNo) values ('12가3456')"));
        db.conn().setReportsChanges(true);
        db.conn().setImpliedWrites(Schema::triggerWrites());
        spy = std::make_unique<QSignalSpy>(&TableChanges::instance(), &TableChanges::tablesChanged);
    }
    void exec(const QString &sql) { Query(db.conn(), qz::db::kStatementKey, sql).exec(); }
    // Takes the first signal argument, the table set, of every signal caught so far, in order,
    // then clears the spy, so two calls never see the same signal.
    Told told() {
        Told out;
        for (const QList<QVariant> &signal : std::as_const(*spy)) out << signal.at(0).value<QSet<QString>>();
        spy->clear();
        return out;
    }

    TempDb db;
    std::unique_ptr<QSignalSpy> spy;
};

QSet<QString> set(std::initializer_list<const char *> names) {
    QSet<QString> s;
    for (const char *n : names) s.insert(QString::fromLatin1(n));
    return s;
}

} // namespace

// Each case runs outside a transaction, so its statement commits by itself and at most one set is
// expected right after it.
TEST_F(TableChangesTest, AStatementOutsideATransactionTellsTheTableItChangedAsItCommits) {
    const struct {
        const char *sql;
        Told told;
    } cases[] = {
        {"insert into Car (CarNo) values ('34나5678')", {set({"CAR"})}},
        {"update Car set CarName = 'x' where CarNo = '34나5678'", {set({"CAR"})}},
        {"update Car set CarName = 'x' where CarNo = 'none'", {}},   // no row changed
        {"UPDATE OR INSERT INTO car (CarNo) values ('56다7890') matching (CarNo)", {set({"CAR"})}},
        {"merge into Car c using rdb$database on c.CarNo = '78라' when not matched then insert (CarNo) values ('78라')",
         {set({"CAR"})}},
        {"  -- a comment first\n /* and another */ DELETE\nFROM   Car where CarNo = '78라'", {set({"CAR"})}},
        {"insert into \"Mixed\" (id) values (1)", {set({"Mixed"})}},   // a quoted name as written
        {"insert into Car (CarNo) values ('90마') returning CarNo", {set({"CAR"})}},
        {"select CarNo from Car", {}},
        {"insert into BoHeom (AddNo, CarNo) values (1, '12가3456')", {set({"BOHEOM", "NABBUKEUM"})}},
        {"delete from BoHeom where AddNo = 1", {set({"BOHEOM", "NABBUKEUM"})}},   // its trigger takes the ledger
        {"execute procedure QZ_NOTE", {set({"*"})}},   // a procedure nobody described
        {"execute block as begin end", {set({"*"})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Query q(db.conn(), qz::db::kStatementKey, QString::fromUtf8(c.sql));
        // Only the lower-case select case is opened as a query returning rows; startsWith is
        // case-sensitive, so every other case goes through exec.
        if (QString::fromUtf8(c.sql).startsWith(QLatin1String("select"))) q.open();
        else q.exec();
        EXPECT_EQ(told(), c.told);
    }
    // Raw statements (upgrade steps) count as well; a definition changes no rows.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update Car set Boss = 'y'"));
    // The update changes Car rows and is told as CAR, while the index definition adds nothing, so
    // the two raw statements give exactly one set.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create index QZ_LOG_ID on QZ_LOG (id)"));
    EXPECT_EQ(told(), Told{set({"CAR"})});
}

TEST_F(TableChangesTest, ATransactionTellsOnceAtItsCommitAndARollbackTellsNothing) {
    // Replaces the schema's implied writes for this test, so QZ_NOTE reports QZ_LOG instead of the
    // "*" the first test expects for it.
    db.conn().setImpliedWrites({{QStringLiteral("QZ_NOTE"), {QStringLiteral("QZ_LOG")}}});
    {
        Transaction t(db.conn());
        exec(QStringLiteral("insert into Car (CarNo) values ('1')"));
        exec(QStringLiteral("update Car set CarName = 'a' where CarNo = '1'"));
        exec(QStringLiteral("execute procedure QZ_NOTE"));   // described: what it writes
        exec(QStringLiteral("insert into \"Mixed\" (id) values (2)"));
        EXPECT_EQ(told(), Told{});   // nothing before the commit
        t.commit();
    }
    EXPECT_EQ(told(), Told{set({"CAR", "QZ_LOG", "Mixed"})});
    const quint64 before = TableChanges::instance().lastCommit();

    {
        Transaction t(db.conn());
        exec(QStringLiteral("delete from Car"));
        t.rollback();
    }
    {
        Transaction t(db.conn());
        exec(QStringLiteral("delete from Car"));
    }   // rolled back by the guard
    db.conn().startTransaction();
    exec(QStringLiteral("delete from Car"));
    db.conn().rollback();
    EXPECT_EQ(told(), Told{});
    // One row from SetUp plus the '1' committed above gives 2. All three deletes were undone: by
    // rollback(), by the guard's destructor and by the connection's own rollback.
    EXPECT_EQ(db.count(QStringLiteral("Car")), 2);

    // The next commit tells only its own tables, with the next number.
    db.conn().startTransaction();
    exec(QStringLiteral("delete from QZ_LOG"));
    db.conn().commit();
    ASSERT_EQ(spy->size(), 1);
    // Asserted before told() clears the spy; the second argument is the commit number. If the
    // earlier commit carried n, the rollbacks and reads leave it at n, so this one carries n + 1.
    EXPECT_EQ(spy->at(0).at(1).toULongLong(), before + 1);
    EXPECT_EQ(told(), Told{set({"QZ_LOG"})});

    // A transaction that only read tells nothing.
    db.conn().startTransaction();
    Query(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from Car")).open();
    db.conn().commit();
    EXPECT_EQ(told(), Told{});
}

// other is never given setReportsChanges(true), so neither its self-committing insert nor its
// committed delete reaches the signal.
TEST_F(TableChangesTest, AConnectionThatDoesNotReportTellsNothing) {
    // Another PC's connection in a test: this program's windows would not hear of it.
    Connection other;
    other.setParams(db.params());
    other.connect();
    Query(other, qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo) values ('other')")).exec();
    other.startTransaction();
    Query(other, qz::db::kStatementKey, QStringLiteral("delete from Car where CarNo = 'other'")).exec();
    other.commit();
    EXPECT_EQ(told(), Told{});
}

// The QZ_LOG insert is never committed before reconnect(), so the later commit must report only
// its own CAR.
TEST_F(TableChangesTest, ADisconnectForgetsWhatTheUnfinishedTransactionWrote) {
    db.conn().startTransaction();
    exec(QStringLiteral("insert into QZ_LOG values (5)"));
    db.conn().reconnect();
    db.conn().startTransaction();
    exec(QStringLiteral("insert into Car (CarNo) values ('after')"));
    db.conn().commit();
    EXPECT_EQ(told(), Told{set({"CAR"})});
}

// A commit that fails tells nothing: the tables are told only once the commit stands.
// The commit is made to fail by a database trigger that refuses it when the
// transaction wrote QZ_LOG's row 13; what the transaction wrote is then rolled back.
TEST_F(TableChangesTest, ACommitThatFailsTellsNothing) {
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_NO_COMMIT 'no commit'"));
    // QZ_MARK only sets a transaction-scoped flag when row 13 is inserted, and QZ_REFUSE_COMMIT
    // raises the exception at commit when that flag is set. The statements themselves succeed and
    // only the commit fails.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create trigger QZ_MARK for QZ_LOG after insert as begin "
        "if (new.id = 13) then rdb$set_context('USER_TRANSACTION', 'QZ_FAIL', '1'); end"));
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create trigger QZ_REFUSE_COMMIT on transaction commit as begin "
        "if (rdb$get_context('USER_TRANSACTION', 'QZ_FAIL') = '1') then exception QZ_NO_COMMIT; end"));
    const struct {
        const char *how;
        std::function<void(Connection &)> write;
    } cases[] = {
        {"a transaction's commit",
         [](Connection &c) {
             Transaction t(c);
             Query(c, qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo) values ('failed')")).exec();
             Query(c, qz::db::kStatementKey, QStringLiteral("insert into QZ_LOG values (13)")).exec();
             t.commit();
         }},
        {"a statement that commits by itself", [](Connection &c) { Query(c, qz::db::kStatementKey, QStringLiteral("insert into QZ_LOG values (13)")).exec(); }},
        {"a raw statement that commits by itself", [](Connection &c) { c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into QZ_LOG values (13)")); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.how);
        EXPECT_THROW(k.write(db.conn()), DbError);
        // A failed commit may leave the transaction open; rolling it back keeps it from taking in
        // the next case's writes.
        if (db.conn().inTransaction()) db.conn().rollback();
        EXPECT_EQ(told(), Told{});
        EXPECT_EQ(db.count(QStringLiteral("QZ_LOG")), 0);
        EXPECT_EQ(db.count(QStringLiteral("Car"), QStringLiteral("CarNo = 'failed'")), 0);
        // The next commit tells its own tables only.
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into QZ_LOG values (1)")).exec();
        EXPECT_EQ(told(), Told{set({"QZ_LOG"})});
        // Empties QZ_LOG and drains its report, so the next case starts with zero rows and an
        // empty spy.
        Query(db.conn(), qz::db::kStatementKey, QStringLiteral("delete from QZ_LOG")).exec();
        told();
    }
}
