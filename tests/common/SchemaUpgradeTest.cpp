/*
 * Tests the schema upgrade runner: the numbered step list, the DBVERSION row holding the last step
 * done and any steps waiting to be retried, and UpgradeDatabase or RunUpgradeSteps run on new,
 * older, failing, read-only and concurrently opened databases. Helpers query the RDB$ system
 * tables to compare column shapes, indexes, constraints and sequences. stepsWith swaps one step's
 * run function, so a failure, a lock wait or a run count can be injected while the other steps
 * stay real. Each test builds its own temporary database; OlderDb builds one shaped as the older
 * program left it.
 */
#include "common/DateSerialKey.h"
#include "common/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>

using qz::db::Connection;
using qz::db::Query;
using qz::db::Schema;

namespace {

QString scalar(Connection &conn, const QString &sql) {
    Query q(conn, sql);
    q.open();
    // A null QString when the query returns no rows; otherwise the first field, trimmed because
    // CHAR values come back blank-padded.
    return q.isEmpty() ? QString() : q.field(0).asText().trimmed();
}

// Type, length and scale of a column, "-" when the table has no such column.
QString shape(Connection &conn, const QString &table, const QString &column) {
    // Joins the table's column to its field definition for type, length and scale; coalesce turns
    // a missing scale into 0.
    Query q(conn, QStringLiteral("select f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, coalesce(f.RDB$FIELD_SCALE, 0) "
                                 "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                 "where r.RDB$RELATION_NAME = :T and r.RDB$FIELD_NAME = :C"));
    q.bind(QStringLiteral("T"), table).bind(QStringLiteral("C"), column);
    q.open();
    if (q.isEmpty()) return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3").arg(q.field(0).asText(), q.field(1).asText(), q.field(2).asText());
}

QStringList rows(Connection &conn, const QString &sql) {
    Query q(conn, sql);
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        // Trims every cell so blank-padded CHAR columns compare as plain text.
        for (int c = 0; c < q.fieldCount(); ++c) cells << q.at(r, c).asText().trimmed();
        out << cells.join(u'|');
    }
    return out;
}

// The user objects of the database (the version table apart), to see that a run changed none.
QStringList catalogue(Connection &conn) {
    QStringList all;
    // Columns defined on named domains: sources starting with RDB$ are the automatic per-column
    // domains and are filtered out here.
    all << rows(conn, QStringLiteral(
        "select r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, r.RDB$FIELD_SOURCE, f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, "
        "f.RDB$FIELD_SCALE, r.RDB$NULL_FLAG, r.RDB$IDENTITY_TYPE from RDB$RELATION_FIELDS r "
        "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE join RDB$RELATIONS t on t.RDB$RELATION_NAME = "
        "r.RDB$RELATION_NAME where coalesce(t.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$RELATION_NAME <> 'DBVERSION' "
        "and r.RDB$FIELD_SOURCE not starting with 'RDB$' order by 1, 2"));
    // Every user column of every user table regardless of domain, so a change to type, length,
    // scale or nullability shows up.
    all << rows(conn, QStringLiteral(
        "select r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, f.RDB$FIELD_SCALE, "
        "r.RDB$NULL_FLAG from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS t on t.RDB$RELATION_NAME = r.RDB$RELATION_NAME where coalesce(t.RDB$SYSTEM_FLAG, 0) = 0 "
        "and r.RDB$RELATION_NAME <> 'DBVERSION' order by 1, 2"));
    // Index segments in position order, so a reordered or added column in an index changes the
    // list.
    all << rows(conn, QStringLiteral(
        "select i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, i.RDB$UNIQUE_FLAG, s.RDB$FIELD_NAME, s.RDB$FIELD_POSITION "
        "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and i.RDB$RELATION_NAME <> 'DBVERSION' order by 2, 1, 5"));
    all << rows(conn, QStringLiteral("select RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME from "
                                     "RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME <> 'DBVERSION' order by 3, 1"));
    all << rows(conn, QStringLiteral("select RDB$TRIGGER_NAME, RDB$RELATION_NAME from RDB$TRIGGERS "
                                     "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    // User sequences only; names starting with RDB$ belong to identity columns and the engine
    // itself.
    all << rows(conn, QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                     "and RDB$GENERATOR_NAME not starting with 'RDB$' order by 1"));
    return all;
}

// Numbers in the order SchemaUpgradeSteps lists them, which the first test requires to be 1 to the
// current version without a gap.
QList<int> allStepNumbers() {
    QList<int> numbers;
    for (const UpgradeStep &s : SchemaUpgradeSteps()) numbers << s.number;
    return numbers;
}

// A copy of the program's steps in which only the step with the given number gets the new run
// function; an absent number leaves the copy unchanged.
std::vector<UpgradeStep> stepsWith(int number, std::function<UpgradeStepOutcome(Connection &)> run) {
    std::vector<UpgradeStep> steps = SchemaUpgradeSteps();
    for (UpgradeStep &s : steps)
        if (s.number == number) s.run = std::move(run);
    return steps;
}

UpgradeStep programStep(int number) { return qz::test::upgradeSteps({number}).at(0); }

// A database the older program left, in a folder of its own.
struct OlderDb {
    OlderDb() { qz::test::makeOlderDatabase(conn, qz::test::embeddedParams(dir.filePath(QStringLiteral("old.fdb")))); }
    QTemporaryDir dir;
    Connection conn;
};

TEST(SchemaUpgrade, ANewDatabaseStartsAtTheCurrentVersionAndRunsNothing) {
    qz::test::TempDb db;
    // The schema's version row names the last step; numbers run 1, 2, ... without a gap.
    QList<int> expected;
    for (int n = 1; n <= CurrentSchemaVersion(); ++n) expected << n;
    EXPECT_EQ(allStepNumbers(), expected);
    // A new database is created already at the current version, with no step waiting.
    const SchemaVersion v = ReadSchemaVersion(db.conn());
    EXPECT_EQ(v.version, CurrentSchemaVersion());
    EXPECT_TRUE(v.waiting.isEmpty());

    const UpgradeResult r = UpgradeDatabase(db.conn());
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.ran.isEmpty());
    EXPECT_TRUE(r.notices.isEmpty());
}

// A database made before the version row existed already has all the steps do.
TEST(SchemaUpgrade, ADatabaseThatHasItAllGoesThroughEveryStepAndChangesNothing) {
    qz::test::TempDb db, fresh;
    const QStringList before = catalogue(db.conn());
    // Dropping the version table makes the database look like one made before the version row
    // existed, while its schema already has every step's work.
    db.conn().executeRaw(QStringLiteral("drop table DBVERSION"));

    const UpgradeResult r = UpgradeDatabase(db.conn());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // With no version row every step runs, and the unchanged catalogue shows each one found its
    // work already done and changed nothing.
    EXPECT_EQ(r.ran, allStepNumbers());
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(catalogue(db.conn()), before);
    EXPECT_EQ(ReadSchemaVersion(db.conn()).version, CurrentSchemaVersion());
    // The version table the start-up makes is the one a new database has.
    for (const char *column : {"ID", "VERSION", "WAITING"})
        EXPECT_EQ(shape(db.conn(), QStringLiteral("DBVERSION"), QString::fromLatin1(column)),
                  shape(fresh.conn(), QStringLiteral("DBVERSION"), QString::fromLatin1(column)))
            << column;
    EXPECT_FALSE(db.conn().inTransaction());
}

TEST(SchemaUpgrade, AnOlderDatabaseEndsAtTheCurrentVersionShapedAsANewOne) {
    OlderDb old;
    qz::test::TempDb fresh;
    Connection &c = old.conn;
    const UpgradeResult r = UpgradeDatabase(c);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.ran, allStepNumbers());
    EXPECT_EQ(ReadSchemaVersion(c).version, CurrentSchemaVersion());
    EXPECT_TRUE(ReadSchemaVersion(c).waiting.isEmpty());

    const char *const columns[][2] = {
        {"USERID", "PASS"},         {"CARMILE", "SMBIGO"},     {"CARMILE", "PAYVAT"},    {"CARMILE", "PAYYN"},
        {"CARMILE", "MYUNGDAY"},    {"CARMILE", "TAXDAY"},     {"CARMILE", "ENTERNAME"}, {"CARMILELOG", "ENTERNAME"},
        {"BUSINESS", "CARNO"},      {"CARACC", "CARNO"},       {"CARACC", "GUBUN"},      {"CARACC", "CLOSEYN"},
        {"CARACC", "BALMONTH"},     {"CARACC", "MAEKEUM"},     {"CARACC", "MISUKEUM"},   {"CARSUPPLY", "ENTERNAME"},
        {"CARYONG", "RUN_ID"},      {"CARYONG", "ENTERNAME"},  {"TAXMAIN", "T_KEY"},     {"TAXMAIN", "T_COMPANY"},
        {"TAXMAIN", "T_MONEY"},     {"TAXMAIN", "T_TAX"},      {"TAXMAIN", "T_TOTAL"},   {"TAXMAIN", "T_14"},
        {"PRODUCT", "P_PRICE"},     {"CARPAY", "CARNO"},       {"CARPAY", "CARNAME"},    {"CARFEE", "BALMONTH"},
        {"BUPUMUSE", "CARNO"},      {"EDUCATION", "SEQ_ID"},   {"CAREER", "SEQ_ID"},     {"LICENSE", "SEQ_ID"},
        {"CARMEMO", "SEQ_ID"},
    };
    // Each listed column must match a fresh database in type, length and scale.
    for (const auto &[table, column] : columns) {
        const QString t = QString::fromLatin1(table), col = QString::fromLatin1(column);
        EXPECT_EQ(shape(c, t, col), shape(fresh.conn(), t, col)) << table << "." << column;
    }
    for (const auto &[table, column] : {std::pair{"CARACC", "RUN_ID"}, std::pair{"CARSUPPLY", "RUN_ID"},
                                        std::pair{"CARYONG", "RUN_ID"}, std::pair{"CARFIX", "ID"}, std::pair{"TAXMAIN", "T_KEY"}})
        EXPECT_TRUE(HasUniqueKeyIndex(c, QString::fromLatin1(table), QString::fromLatin1(column))) << table;
    // The day-list index must end up with STARTDAY first and ID second.
    EXPECT_EQ(rows(c, QStringLiteral("select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME='CARMILE_DAYLIST' "
                                     "order by RDB$FIELD_POSITION")),
              (QStringList{QStringLiteral("STARTDAY"), QStringLiteral("ID")}));
    EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME='BOHEOM_ADDNO'")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(c, QStringLiteral("select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where "
                                       "RDB$CONSTRAINT_NAME='UQ_BUSINESS_CARNO'")),
              QStringLiteral("UNIQUE"));

    // The rows the steps mend.
    // One of the two invoices that shared a key keeps it, the other takes the next of its date.
    EXPECT_EQ(rows(c, QStringLiteral("select T_KEY from TAXMAIN where T_COMPANY in ('가', '나') order by T_KEY")),
              (QStringList{QStringLiteral("2009-03-050"), QStringLiteral("2009-03-051")}));
    EXPECT_EQ(scalar(c, QStringLiteral("select T_KEY from TAXMAIN where T_COMPANY='라'")), QStringLiteral("2009-03-070"));
    EXPECT_EQ(rows(c, QStringLiteral("select FIXID, coalesce(BALMONTH, '-'), CARNAME from CARFEE order by FIXID")),
              (QStringList{QStringLiteral("1|2009-03|굴삭기"), QStringLiteral("2|-|굴삭기")}));
    EXPECT_EQ(rows(c, QStringLiteral("select FIXID, coalesce(ID, '-') from CARFIX order by FIXID")),
              (QStringList{QStringLiteral("1|2009-03-05-00001"), QStringLiteral("2|2009-03-05-00002"), QStringLiteral("3|-")}));
    EXPECT_EQ(rows(c, QStringLiteral("select SNAME, ID from BUPUMUSE order by USEID")),
              (QStringList{QStringLiteral("오일필터|2009-03-05-00001"), QStringLiteral("타이어|2009-03-05-00002")}));
    EXPECT_EQ(rows(c, QStringLiteral("select FAMILYNAME, SEQ_ID from EDUCATION order by SEQ_ID")),
              (QStringList{QStringLiteral("A|1"), QStringLiteral("B|2")}));
    // An insert that leaves SEQ_ID out gets 3, the next after the existing 1 and 2, so the steps
    // leave SEQ_ID filled automatically and continuing from the existing rows.
    c.executeRaw(QStringLiteral("insert into EDUCATION (CONSULNO, NAME, FAMILYNAME) values (7, 'KIM', 'C')"));
    EXPECT_EQ(scalar(c, QStringLiteral("select SEQ_ID from EDUCATION where FAMILYNAME='C'")), QStringLiteral("3"));
    EXPECT_EQ(scalar(c, QStringLiteral("select SEQ_ID from CARMEMO")), QStringLiteral("1"));
    // The upgrade leaves passwords alone; a clear password is replaced only at login.
    EXPECT_EQ(scalar(c, QStringLiteral("select PASS from USERID where ID='OLD'")), QStringLiteral("se cret"));

    // The separated link is told, once.
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0].kind, UpgradeNoticeKind::Information);
    EXPECT_TRUE(r.notices[0].text.contains(QStringLiteral("경기34나5678 (정비번호 2) - 새 연결번호 2009-03-05-00002, 출고부품 1건 이동")))
        << r.notices[0].text.toStdString();

    // The next start has nothing to do.
    const UpgradeResult again = UpgradeDatabase(c);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.ran.isEmpty());
    EXPECT_TRUE(again.notices.isEmpty());
}

