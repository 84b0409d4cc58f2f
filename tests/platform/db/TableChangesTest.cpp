#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/TableChanges.h"
#include "support/TempDb.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qz::db;
using qz::test::TempDb;

namespace {

using Told = QList<QSet<QString>>;

// A connection that reports as the data module's does, and what it told.
class TableChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.conn().executeRaw(QStringLiteral("create table \"Mixed\" (id integer)"));
        db.conn().executeRaw(QStringLiteral("create table QZ_LOG (id integer)"));
        db.conn().executeRaw(QStringLiteral("create procedure QZ_NOTE as begin insert into QZ_LOG values (1); end"));
        exec(QStringLiteral("insert into Car (CarNo) values ('12가3456')"));
        db.conn().setReportsChanges(true);
        db.conn().setImpliedWrites(Schema::triggerWrites());
        spy = std::make_unique<QSignalSpy>(&TableChanges::instance(), &TableChanges::tablesChanged);
    }
    void exec(const QString &sql) { Query(db.conn(), sql).exec(); }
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
        Query q(db.conn(), QString::fromUtf8(c.sql));
        if (QString::fromUtf8(c.sql).startsWith(QLatin1String("select"))) q.open();
        else q.exec();
        EXPECT_EQ(told(), c.told);
    }
    // Raw statements (upgrade steps) count as well; a definition changes no rows.
    db.conn().executeRaw(QStringLiteral("update Car set Boss = 'y'"));
    db.conn().executeRaw(QStringLiteral("create index QZ_LOG_ID on QZ_LOG (id)"));
    EXPECT_EQ(told(), Told{set({"CAR"})});
}

TEST_F(TableChangesTest, ATransactionTellsOnceAtItsCommitAndARollbackTellsNothing) {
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
    EXPECT_EQ(db.count(QStringLiteral("Car")), 2);

    // The next commit tells only its own tables, with the next number.
    db.conn().startTransaction();
    exec(QStringLiteral("delete from QZ_LOG"));
    db.conn().commit();
    ASSERT_EQ(spy->size(), 1);
    EXPECT_EQ(spy->at(0).at(1).toULongLong(), before + 1);
    EXPECT_EQ(told(), Told{set({"QZ_LOG"})});

    // A transaction that only read tells nothing.
    db.conn().startTransaction();
    Query(db.conn(), QStringLiteral("select * from Car")).open();
    db.conn().commit();
    EXPECT_EQ(told(), Told{});
}

TEST_F(TableChangesTest, AConnectionThatDoesNotReportTellsNothing) {
    // Another PC's connection in a test: this program's windows would not hear of it.
    Connection other;
    other.setParams(db.params());
    other.connect();
    Query(other, QStringLiteral("insert into Car (CarNo) values ('other')")).exec();
    other.startTransaction();
    Query(other, QStringLiteral("delete from Car where CarNo = 'other'")).exec();
    other.commit();
    EXPECT_EQ(told(), Told{});
}

TEST_F(TableChangesTest, ADisconnectForgetsWhatTheUnfinishedTransactionWrote) {
    db.conn().startTransaction();
    exec(QStringLiteral("insert into QZ_LOG values (5)"));
    db.conn().reconnect();
    db.conn().startTransaction();
    exec(QStringLiteral("insert into Car (CarNo) values ('after')"));
    db.conn().commit();
    EXPECT_EQ(told(), Told{set({"CAR"})});
}
