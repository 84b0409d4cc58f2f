/*
 * Tests the date-serial keys: keys of the form yyyy-MM-dd-nnnnn, where the next one is the day's
 * largest stored serial plus one, and a write that retries under the following key when its insert
 * clashes on that key. The helpers add rows and list keys in order.
 * expectATakenKeyGivesTheNextSerial stages a clash by inserting the next key from inside the first
 * attempt. Refusals (serials used up, names that are not plain, an invalid day, a column without a
 * unique index) must come as DbError, and a clash on another unique key must come back without a
 * retry. TwoPcs repeats the concurrent case on two connections, embedded and, when a server
 * password is set, on a server.
 */
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "records/DateSerialKey.h"
#include "support/Committed.h"
#include "support/TempDb.h"
#include "support/TestServer.h"
#include "platform/db/key/StatementKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using qz::db::Connection;
using qz::db::DbError;
using qz::db::Query;
using qz::db::Transaction;

namespace {

// The day of every test; every key below that should be counted starts with 2024-03-05.
const QDate kDay(2024, 3, 5);

// Inserts a supplier row under the given key through bound parameters; the name defaults to one
// fixed text.
void addSupplier(Connection &conn, const QString &key, const QString &name = QStringLiteral("공급처")) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into BUPUMCOM (CUSTNO, CUSTCOM) values (:k, :n)"));
    q.bind(QStringLiteral("k"), key).bind(QStringLiteral("n"), name).exec();
}

// The client register's write: a new Business row under the given key.
std::function<void(const QString &)> insertClient(Connection &conn, const QString &name) {
    // The connection is captured by reference, so the returned writer must not outlive it. The
    // name goes to CarNo and the key to CustNo.
    return [&conn, name](const QString &key) {
        Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo) values (:name, :key)"));
        q.bind(QStringLiteral("name"), name).bind(QStringLiteral("key"), key).exec();
    };
}

QStringList keys(Connection &conn, const QString &table, const QString &column) {
    // Table and column are pasted into the SQL text, so only names written in these tests go here;
    // the rows come back sorted by the selected column.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select %1 from %2 order by 1").arg(column, table));
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText();
    return out;
}

// A stale answer (the row arrived after the maximum was read) must not end in a
// duplicate: with 00001 stored, another PC takes 00002 during the first attempt,
// the write clashes on the key and takes 00003.
void expectATakenKeyGivesTheNextSerial(Connection &conn, const QString &table,
                                       const std::function<void(const QString &key, const QString &name)> &add) {
    add(QStringLiteral("2024-03-05-00001"), QStringLiteral("있던 곳"));
    int calls = 0;
    // One transaction on one connection: the clash comes from a row of the same transaction, not
    // from another attachment.
    Transaction tx(conn);
    // Trace: the first attempt reads the maximum 00001 and is given 00002. Before it inserts, the
    // callback stores 00002 as the other PC, so its own insert clashes. The retry reads 00002 and
    // inserts 00003, and the first branch is not taken again.
    const QString key = WriteWithDateSerialKey(conn, table, QStringLiteral("CUSTNO"), kDay, [&](const QString &k) {
        if (++calls == 1) add(QStringLiteral("2024-03-05-00002"), QStringLiteral("먼저 온 PC"));
        add(k, QStringLiteral("나중 PC"));
    });
    tx.commit();
    EXPECT_EQ(key, QStringLiteral("2024-03-05-00003"));
    // Exactly one retry: one attempt that clashed and one that stored.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(keys(conn, table, QStringLiteral("CUSTNO")),
              (QStringList{QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05-00002"),
                           QStringLiteral("2024-03-05-00003")}));
}

// One case of the table: the keys stored beforehand and the next key expected.
struct NextCase {
    const char *name;
    QStringList stored;
    QString expected;
};

// A fresh temporary database for each test.
class DateSerialKeys : public ::testing::Test {
protected:
    qz::test::TempDb db;
};