// A step that fails, at its statement or at the commit, leaves the database as it was
// before that step; the steps before it stay done, and the next start goes on from there.
TEST(SchemaUpgrade, AFailedStepLeavesTheDatabaseAsBeforeItAndTheNextStartGoesOn) {
    struct Case {
        const char *what;
        std::function<void(Connection &)> after;   // run after the real step's work, in its transaction
    };
    // Both cases run the real step 3 first and then fail, so anything the step did must be undone
    // by the rollback.
    const Case cases[] = {
        {"a statement fails", [](Connection &) { throw std::runtime_error("injected"); }},
        // Firebird builds a new index at the commit: two rows of one user make it fail there.
        {"the commit fails",
         [](Connection &conn) { conn.executeRaw(QStringLiteral("CREATE UNIQUE INDEX QZ_FAILS ON CARMILE (USERNO)")); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        qz::test::TempDb db;
        Connection &c = db.conn();
        // The two dropped columns give steps 2 and 3 work to do, since both add dispatch columns.
        c.executeRaw(QStringLiteral("ALTER TABLE CARMILE DROP SMBIGO"));
        c.executeRaw(QStringLiteral("ALTER TABLE CARMILE DROP PAYVAT"));
        // Two rows with the same USERNO make the unique index of the commit case impossible to
        // build.
        c.executeRaw(QStringLiteral("insert into CarMile (StartDay, UserNo) values ('2024-03-05', 'KIM')"));
        c.executeRaw(QStringLiteral("insert into CarMile (StartDay, UserNo) values ('2024-03-06', 'KIM')"));
        // Version 1 makes step 2 the first due; it runs and commits before step 3 fails.
        c.executeRaw(QStringLiteral("update DBVERSION set VERSION=1"));
        const UpgradeStep real = programStep(3);

        // The failing step runs inside the runner's transaction, so its failure must roll that
        // transaction back.
        const UpgradeResult r = RunUpgradeSteps(c, stepsWith(3, [&](Connection &conn) {
            const UpgradeStepOutcome out = real.run(conn);
            k.after(conn);
            return out;
        }));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedStep, 3);
        EXPECT_TRUE(r.message.contains(QStringLiteral("3단계: CarMile테이블의 PAYVAT 필드 생성"))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("이 단계에서 바꾼 것은 모두 되돌렸습니다.")));
        // The message names the step and says its changes were undone, without passing on the raw
        // exception text.
        EXPECT_FALSE(r.message.contains(QStringLiteral("injected")));
        EXPECT_EQ(r.ran, QList<int>{2});
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(ReadSchemaVersion(c).version, 2);
        // Step 2's column stays because that step committed; step 3's column and the injected
        // index are gone.
        EXPECT_NE(shape(c, QStringLiteral("CARMILE"), QStringLiteral("SMBIGO")), QStringLiteral("-"));
        EXPECT_EQ(shape(c, QStringLiteral("CARMILE"), QStringLiteral("PAYVAT")), QStringLiteral("-"));
        EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME='QZ_FAILS'")), QStringLiteral("0"));

        // The next start goes on from version 2, step 3 being the first it runs.
        const UpgradeResult next = UpgradeDatabase(c);
        EXPECT_TRUE(next.ok) << next.message.toStdString();
        EXPECT_EQ(next.ran.value(0), 3);
        EXPECT_NE(shape(c, QStringLiteral("CARMILE"), QStringLiteral("PAYVAT")), QStringLiteral("-"));
        EXPECT_EQ(ReadSchemaVersion(c).version, CurrentSchemaVersion());
    }
}

