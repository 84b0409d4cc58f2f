/*
 * Tests the upgrade step that widens client-name columns in several tables to kClientNameBytes. A
 * new TempDb has the wide columns already, and running all steps leaves the widths as they were.
 * EmptyDatabase gives a database without the program's tables, where an older layout is built by
 * hand. Running only step 11 must then widen it, keep rows and the unique key, skip absent tables,
 * and do nothing when run again. A column under a foreign key makes the step fail: it is named in
 * the message, the schema version stays 0, and the table is unchanged.
 */
#include "data/dispatch/ClientNameWidth.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using qz::db::Connection;
using qz::db::Query;
using qz::db::Schema;

namespace {

// Longer than the 30- and 40-byte widths of the older layouts below but within the widened width,
// so it can only be stored after the step.
const QString kLongName = QStringLiteral("(주)가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허");   // 62 bytes

// Name and key are bound as parameters, so names with quotes need no escaping.
void insertClient(Connection &conn, const QString &name, const QString &key) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into BUSINESS (CARNO, CUSTNO) values (:N, :K)"));
    q.bind(QStringLiteral("N"), name).bind(QStringLiteral("K"), key).exec();
}

// A database without the program's tables: an older one is built in it by hand.
struct EmptyDatabase {
    // dir is declared before conn, so it is built first and its path can be used here, and it is
    // destroyed after the connection is gone.
    EmptyDatabase() {
        const qz::db::ConnectionParams p = qz::test::embeddedParams(dir.filePath(QStringLiteral("old.fdb")));
        // Creates a new, empty database file in the temporary directory before connecting to it.
        Connection::createDatabase(p, false);
        conn.setParams(p);
        conn.connect();
    }
    QTemporaryDir dir;
    Connection conn;
};

// The byte width of each client-name column as strings, so two snapshots compare in one check.
QStringList columnWidths(Connection &conn) {
    QStringList out;
    for (const auto &[table, column] : {std::pair{"BUSINESS", "CARNO"}, {"CARMILE", "ENTERNAME"}, {"CARMILELOG", "ENTERNAME"},
                                        {"CARACC", "CARNO"}, {"CARSUPPLY", "ENTERNAME"}, {"CARYONG", "ENTERNAME"},
                                        {"TAXMAIN", "T_COMPANY"}})
        out << QString::number(Schema::columnBytes(conn, QString::fromLatin1(table), QString::fromLatin1(column)));
    return out;
}

} // namespace

// A new database has the wide columns already.
TEST(ClientNameWidth, NewDatabasesHoldEightyBytes) {
    qz::test::TempDb db;
    for (const auto &[table, column] : {std::pair{"BUSINESS", "CARNO"}, {"CARMILE", "ENTERNAME"}, {"CARMILELOG", "ENTERNAME"},
                                        {"CARACC", "CARNO"}, {"CARSUPPLY", "ENTERNAME"}, {"CARYONG", "ENTERNAME"},
                                        {"TAXMAIN", "T_COMPANY"}}) {
        SCOPED_TRACE(table);
        // Every listed column must already have the full width in a new database.
        EXPECT_EQ(Schema::columnBytes(db.conn(), QString::fromLatin1(table), QString::fromLatin1(column)), kClientNameBytes);
    }
    // The start-up's step finds nothing to widen.
    const QStringList before = columnWidths(db.conn());
    // Running all steps from the start must change no width.
    const UpgradeResult r = qz::test::upgradeFromScratch(db.conn());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(columnWidths(db.conn()), before);
}