TEST_F(DateSerialKeys, NextKeyIsTheDaysLargestSerialPlusOne) {
    const NextCase cases[] = {
        {"first of the day", {}, QStringLiteral("2024-03-05-00001")},
        {"second", {QStringLiteral("2024-03-05-00001")}, QStringLiteral("2024-03-05-00002")},
        {"gaps are not filled", {QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05-00007")},
         QStringLiteral("2024-03-05-00008")},
        {"other days do not count",
         {QStringLiteral("2024-03-04-00009"), QStringLiteral("2024-03-06-00003"), QStringLiteral("2023-03-05-00004")},
         QStringLiteral("2024-03-05-00001")},
        {"other days around the day's own",
         {QStringLiteral("2024-03-04-00009"), QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-06-00011")},
         QStringLiteral("2024-03-05-00003")},
        {"five digits past ten thousand", {QStringLiteral("2024-03-05-09999")}, QStringLiteral("2024-03-05-10000")},
    };
    for (const NextCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so no case sees another's keys.
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from BUPUMCOM"));
        for (const QString &k : c.stored) addSupplier(db.conn(), k);
        // The names are passed in mixed case and still find the table created in upper case. The
        // last case goes from 09999 to 10000, still five digits.
        EXPECT_EQ(NextDateSerialKey(db.conn(), QStringLiteral("BupumCom"), QStringLiteral("CustNo"), kDay), c.expected);
    }
}

TEST_F(DateSerialKeys, KeyTextAndRefusals) {
    // The serial is padded to five digits: 42 becomes 00042.
    EXPECT_EQ(DateSerialKey(QDate(2025, 1, 9), 42), QStringLiteral("2025-01-09-00042"));
    addSupplier(db.conn(), QStringLiteral("2024-03-05-99999"));
    // The day's serials are used up: refused rather than a six-digit key that sorts wrongly.
    EXPECT_THROW(NextDateSerialKey(db.conn(), QStringLiteral("BUPUMCOM"), QStringLiteral("CUSTNO"), kDay), DbError);
    // Names come from code: anything but a plain name is refused before any SQL runs.
    EXPECT_THROW(NextDateSerialKey(db.conn(), QStringLiteral("BUPUMCOM; delete from CAR"), QStringLiteral("CUSTNO"), kDay),
                 DbError);
    // An invalid QDate cannot make a key and is refused in the same way.
    EXPECT_THROW(NextDateSerialKey(db.conn(), QStringLiteral("BUPUMCOM"), QStringLiteral("CUSTNO"), QDate()), DbError);
}

TEST_F(DateSerialKeys, WriteStoresTheRowUnderTheNextKey) {
    // Inside one transaction the second write sees the first's row, so it takes 00002 without a
    // clash. The name read back after the commit shows that the row went under that key.
    Transaction tx(db.conn());
    EXPECT_EQ(WriteWithDateSerialKey(db.conn(), QStringLiteral("Business"), QStringLiteral("CustNo"), kDay,
                                     insertClient(db.conn(), QStringLiteral("한빛건설"))),
              QStringLiteral("2024-03-05-00001"));
    EXPECT_EQ(WriteWithDateSerialKey(db.conn(), QStringLiteral("Business"), QStringLiteral("CustNo"), kDay,
                                     insertClient(db.conn(), QStringLiteral("대한중기"))),
              QStringLiteral("2024-03-05-00002"));
    tx.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("select CarNo from Business where CustNo = '2024-03-05-00002'")),
              QStringLiteral("대한중기"));
}

TEST_F(DateSerialKeys, AnotherUniqueClashIsNotRetried) {
    // A duplicate client name violates the name's unique key, not the key's: the
    // caller's error comes back at once and nothing is written. The engine quotes
    // the name in its message, so a name that reads like the key's index must not
    // pass for a key clash either.
    const QString names[] = {QStringLiteral("한빛건설"), QStringLiteral("\"PK_BUSINESS\"")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Empties the table so that the first row with each name goes under 00001.
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from Business"));
        // The first row with the name is committed, so the second write meets it.
        qz::test::committed(db.conn(), [&] {
            WriteWithDateSerialKey(db.conn(), QStringLiteral("Business"), QStringLiteral("CustNo"), kDay,
                                   insertClient(db.conn(), name));
        });
        int calls = 0;
        // The second write runs in its own transaction and is rolled back afterwards, so the count
        // checks that only the committed row stays.
        Transaction tx(db.conn());
        try {
            WriteWithDateSerialKey(db.conn(), QStringLiteral("Business"), QStringLiteral("CustNo"), kDay,
                                   [&](const QString &key) {
                                       ++calls;
                                       insertClient(db.conn(), name)(key);
                                   });
            ADD_FAILURE() << "the duplicate name was accepted";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isUniqueViolation());
            EXPECT_EQ(e.violatedKey(), QStringLiteral("UQ_BUSINESS_CARNO"));
        }
        // A single call: a clash on another key goes back to the caller without a second attempt.
        EXPECT_EQ(calls, 1);
        tx.rollback();
        EXPECT_EQ(db.count(QStringLiteral("Business")), 1);
    }
}