// The dispatch columns, each starting schema getting what it lacks (the last two together).
TEST(SchemaUpgrade, TheDispatchColumnsAreAddedToEachStartingSchema) {
    const QStringList all = {QStringLiteral("SMBIGO"), QStringLiteral("PAYVAT"), QStringLiteral("PAYYN"),
                             QStringLiteral("MYUNGDAY"), QStringLiteral("TAXDAY")};
    const QList<QStringList> starts = {
        {},                                       // a current database: nothing to add
        all,                                      // an old one: all five
        {QStringLiteral("TAXDAY")},               // the statement date without the invoice date
        {QStringLiteral("SMBIGO"), QStringLiteral("MYUNGDAY")},
    };
    for (const QStringList &missing : starts) {
        SCOPED_TRACE(missing.join(u',').toStdString());
        qz::test::TempDb db;
        // Each start drops a different subset of the five columns; whatever is missing must come
        // back.
        for (const QString &c : missing) db.conn().executeRaw(QStringLiteral("ALTER TABLE CARMILE DROP ") + c);
        const UpgradeResult r = qz::test::upgradeFromScratch(db.conn());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        for (const QString &c : all) EXPECT_NE(shape(db.conn(), QStringLiteral("CARMILE"), c), QStringLiteral("-")) << c.toStdString();
    }
}