// An older database: narrow columns, a unique key on the client's name, a column
// on a domain, and tables it does not have yet.
TEST(ClientNameWidth, OlderDatabasesAreWidenedKeepingRowsAndKeys) {
    EmptyDatabase old;
    Connection &conn = old.conn;
    // An older layout: a unique key on the name, an index on a name column, a column declared
    // through a domain, and no CARACC, CARMILELOG, CARSUPPLY or TAXMAIN.
    for (const char *sql : {
             "CREATE DOMAIN VARCH30 AS VARCHAR(30) CHARACTER SET NONE",
             "CREATE TABLE BUSINESS (CARNO VARCHAR(30), CUSTNO VARCHAR(30) NOT NULL, CONSTRAINT PK_BUSINESS PRIMARY KEY "
             "(CUSTNO), CONSTRAINT UQ_BUSINESS_CARNO UNIQUE (CARNO))",
             "CREATE TABLE CARMILE (ID INTEGER NOT NULL PRIMARY KEY, ENTERNAME VARCHAR(40))",
             "CREATE INDEX CARMILE_ENTERNAME ON CARMILE (ENTERNAME)",
             "CREATE TABLE CARYONG (RUN_ID VARCH30, ENTERNAME VARCH30)",
         })
        conn.executeRaw(qz::db::kStatementKey, QString::fromLatin1(sql));
    insertClient(conn, QStringLiteral("똠방건설"), QStringLiteral("2010-01-01-00001"));

    // upgradeSteps({11}) selects only the widening step.
    const UpgradeResult r = RunUpgradeSteps(conn, qz::test::upgradeSteps({11}));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Schema::columnBytes(conn, QStringLiteral("BUSINESS"), QStringLiteral("CARNO")), kClientNameBytes);
    EXPECT_EQ(Schema::columnBytes(conn, QStringLiteral("CARMILE"), QStringLiteral("ENTERNAME")), kClientNameBytes);
    EXPECT_EQ(Schema::columnBytes(conn, QStringLiteral("CARYONG"), QStringLiteral("ENTERNAME")), kClientNameBytes);
    // The step widens only tables that exist and creates none.
    EXPECT_FALSE(Schema::tableExists(conn, QStringLiteral("CARACC")));

    // The rows are kept, a long name fits, and the name is still unique.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select CARNO from BUSINESS"));
    q.open();
    EXPECT_EQ(q.field(0).asText(), QStringLiteral("똠방건설"));
    // Fits only because CARNO is now wider than its old 30 bytes.
    insertClient(conn, kLongName, QStringLiteral("2010-01-01-00002"));
    try {
        // The unique key must still exist under its old name after widening.
        insertClient(conn, QStringLiteral("똠방건설"), QStringLiteral("2010-01-01-00003"));
        ADD_FAILURE() << "a second client of the same name was stored";
    } catch (const qz::db::DbError &e) {
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_EQ(e.violatedKey(), QStringLiteral("UQ_BUSINESS_CARNO"));
    }

    // A second start has nothing to do.
    const UpgradeResult again = RunUpgradeSteps(conn, qz::test::upgradeSteps({11}));
    // ran lists the steps that did work; empty means the step found nothing left to widen.
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.ran.isEmpty());
}

// A key the change cannot be made under (another table refers to it): the step
// stops the start naming itself, and the table is left as it was.
TEST(ClientNameWidth, AFailedTableIsRolledBackAndReported) {
    EmptyDatabase old;
    Connection &conn = old.conn;
    // The unique name column is referenced by a foreign key in REFS, which the step cannot change
    // under.
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TABLE BUSINESS (CARNO VARCHAR(40) NOT NULL, CUSTNO VARCHAR(30), "
                                   "CONSTRAINT UQ_BUSINESS_CARNO UNIQUE (CARNO))"));
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TABLE REFS (NAME VARCHAR(40) REFERENCES BUSINESS (CARNO))"));
    const UpgradeResult r = RunUpgradeSteps(conn, qz::test::upgradeSteps({11}));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("11단계: 거래처명 칸을 80바이트로 넓히기"))) << r.message.toStdString();
    // The schema version stays 0, so the step is not recorded as done.
    EXPECT_EQ(ReadSchemaVersion(conn).version, 0);
    EXPECT_EQ(Schema::columnBytes(conn, QStringLiteral("BUSINESS"), QStringLiteral("CARNO")), 40);
    EXPECT_FALSE(conn.inTransaction());
    // The second insert of the same name must still be refused, so the unique key survived the
    // failed step.
    insertClient(conn, QStringLiteral("가"), QStringLiteral("1"));
    EXPECT_THROW(insertClient(conn, QStringLiteral("가"), QStringLiteral("2")), qz::db::DbError);
}