TEST_F(DateSerialKeys, AKeyClashIsKnownWhateverTheKeyIsCalled) {
    // Older databases declared their keys without names: the engine then reports
    // INTEG_n (on an index RDB$PRIMARYn or RDB$n). Each form is a key clash.
    struct Case {
        const char *what;
        QStringList ddl;
        QString violated;   // what the engine names; a leading part where it numbers it
    };
    const Case cases[] = {
        {"primary key without a name",
         {QStringLiteral("create table OLDSUP (CUSTNO varchar(30) not null primary key, CUSTCOM varchar(40))")},
         QStringLiteral("INTEG_")},
        {"unique constraint without a name",
         {QStringLiteral("create table OLDSUP (CUSTNO varchar(30) not null unique, CUSTCOM varchar(40))")},
         QStringLiteral("INTEG_")},
        {"named key on an index named otherwise",
         {QStringLiteral("create table OLDSUP (CUSTNO varchar(30) not null, CUSTCOM varchar(40), "
                         "constraint KEY_OLDSUP primary key (CUSTNO) using index OLDSUP_BY_KEY)")},
         QStringLiteral("KEY_OLDSUP")},
        {"a unique index alone",
         {QStringLiteral("create table OLDSUP (CUSTNO varchar(30), CUSTCOM varchar(40))"),
          QStringLiteral("create unique index OLDSUP_CUSTNO on OLDSUP (CUSTNO)")},
         QStringLiteral("OLDSUP_CUSTNO")},
    };
    // The writer for OLDSUP, used both by the staged clash and directly below.
    auto add = [this](const QString &key, const QString &name) {
        Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into OLDSUP (CUSTNO, CUSTCOM) values (:k, :n)"));
        q.bind(QStringLiteral("k"), key).bind(QStringLiteral("n"), name).exec();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds the table from its own DDL and drops it at the end, so each form of key
        // is met on its own.
        for (const QString &sql : c.ddl) db.conn().executeRaw(qz::db::kStatementKey, sql);
        // The retry must recognise the clash whatever name the engine gives the key.
        expectATakenKeyGivesTheNextSerial(db.conn(), QStringLiteral("OLDSUP"), add);
        // The engine's own report of a clash, as the writer sees it.
        try {
            // The staged clash just stored 00003, so this insert clashes directly on the key.
            add(QStringLiteral("2024-03-05-00003"), QStringLiteral("겹침"));
            ADD_FAILURE() << "the second row was stored";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isUniqueViolation());
            // A prefix match, since the engine follows INTEG_ with a number of its own.
            EXPECT_TRUE(e.violatedKey().startsWith(c.violated)) << e.violatedKey().toStdString();
        }
        db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table OLDSUP"));
    }
}

TEST_F(DateSerialKeys, AKeyColumnWithoutAUniqueIndexIsRefused) {
    // Without a unique index a duplicate key would be stored instead of clashing, so the write is
    // refused before its callback runs and called stays false.
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table LOOSEKEYS (K varchar(20))"));
    bool called = false;
    EXPECT_THROW(WriteWithDateSerialKey(db.conn(), QStringLiteral("LOOSEKEYS"), QStringLiteral("K"), kDay,
                                        [&](const QString &) { called = true; }),
                 DbError);
    EXPECT_FALSE(called);
}

TEST_F(DateSerialKeys, AKeyTakenMeanwhileGivesTheNextSerial) {
    // The same staged clash on the supplier table of the schema.
    expectATakenKeyGivesTheNextSerial(db.conn(), QStringLiteral("BUPUMCOM"),
                                      [this](const QString &key, const QString &name) { addSupplier(db.conn(), key, name); });
}