// A step that fails where only speed depends on it does not stop the start: it waits,
// and the next start makes it.
TEST(SchemaUpgrade, TheDayListIndexThatCannotBeMadeWaitsForTheNextStart) {
    qz::test::TempDb db;
    Connection &c = db.conn();
    // Without the index, and with version 5, step 6 is the next due.
    c.executeRaw(QStringLiteral("DROP INDEX CARMILE_DAYLIST"));
    c.executeRaw(QStringLiteral("update DBVERSION set VERSION=5"));
    // The replacement step 6 throws a DbError carrying the in-use message.
    const UpgradeResult r = RunUpgradeSteps(c, stepsWith(6, [](Connection &) -> UpgradeStepOutcome {
        throw qz::db::DbError(QStringLiteral("object CARMILE is in use"), -901, 335544453);
    }));
    // The run still succeeds with no notice: step 6 goes into the waiting list and the version
    // moves on to the current one.
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(ReadSchemaVersion(c).version, CurrentSchemaVersion());
    EXPECT_EQ(ReadSchemaVersion(c).waiting, QList<int>{6});

    // The next start runs only the waiting step 6, builds the index and empties the waiting list.
    const UpgradeResult next = UpgradeDatabase(c);
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.ran, QList<int>{6});
    EXPECT_TRUE(ReadSchemaVersion(c).waiting.isEmpty());
    EXPECT_EQ(rows(c, QStringLiteral("select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME='CARMILE_DAYLIST' "
                                     "order by RDB$FIELD_POSITION")),
              (QStringList{QStringLiteral("STARTDAY"), QStringLiteral("ID")}));
    // With nothing due or waiting, a further start runs nothing.
    EXPECT_TRUE(UpgradeDatabase(c).ran.isEmpty());
}

