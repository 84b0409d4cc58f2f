/*
 * Checks that the start-up upgrade gives tables made without a key column a numbered SEQ_ID, and
 * leaves a new database without the key's trigger or generator. makeOldTable rebuilds a table in
 * the older shape and fills it. keys reads the SEQ_ID values back in ascending order. The first
 * test runs the upgrade twice, then writes a new detail row through DetailRowsModel to see that it
 * takes the next number.
 */
#include "registers/OperatorDetails.h"
#include "app/DM.h"
#include "support/AppFixture.h"
#include "support/OlderDatabase.h"

#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

namespace {

// A table made as the older program made it: no key column. The start-up gives it one.
void makeOldTable(qz::db::Connection &conn, const QString &table, const QString &columns, const QStringList &rows) {
    // Dropping the table first replaces whatever shape it has in the fixture's database with the
    // older one given in columns.
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("DROP TABLE %1").arg(table));
    conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
    for (const QString &values : rows) conn.executeRaw(qz::db::kStatementKey, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values));
}

QList<qint64> keys(qz::db::Connection &conn, const QString &table) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select SEQ_ID from %1 order by SEQ_ID").arg(table));
    q.open();
    QList<qint64> out;
    // A row with no key reads as -1, so a table the upgrade left unnumbered gives a list of -1s
    // and cannot match {1, 2}.
    for (int r = 0; r < q.rowCount(); ++r) out << (q.at(r, 0).isNull() ? -1 : q.at(r, 0).asInt());
    return out;
}

TEST(RowKeys, OlderTablesGetNumberedKeysThatNewRowsTakeToo) {
    qz::test::AppFixture app;
    makeOldTable(app.conn(), QStringLiteral("EDUCATION"),
                 QStringLiteral("CONSULNO INTEGER, NAME VARCHAR(20), FAMILYNAME VARCHAR(20), AGE VARCHAR(10), "
                                "SCHOOL VARCHAR(30), JOB VARCHAR(30), TEL VARCHAR(20), REL VARCHAR(20)"),
                 {QStringLiteral("7, 'KIM', 'A', '', '', '', '', ''"), QStringLiteral("7, 'KIM', 'B', '', '', '', '', ''")});
    makeOldTable(app.conn(), QStringLiteral("CARMEMO"), QStringLiteral("CARMENT BLOB SUB_TYPE 1"), {QStringLiteral("'board'")});

    EXPECT_TRUE(qz::test::upgradeFromScratch(app.conn()).ok);
    // Each table is numbered from 1 on its own: the two EDUCATION rows get 1 and 2, and the single
    // CARMEMO row gets 1.
    EXPECT_EQ(keys(app.conn(), QStringLiteral("EDUCATION")), (QList<qint64>{1, 2}));
    EXPECT_EQ(keys(app.conn(), QStringLiteral("CARMEMO")), QList<qint64>{1});
    // A second start changes nothing.
    EXPECT_TRUE(qz::test::upgradeFromScratch(app.conn()).ok);
    EXPECT_EQ(keys(app.conn(), QStringLiteral("EDUCATION")), (QList<qint64>{1, 2}));

    // The operator's rows read and written on it as on a new database.
    DetailRowsModel rows(FamilyList());
    // Consultant 7 is the CONSULNO of both old EDUCATION rows, so both load, and the second (index
    // 1) carries key 2.
    rows.load(app.conn(), 7);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.key(1), 2);
    // The appended row has no key yet; setData on its column 0 gives it the text "C" so there is
    // something to write.
    rows.appendRow();
    rows.setData(rows.index(2, 0), QStringLiteral("C"));
    {
        qz::db::Transaction t(app.conn());
        // writePending runs inside a transaction that the test commits; markWritten comes only
        // after the commit, and then the new row reads key 3, the next number after the upgraded
        // rows' 1 and 2.
        rows.writePending(app.conn(), 7, QStringLiteral("KIM"));
        t.commit();
    }
    rows.markWritten();
    EXPECT_EQ(rows.key(2), 3);
    EXPECT_EQ(keys(app.conn(), QStringLiteral("EDUCATION")), (QList<qint64>{1, 2, 3}));
    EXPECT_FALSE(rows.hasPending());
}

TEST(RowKeys, ANewDatabaseIsLeftAlone) {
    qz::test::AppFixture app;
    EXPECT_TRUE(qz::test::upgradeFromScratch(app.conn()).ok);
    // On a new database the upgrade creates neither EDUCATION_KEY nor EDUCATION_SEQ, so each count
    // on the system tables is 0.
    EXPECT_EQ(app.count(QStringLiteral("RDB$TRIGGERS"), QStringLiteral("RDB$TRIGGER_NAME='EDUCATION_KEY'")), 0);
    EXPECT_EQ(app.count(QStringLiteral("RDB$GENERATORS"), QStringLiteral("RDB$GENERATOR_NAME='EDUCATION_SEQ'")), 0);
}

} // namespace