// Two PCs adding on the same day: two attachments to one database, each in its own
// transaction, the second adding while the first has not committed yet.
class TwoPcs : public ::testing::TestWithParam<bool> {
protected:
    // With true, the database is created on a server and the test is skipped when no password is
    // set; with false, a temporary embedded database is used. Both connections get the same
    // parameters, and pcB connects last in both branches.
    void SetUp() override {
        if (GetParam()) {
            QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
            // The server's database file goes in a temporary directory under the system temp path,
            // removed together with it.
            serverDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qz-serial-XXXXXX"));
            QFile::setPermissions(serverDir->path(), QFileDevice::Permissions(0x7777));
            const qz::db::ConnectionParams p =
                qz::test::serverParams(serverDir->filePath(QStringLiteral("tarvo.fdb")), password);
            qz::db::Schema::createDatabase(pcA, p, false);
            pcB.setParams(p);
        } else {
            local = std::make_unique<qz::test::TempDb>();
            pcA.setParams(local->params());
            pcA.connect();
            pcB.setParams(local->params());
        }
        pcB.connect();
    }
    void TearDown() override {
        pcA.disconnect();
        pcB.disconnect();
    }

    QString add(Connection &pc, const QString &name) {
        // Each add runs on the given PC's own connection and returns the key it stored under.
        return WriteWithDateSerialKey(pc, QStringLiteral("Business"), QStringLiteral("CustNo"), kDay, insertClient(pc, name));
    }

    // Only one of these two is set, depending on the parameter. Declared before the connections,
    // they are destroyed after them, so the connections close before their database goes.
    std::unique_ptr<qz::test::TempDb> local;
    std::unique_ptr<QTemporaryDir> serverDir;
    Connection pcA, pcB;
};

TEST_P(TwoPcs, BothAddOnTheSameDayWithDistinctKeys) {
    Transaction txA(pcA);
    // A takes 00001 and holds it uncommitted across B's add.
    EXPECT_EQ(add(pcA, QStringLiteral("가나건설")), QStringLiteral("2024-03-05-00001"));
    {
        Transaction txB(pcB);
        // PC B cannot see A's uncommitted row; its first try clashes with it.
        EXPECT_EQ(add(pcB, QStringLiteral("다라중기")), QStringLiteral("2024-03-05-00002"));
        txB.commit();
    }
    txA.commit();
    Transaction txA2(pcA);
    // Once both have committed, A sees 00002 and continues at 00003.
    EXPECT_EQ(add(pcA, QStringLiteral("마바산업")), QStringLiteral("2024-03-05-00003"));
    txA2.commit();

    // Read through B, so A's committed rows must be visible to the other attachment; ordered by
    // key, the names follow the order of the adds.
    Query q(pcB, qz::db::kStatementKey, QStringLiteral("select CustNo, CarNo from Business order by CustNo"));
    q.open();
    ASSERT_EQ(q.rowCount(), 3);
    EXPECT_EQ(q.at(0, 1).asText(), QStringLiteral("가나건설"));
    EXPECT_EQ(q.at(1, 1).asText(), QStringLiteral("다라중기"));
    EXPECT_EQ(q.at(2, 1).asText(), QStringLiteral("마바산업"));
}

TEST_P(TwoPcs, AFirstPcThatGivesUpLeavesTheSecondsRowAlone) {
    {
        Transaction txA(pcA);
        // A takes 00001 without committing; B clashes with it and takes 00002, and then A rolls
        // back.
        add(pcA, QStringLiteral("가나건설"));
        Transaction txB(pcB);
        EXPECT_EQ(add(pcB, QStringLiteral("다라중기")), QStringLiteral("2024-03-05-00002"));
        txB.commit();
        txA.rollback();
    }
    // Only B's row survives A's rollback.
    EXPECT_EQ(keys(pcA, QStringLiteral("Business"), QStringLiteral("CustNo")), QStringList{QStringLiteral("2024-03-05-00002")});
    // The gap stays; the next key follows the largest stored serial.
    EXPECT_EQ(NextDateSerialKey(pcA, QStringLiteral("Business"), QStringLiteral("CustNo"), kDay),
              QStringLiteral("2024-03-05-00003"));
}

// Embedded first, then server; the instances are named Embedded and Server.
INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, TwoPcs, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? std::string("Server") : std::string("Embedded"); });

} // namespace