// A database in read-only mode cannot be brought up to date: said so, nothing tried.
// One that is up to date is only read.
TEST(SchemaUpgrade, AReadOnlyDatabaseIsUpgradedOnlyWhenNothingIsDue) {
    for (const bool due : {true, false}) {
        SCOPED_TRACE(due ? "steps due" : "current");
        qz::test::TempDb db;
        // Version 20 makes step 21 due; without it the database is current.
        if (due) db.conn().executeRaw(QStringLiteral("update DBVERSION set VERSION=20"));
        // The connection is closed around each mode change and reopened in the new mode.
        db.conn().disconnect();
        qz::test::setDatabaseReadOnly(db.params(), true);
        db.conn().connect();
        const UpgradeResult r = UpgradeDatabase(db.conn());
        // A read-only database passes only when nothing is due; otherwise the first due step is
        // reported as failed and the version stays 20.
        EXPECT_EQ(r.ok, !due);
        if (due) {
            EXPECT_EQ(r.failedStep, 21);
            EXPECT_TRUE(r.message.startsWith(QStringLiteral("데이터베이스가 읽기 전용 상태여서 이 프로그램에 맞게 고칠 수 없습니다.")));
            EXPECT_TRUE(r.message.contains(QStringLiteral("21단계: 보험 계약번호 순번(BOHEOM_ADDNO) 만들기")));
        }
        EXPECT_EQ(ReadSchemaVersion(db.conn()).version, due ? 20 : CurrentSchemaVersion());
        db.conn().disconnect();
        // Read-only mode is switched off again so the temporary database can be written to and
        // removed.
        qz::test::setDatabaseReadOnly(db.params(), false);
    }
}

// Two PCs starting at once: the second meets the version row locked by the first's
// step, waits, and then runs the step only when the first did not finish it.
TEST(SchemaUpgrade, ASecondPcWaitsForTheStepAndRunsItOnlyWhenTheFirstDidNot) {
    for (const bool firstCommits : {true, false}) {
        SCOPED_TRACE(firstCommits ? "the first PC commits" : "the first PC gives up");
        qz::test::TempDb db;
        Connection &pcA = db.conn();
        // Version 20 with the sequence dropped leaves step 21 due with its work not done.
        pcA.executeRaw(QStringLiteral("DROP SEQUENCE BOHEOM_ADDNO"));
        pcA.executeRaw(QStringLiteral("update DBVERSION set VERSION=20"));
        Connection pcB;
        pcB.setParams(db.params());
        pcB.connect();

        // PC B in the middle of step 21: the row locked, its sequence made, the version moved.
        auto txB = std::make_unique<qz::db::Transaction>(pcB);
        EXPECT_EQ(scalar(pcB, QStringLiteral("select VERSION from DBVERSION where ID=1 with lock")), QStringLiteral("20"));
        pcB.executeRaw(QStringLiteral("CREATE SEQUENCE BOHEOM_ADDNO"));
        pcB.executeRaw(QStringLiteral("update DBVERSION set VERSION=21 where ID=1"));

        int waits = 0, ranOnA = 0;
        const UpgradeStep real = programStep(21);
        UpgradeOptions options;
        // Called while PC A finds the row locked; on the first call it ends PC B's transaction,
        // and returning true keeps PC A waiting, up to attempt 3.
        options.whileLocked = [&](int attempt) {
            ++waits;
            if (attempt == 0) {
                if (firstCommits) txB->commit();
                else txB->rollback();
            }
            return attempt < 3;
        };
        const UpgradeResult r = RunUpgradeSteps(pcA, stepsWith(21, [&](Connection &conn) {
            ++ranOnA;
            return real.run(conn);
        }), options);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // A single wait is enough: once PC B's transaction ends, PC A gets the row.
        EXPECT_EQ(waits, 1);
        // After a commit PC A reads version 21 and skips the step; after a rollback it reads 20
        // and runs the step itself.
        EXPECT_EQ(ranOnA, firstCommits ? 0 : 1);
        EXPECT_EQ(r.ran, firstCommits ? QList<int>() : QList<int>{21});
        EXPECT_EQ(ReadSchemaVersion(pcA).version, 21);
        EXPECT_EQ(scalar(pcA, QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME='BOHEOM_ADDNO'")),
                  QStringLiteral("1"));
        // The transaction object is destroyed before its connection is closed.
        txB.reset();
        pcB.disconnect();
    }
}

// A PC that waits longer than it will gives up: the start-up stops with a message,
// and nothing of the step is done.
TEST(SchemaUpgrade, APcThatGivesUpWaitingSaysSoAndLeavesTheStep) {
    qz::test::TempDb db;
    db.conn().executeRaw(QStringLiteral("update DBVERSION set VERSION=20"));
    Connection pcB;
    pcB.setParams(db.params());
    pcB.connect();
    qz::db::Transaction txB(pcB);
    // PC B holds the row lock for the whole of PC A's run.
    scalar(pcB, QStringLiteral("select VERSION from DBVERSION where ID=1 with lock"));
    UpgradeOptions options;
    // Returning false on attempt 2 makes PC A give up waiting.
    options.whileLocked = [](int attempt) { return attempt < 2; };
    const UpgradeResult r = UpgradeDatabase(db.conn(), options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, 21);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("다른 PC가 데이터베이스를 이 프로그램에 맞게 고치고 있어서 기다렸으나 끝나지 않았습니다.")));
    // PC A leaves no transaction open after giving up.
    EXPECT_FALSE(db.conn().inTransaction());
    txB.rollback();
    // Once PC B rolls back, the version is still 20: nothing of step 21 was done.
    EXPECT_EQ(ReadSchemaVersion(db.conn()).version, 20);
}

// Two PCs start at the same moment on an older database behind the office server:
// every step runs once, on one of them, and both go on.
TEST(SchemaUpgrade, TwoPcsStartingTogetherOnAServerRunEachStepOnce) {
    // Skipped unless a password for the test server is available.
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qz-upgrade-XXXXXX"));
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    qz::db::ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.database = dir.filePath(QStringLiteral("tarvo.fdb"));
    p.user = QStringLiteral("SYSDBA");
    p.password = password;
    Connection setup;
    qz::test::makeOlderDatabase(setup, p);

    // Step numbers index the counter array, so every number must stay below its size.
    constexpr int kSteps = 64;
    ASSERT_LT(CurrentSchemaVersion(), kSteps);
    // Atomic counters, because both threads increment them.
    std::array<std::atomic<int>, kSteps> runs{};
    std::vector<UpgradeStep> steps = SchemaUpgradeSteps();
    for (UpgradeStep &s : steps) {
        const auto real = s.run;
        const int n = s.number;
        // Counts each step run; the sleep keeps the row locked long enough for the other PC to
        // meet it.
        s.run = [&runs, real, n](Connection &conn) {
            ++runs[size_t(n)];
            // Long enough for the other PC to meet the locked row.
            QThread::msleep(20);
            return real(conn);
        };
    }
    UpgradeOptions options;
    // Waits 5 ms between attempts and gives up only after 2000 attempts, long enough for the other
    // PC's steps to finish.
    options.whileLocked = [](int attempt) {
        QThread::msleep(5);
        return attempt < 2000;
    };
    UpgradeResult results[2];
    // Each thread opens its own connection with the same parameters, as a separate PC would.
    const auto start = [&](int pc) {
        Connection conn;
        conn.setParams(p);
        conn.connect();
        results[pc] = RunUpgradeSteps(conn, steps, options);
        conn.disconnect();
    };
    std::thread a(start, 0), b(start, 1);
    a.join();
    b.join();

    for (const UpgradeResult &r : results) EXPECT_TRUE(r.ok) << r.message.toStdString();
    // Every step ran exactly once across both PCs, so no step was repeated or skipped.
    for (const UpgradeStep &s : steps) EXPECT_EQ(runs[size_t(s.number)].load(), 1) << "step " << s.number;
    // The steps the two PCs report running, merged and sorted, add up to the full step list.
    QList<int> together = results[0].ran + results[1].ran;
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, allStepNumbers());
    EXPECT_EQ(ReadSchemaVersion(setup).version, CurrentSchemaVersion());
    EXPECT_TRUE(HasUniqueKeyIndex(setup, QStringLiteral("CARACC"), QStringLiteral("RUN_ID")));
    setup.disconnect();
}

} // namespace
