#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "records/DateSerialKey.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "support/TestServer.h"
#include "upgrade/SchemaUpgrade.h"
#include "platform/db/key/StatementKey.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

using qz::db::Connection;
using qz::db::Query;
using qz::db::Schema;

namespace {

QString scalar(Connection &conn, const QString &sql) {
    Query q(conn, qz::db::kStatementKey, sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asText().trimmed();
}

// Type, length and scale of a column, "-" when the table has no such column.
QString shape(Connection &conn, const QString &table, const QString &column) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, coalesce(f.RDB$FIELD_SCALE, 0) "
                                 "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                 "where r.RDB$RELATION_NAME = :T and r.RDB$FIELD_NAME = :C"));
    q.bind(QStringLiteral("T"), table).bind(QStringLiteral("C"), column);
    q.open();
    if (q.isEmpty()) return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3").arg(q.field(0).asText(), q.field(1).asText(), q.field(2).asText());
}

QStringList rows(Connection &conn, const QString &sql) {
    Query q(conn, qz::db::kStatementKey, sql);
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << q.at(r, c).asText().trimmed();
        out << cells.join(u'|');
    }
    return out;
}

// The user objects of the database (the version table apart), to see that a run changed none.
QStringList catalogue(Connection &conn) {
    QStringList all;
    all << rows(conn, QStringLiteral(
        "select r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, r.RDB$FIELD_SOURCE, f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, "
        "f.RDB$FIELD_SCALE, r.RDB$NULL_FLAG, r.RDB$IDENTITY_TYPE from RDB$RELATION_FIELDS r "
        "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE join RDB$RELATIONS t on t.RDB$RELATION_NAME = "
        "r.RDB$RELATION_NAME where coalesce(t.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$RELATION_NAME <> 'DBVERSION' "
        "and r.RDB$FIELD_SOURCE not starting with 'RDB$' order by 1, 2"));
    all << rows(conn, QStringLiteral(
        "select r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, f.RDB$FIELD_SCALE, "
        "r.RDB$NULL_FLAG from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS t on t.RDB$RELATION_NAME = r.RDB$RELATION_NAME where coalesce(t.RDB$SYSTEM_FLAG, 0) = 0 "
        "and r.RDB$RELATION_NAME <> 'DBVERSION' order by 1, 2"));
    all << rows(conn, QStringLiteral(
        "select i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, i.RDB$UNIQUE_FLAG, s.RDB$FIELD_NAME, s.RDB$FIELD_POSITION "
        "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and i.RDB$RELATION_NAME <> 'DBVERSION' order by 2, 1, 5"));
    all << rows(conn, QStringLiteral("select RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME from "
                                     "RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME <> 'DBVERSION' order by 3, 1"));
    all << rows(conn, QStringLiteral("select RDB$TRIGGER_NAME, RDB$RELATION_NAME from RDB$TRIGGERS "
                                     "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    all << rows(conn, QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                     "and RDB$GENERATOR_NAME not starting with 'RDB$' order by 1"));
    return all;
}

// Whitespace and letter case of a stored source text do not count.
QString plain(const QString &source) { return source.simplified().toUpper(); }

// A before-insert trigger that only gives a key column the next value of a sequence
// when the insert gives none: (column, sequence), or nothing for any other trigger.
std::optional<std::pair<QString, QString>> keyTrigger(const QString &source) {
    static const QRegularExpression form(QStringLiteral(
        R"(^AS BEGIN IF \(NEW\.(\w+) IS NULL\) THEN NEW\.(\w+) ?= ?(?:NEXT VALUE FOR (\w+)|GEN_ID ?\((\w+), ?1\)) ?; END$)"));
    const QRegularExpressionMatch m = form.match(plain(source));
    if (!m.hasMatch() || m.captured(1) != m.captured(2)) return std::nullopt;
    return std::pair{m.captured(1), m.captured(3).isEmpty() ? m.captured(4) : m.captured(3)};
}

// The schema of a database as its system tables describe it, one line per fact:
// tables and views, columns with their types, indexes with their columns, keys and
// other constraints, sequences, triggers, functions, procedures, exceptions and
// domains. Two things are left out on purpose:
// - a column's position: a column a step adds comes after the older ones, and the
//   program names every column it reads or writes in a table the steps change
//   (only the own-firm tables are written by position, and no step touches them);
// - how the database gives a key at insert: a new database declares an identity
//   column, while Firebird 3 cannot make an existing column one, so an upgraded
//   database (like the older program's, made by Firebird 2) fills it from a sequence
//   in a before-insert trigger. Either way an insert without the key gets the next
//   one; the column says "key given by the database", and such a trigger and its
//   sequence are not listed (any other trigger or sequence is).
QStringList schemaFacts(Connection &conn) {
    QStringList facts;
    QSet<QString> givenKeys, keyTriggers, keySequences;
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$RELATION_NAME, RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$TRIGGER_TYPE = 1 and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0"))) {
        const QStringList cells = line.split(u'|');
        if (const auto key = keyTrigger(cells.mid(2).join(u'|'))) {
            givenKeys << cells[0] + u'.' + key->first;
            keyTriggers << cells[1];
            keySequences << key->second;
        }
    }
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$RELATION_NAME, iif(RDB$VIEW_BLR is null, 'table', 'view'), coalesce(RDB$RELATION_TYPE, 0), "
             "RDB$VIEW_SOURCE from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        facts << QStringLiteral("relation ") + plain(line);
    Query columns(conn, qz::db::kStatementKey, QStringLiteral(
        "select r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, iif(r.RDB$FIELD_SOURCE starting with 'RDB$', '', r.RDB$FIELD_SOURCE), "
        "f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SUB_TYPE, 0), f.RDB$FIELD_LENGTH, coalesce(f.RDB$FIELD_SCALE, 0), "
        "coalesce(f.RDB$FIELD_PRECISION, 0), coalesce(f.RDB$CHARACTER_SET_ID, -1), "
        "coalesce(r.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0), coalesce(f.RDB$DIMENSIONS, 0), "
        "iif(coalesce(r.RDB$NULL_FLAG, 0) = 1 or coalesce(f.RDB$NULL_FLAG, 0) = 1, 'not null', 'null'), "
        "coalesce(r.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE), f.RDB$COMPUTED_SOURCE, r.RDB$IDENTITY_TYPE "
        "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS t on t.RDB$RELATION_NAME = r.RDB$RELATION_NAME where coalesce(t.RDB$SYSTEM_FLAG, 0) = 0"));
    columns.open();
    for (int r = 0; r < columns.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 14; ++c) cells << plain(columns.at(r, c).asText());
        const bool given = !columns.at(r, 14).isNull() || givenKeys.contains(cells[0] + u'.' + cells[1]);
        facts << QStringLiteral("column ") + cells.join(u'|') + (given ? QStringLiteral("|key given by the database") : QString());
    }
    // An index that holds a constraint goes by the constraint's name (an unnamed
    // constraint's index is named by the engine).
    for (const QString &line : rows(conn, QStringLiteral(
             "select coalesce(c.RDB$CONSTRAINT_NAME, i.RDB$INDEX_NAME), i.RDB$RELATION_NAME, "
             "iif(coalesce(i.RDB$UNIQUE_FLAG, 0) = 1, 'unique', ''), iif(coalesce(i.RDB$INDEX_TYPE, 0) = 1, 'descending', ''), "
             "iif(coalesce(i.RDB$INDEX_INACTIVE, 0) = 1, 'inactive', ''), i.RDB$EXPRESSION_SOURCE, "
             "(select list(trim(s.RDB$FIELD_NAME), ',') from (select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS "
             "where RDB$INDEX_NAME = i.RDB$INDEX_NAME order by RDB$FIELD_POSITION) s) "
             "from RDB$INDICES i left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
             "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0")))
        facts << QStringLiteral("index ") + plain(line);
    // NOT NULL constraints are the columns' nullability, listed with the columns.
    for (const QString &line : rows(conn, QStringLiteral(
             "select c.RDB$CONSTRAINT_NAME, c.RDB$CONSTRAINT_TYPE, c.RDB$RELATION_NAME, c.RDB$DEFERRABLE, c.RDB$INITIALLY_DEFERRED, "
             "(select list(trim(s.RDB$FIELD_NAME), ',') from (select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS "
             "where RDB$INDEX_NAME = c.RDB$INDEX_NAME order by RDB$FIELD_POSITION) s), "
             "(select list(trim(t.RDB$TRIGGER_NAME), ',') from RDB$CHECK_CONSTRAINTS t where t.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME) "
             "from RDB$RELATION_CONSTRAINTS c where c.RDB$CONSTRAINT_TYPE <> 'NOT NULL'")))
        facts << QStringLiteral("constraint ") + plain(line);
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$GENERATOR_NAME, coalesce(RDB$GENERATOR_INCREMENT, 1) from RDB$GENERATORS "
             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        if (!keySequences.contains(line.section(u'|', 0, 0))) facts << QStringLiteral("sequence ") + plain(line);
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
             "coalesce(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        if (!keyTriggers.contains(line.section(u'|', 0, 0))) facts << QStringLiteral("trigger ") + plain(line);
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE, RDB$MODULE_NAME, RDB$ENTRYPOINT from RDB$FUNCTIONS "
             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        facts << QStringLiteral("function ") + plain(line);
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        facts << QStringLiteral("procedure ") + plain(line);
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$EXCEPTION_NAME, RDB$MESSAGE from RDB$EXCEPTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        facts << QStringLiteral("exception ") + line;
    for (const QString &line : rows(conn, QStringLiteral(
             "select RDB$FIELD_NAME, RDB$FIELD_TYPE, coalesce(RDB$FIELD_SUB_TYPE, 0), RDB$FIELD_LENGTH, "
             "coalesce(RDB$FIELD_SCALE, 0), coalesce(RDB$FIELD_PRECISION, 0), coalesce(RDB$CHARACTER_SET_ID, -1), "
             "coalesce(RDB$NULL_FLAG, 0), RDB$DEFAULT_SOURCE, RDB$VALIDATION_SOURCE from RDB$FIELDS "
             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$FIELD_NAME not starting with 'RDB$'")))
        facts << QStringLiteral("domain ") + plain(line);
    facts.sort();
    return facts;
}

// The facts of `a` that `b` lacks.
QStringList missingFrom(const QStringList &a, const QStringList &b) {
    QStringList out;
    for (const QString &f : a)
        if (!b.contains(f)) out << f;
    return out;
}

QList<int> allStepNumbers() {
    QList<int> numbers;
    for (const UpgradeStep &s : SchemaUpgradeSteps()) numbers << s.number;
    return numbers;
}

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
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table DBVERSION"));

    const UpgradeResult r = UpgradeDatabase(db.conn());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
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
    for (const auto &[table, column] : columns) {
        const QString t = QString::fromLatin1(table), col = QString::fromLatin1(column);
        EXPECT_EQ(shape(c, t, col), shape(fresh.conn(), t, col)) << table << "." << column;
    }
    for (const auto &[table, column] : {std::pair{"CARACC", "RUN_ID"}, std::pair{"CARSUPPLY", "RUN_ID"},
                                        std::pair{"CARYONG", "RUN_ID"}, std::pair{"CARFIX", "ID"}, std::pair{"TAXMAIN", "T_KEY"}})
        EXPECT_TRUE(HasUniqueKeyIndex(c, QString::fromLatin1(table), QString::fromLatin1(column))) << table;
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
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into EDUCATION (CONSULNO, NAME, FAMILYNAME) values (7, 'KIM', 'C')"));
    EXPECT_EQ(scalar(c, QStringLiteral("select SEQ_ID from EDUCATION where FAMILYNAME='C'")), QStringLiteral("3"));
    EXPECT_EQ(scalar(c, QStringLiteral("select SEQ_ID from CARMEMO")), QStringLiteral("1"));
    EXPECT_EQ(scalar(c, QStringLiteral("select PASS from USERID where ID='OLD'")), QStringLiteral("se cret"));
    // The collection's row balance, never stored, is 0 as the reports took it; its sales
    // amount stays empty. A new collection gets 0 for both, as in a new database.
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CARACC (RUN_ID, WORKDAY, CARNO, SUKEUM) values ('2009-03-06-00001', '2009-03-06', '똠방건설', 5)"));
    EXPECT_EQ(rows(c, QStringLiteral("select RUN_ID, coalesce(cast(MAEKEUM as varchar(20)), '-'), MISUKEUM from CARACC order by RUN_ID")),
              (QStringList{QStringLiteral("2009-03-05-00001|-|0"), QStringLiteral("2009-03-06-00001|0.00|0")}));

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

// The oldest database the steps know, brought up to date, has the schema of a new
// database, fact by fact (see schemaFacts for the two things compared apart): at
// once, and when the steps of an earlier release (up to 21) brought it part of the
// way before, so that it takes only the later ones.
TEST(SchemaUpgrade, TheOldestDatabaseUpgradedHasTheSchemaOfANewOne) {
    qz::test::TempDb fresh;
    const QStringList made = schemaFacts(fresh.conn());
    // The comparison reads what it should: a few facts of each kind.
    for (const char *fact : {"index CARFEE_BALMONTH_CARNO|CARFEE|||||BALMONTH,CARNO",
                             "constraint PK_CARMILE|PRIMARY KEY|CARMILE|NO|NO|ID|",
                             "sequence BOHEOM_ADDNO|1", "trigger BOHEOM_DELETE_LEDGER|BOHEOM|"})
        EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const QString &f) { return f.startsWith(QString::fromUtf8(fact)); }))
            << fact;
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const QString &f) {
        return f.startsWith(QStringLiteral("column CARMILE|ID|")) && f.endsWith(QStringLiteral("|key given by the database"));
    }));

    for (const int earlier : {0, 21}) {
        SCOPED_TRACE(earlier ? "through an earlier release first" : "at once");
        OlderDb old;
        std::vector<UpgradeStep> first;
        for (const UpgradeStep &s : SchemaUpgradeSteps())
            if (s.number <= earlier) first.push_back(s);
        ASSERT_TRUE(RunUpgradeSteps(old.conn, first).ok);
        const UpgradeResult r = UpgradeDatabase(old.conn);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.ran, allStepNumbers().mid(earlier));
        EXPECT_TRUE(ReadSchemaVersion(old.conn).waiting.isEmpty());
        const QStringList upgraded = schemaFacts(old.conn);
        EXPECT_EQ(missingFrom(made, upgraded).join(u'\n').toStdString(), "") << "what a new database has and the upgraded one lacks";
        EXPECT_EQ(missingFrom(upgraded, made).join(u'\n').toStdString(), "") << "what the upgraded database has and a new one lacks";
    }
}

// The ledgers' keys become their primary keys once nothing stands against it: a
// ledger whose keys repeat, or that holds a row without a key, waits (the second
// says so at every start), and the start after the rows are put right makes it.
TEST(SchemaUpgrade, TheLedgersKeysBecomePrimaryKeysWhenTheirRowsAllow) {
    const struct {
        const char *what;
        QStringList older;     // a ledger as an earlier release left it
        QList<int> waiting;    // the steps that wait for the rows
        QString told;          // the warning of the start; empty: the one of step 12
        QString putRight;
    } cases[] = {
        {"keys repeat",
         {QStringLiteral("alter table CarAcc drop constraint PK_CARACC"),
          QStringLiteral("insert into CarAcc (RUN_ID, CARNO, SUKEUM) values ('2024-03-05-00001', '가', 1)"),
          QStringLiteral("insert into CarAcc (RUN_ID, CARNO, SUKEUM) values ('2024-03-05-00001', '나', 1)")},
         {12, 24}, QString(), QStringLiteral("delete from CarAcc where CarNo = '나'")},
        {"a row without a key",
         {QStringLiteral("alter table CarAcc drop constraint PK_CARACC"), QStringLiteral("alter table CarAcc alter RUN_ID drop not null"),
          QStringLiteral("create unique index CARACC_RUNID on CarAcc (RUN_ID)"),
          QStringLiteral("insert into CarAcc (RUN_ID, CARNO, SUKEUM) values (null, '가', 1)")},
         {24},
         QStringLiteral("CarAcc 테이블에 일련번호(RUN_ID)가 없는 자료가 있어 일련번호를 기본 키로 만들 수 없습니다.\r"
                        "그 자료를 정리하면 다음 시작 때 만듭니다."),
         QStringLiteral("update CarAcc set RUN_ID = '2024-03-05-00001' where RUN_ID is null")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        qz::test::TempDb db;
        Connection &conn = db.conn();
        for (const QString &sql : c.older) conn.executeRaw(qz::db::kStatementKey, sql);
        conn.executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION = 21, WAITING = '%1'")
                            .arg(c.waiting.contains(12) ? QStringLiteral("12") : QString()));
        for (int start = 0; start < 2; ++start) {
            const UpgradeResult r = UpgradeDatabase(conn);
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            ASSERT_EQ(r.notices.size(), 1);
            EXPECT_EQ(r.notices[0].kind, UpgradeNoticeKind::Warning);
            if (!c.told.isEmpty()) {
                EXPECT_EQ(r.notices[0].text, c.told);
            }
            EXPECT_EQ(ReadSchemaVersion(conn).waiting, c.waiting);
            EXPECT_EQ(scalar(conn, QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PK_CARACC'")),
                      QStringLiteral("0"));
        }
        // The other ledger, which had its key, is left as it was.
        EXPECT_EQ(scalar(conn, QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PK_CARSUPPLY'")),
                  QStringLiteral("1"));

        conn.executeRaw(qz::db::kStatementKey, c.putRight);
        const UpgradeResult r = UpgradeDatabase(conn);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.ran, c.waiting);
        EXPECT_TRUE(r.notices.isEmpty());
        EXPECT_TRUE(ReadSchemaVersion(conn).waiting.isEmpty());
        EXPECT_EQ(rows(conn, QStringLiteral("select i.RDB$INDEX_NAME, coalesce(c.RDB$CONSTRAINT_TYPE, '') from RDB$INDICES i "
                                            "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                            "left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                            "where i.RDB$RELATION_NAME = 'CARACC' and s.RDB$FIELD_NAME = 'RUN_ID'")),
                  QStringList{QStringLiteral("PK_CARACC|PRIMARY KEY")});
        EXPECT_THROW(conn.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarAcc (RUN_ID, CARNO, SUKEUM) values ('2024-03-05-00001', '다', 1)")),
                     qz::db::DbError);
    }
}

// A step that fails, at its statement or at the commit, leaves the database as it was
// before that step; the steps before it stay done, and the next start goes on from there.
TEST(SchemaUpgrade, AFailedStepLeavesTheDatabaseAsBeforeItAndTheNextStartGoesOn) {
    struct Case {
        const char *what;
        std::function<void(Connection &)> after;   // run after the real step's work, in its transaction
    };
    const Case cases[] = {
        {"a statement fails", [](Connection &) { throw std::runtime_error("injected"); }},
        // Firebird builds a new index at the commit: two rows of one user make it fail there.
        {"the commit fails",
         [](Connection &conn) { conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE UNIQUE INDEX QZ_FAILS ON CARMILE (USERNO)")); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        qz::test::TempDb db;
        Connection &c = db.conn();
        c.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE DROP SMBIGO"));
        c.executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE DROP PAYVAT"));
        c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarMile (StartDay, UserNo) values ('2024-03-05', 'KIM')"));
        c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarMile (StartDay, UserNo) values ('2024-03-06', 'KIM')"));
        c.executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=1"));
        const UpgradeStep real = programStep(3);

        const UpgradeResult r = RunUpgradeSteps(c, stepsWith(3, [&](Connection &conn) {
            const UpgradeStepOutcome out = real.run(conn);
            k.after(conn);
            return out;
        }));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedStep, 3);
        EXPECT_TRUE(r.message.contains(QStringLiteral("3단계: CarMile테이블의 PAYVAT 필드 생성"))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("이 단계에서 바꾼 것은 모두 되돌렸습니다.")));
        EXPECT_FALSE(r.message.contains(QStringLiteral("injected")));
        EXPECT_EQ(r.ran, QList<int>{2});
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(ReadSchemaVersion(c).version, 2);
        EXPECT_NE(shape(c, QStringLiteral("CARMILE"), QStringLiteral("SMBIGO")), QStringLiteral("-"));
        EXPECT_EQ(shape(c, QStringLiteral("CARMILE"), QStringLiteral("PAYVAT")), QStringLiteral("-"));
        EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME='QZ_FAILS'")), QStringLiteral("0"));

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
        for (const QString &c : missing) db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE DROP ") + c);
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
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("DROP INDEX CARMILE_DAYLIST"));
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=5"));
    const UpgradeResult r = RunUpgradeSteps(c, stepsWith(6, [](Connection &) -> UpgradeStepOutcome {
        throw qz::db::DbError(QStringLiteral("object CARMILE is in use"), -901, 335544453);
    }));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(ReadSchemaVersion(c).version, CurrentSchemaVersion());
    EXPECT_EQ(ReadSchemaVersion(c).waiting, QList<int>{6});

    const UpgradeResult next = UpgradeDatabase(c);
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.ran, QList<int>{6});
    EXPECT_TRUE(ReadSchemaVersion(c).waiting.isEmpty());
    EXPECT_EQ(rows(c, QStringLiteral("select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME='CARMILE_DAYLIST' "
                                     "order by RDB$FIELD_POSITION")),
              (QStringList{QStringLiteral("STARTDAY"), QStringLiteral("ID")}));
    EXPECT_TRUE(UpgradeDatabase(c).ran.isEmpty());
}

// A database in read-only mode cannot be brought up to date: said so, nothing tried.
// One that is up to date is only read.
TEST(SchemaUpgrade, AReadOnlyDatabaseIsUpgradedOnlyWhenNothingIsDue) {
    for (const bool due : {true, false}) {
        SCOPED_TRACE(due ? "steps due" : "current");
        qz::test::TempDb db;
        if (due) db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=20"));
        db.conn().disconnect();
        qz::test::setDatabaseReadOnly(db.params(), true);
        db.conn().connect();
        const UpgradeResult r = UpgradeDatabase(db.conn());
        EXPECT_EQ(r.ok, !due);
        if (due) {
            EXPECT_EQ(r.failedStep, 21);
            EXPECT_TRUE(r.message.startsWith(QStringLiteral("데이터베이스가 읽기 전용 상태여서 이 프로그램에 맞게 고칠 수 없습니다.")));
            EXPECT_TRUE(r.message.contains(QStringLiteral("21단계: 보험 계약번호 순번(BOHEOM_ADDNO) 만들기")));
        }
        EXPECT_EQ(ReadSchemaVersion(db.conn()).version, due ? 20 : CurrentSchemaVersion());
        db.conn().disconnect();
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
        pcA.executeRaw(qz::db::kStatementKey, QStringLiteral("DROP SEQUENCE BOHEOM_ADDNO"));
        pcA.executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=20"));
        Connection pcB;
        pcB.setParams(db.params());
        pcB.connect();

        // PC B in the middle of step 21: the row locked, its sequence made, the version moved.
        auto txB = std::make_unique<qz::db::Transaction>(pcB);
        EXPECT_EQ(scalar(pcB, QStringLiteral("select VERSION from DBVERSION where ID=1 with lock")), QStringLiteral("20"));
        pcB.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE SEQUENCE BOHEOM_ADDNO"));
        pcB.executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=21 where ID=1"));

        int waits = 0, ranOnA = 0;
        const UpgradeStep real = programStep(21);
        UpgradeOptions options;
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
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(ranOnA, firstCommits ? 0 : 1);
        QList<int> ran = firstCommits ? QList<int>() : QList<int>{21};
        for (int n = 22; n <= CurrentSchemaVersion(); ++n) ran << n;   // the later steps, on A (nothing to do there)
        EXPECT_EQ(r.ran, ran);
        EXPECT_EQ(ReadSchemaVersion(pcA).version, CurrentSchemaVersion());
        EXPECT_EQ(scalar(pcA, QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME='BOHEOM_ADDNO'")),
                  QStringLiteral("1"));
        txB.reset();
        pcB.disconnect();
    }
}

// A PC that waits longer than it will gives up: the start-up stops with a message,
// and nothing of the step is done.
TEST(SchemaUpgrade, APcThatGivesUpWaitingSaysSoAndLeavesTheStep) {
    qz::test::TempDb db;
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=20"));
    Connection pcB;
    pcB.setParams(db.params());
    pcB.connect();
    qz::db::Transaction txB(pcB);
    scalar(pcB, QStringLiteral("select VERSION from DBVERSION where ID=1 with lock"));
    UpgradeOptions options;
    options.whileLocked = [](int attempt) { return attempt < 2; };
    const UpgradeResult r = UpgradeDatabase(db.conn(), options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, 21);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("다른 PC가 데이터베이스를 이 프로그램에 맞게 고치고 있어서 기다렸으나 끝나지 않았습니다.")));
    EXPECT_FALSE(db.conn().inTransaction());
    txB.rollback();
    EXPECT_EQ(ReadSchemaVersion(db.conn()).version, 20);
}

// Two PCs start at the same moment on an older database behind the office server:
// every step runs once, on one of them, and both go on.
TEST(SchemaUpgrade, TwoPcsStartingTogetherOnAServerRunEachStepOnce) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qz-upgrade-XXXXXX"));
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    const qz::db::ConnectionParams p = qz::test::serverParams(dir.filePath(QStringLiteral("tarvo.fdb")), password);
    Connection setup;
    qz::test::makeOlderDatabase(setup, p);

    constexpr int kSteps = 64;
    ASSERT_LT(CurrentSchemaVersion(), kSteps);
    std::array<std::atomic<int>, kSteps> runs{};
    std::vector<UpgradeStep> steps = SchemaUpgradeSteps();
    for (UpgradeStep &s : steps) {
        const auto real = s.run;
        const int n = s.number;
        s.run = [&runs, real, n](Connection &conn) {
            ++runs[size_t(n)];
            // Long enough for the other PC to meet the locked row.
            QThread::msleep(20);
            return real(conn);
        };
    }
    UpgradeOptions options;
    options.whileLocked = [](int attempt) {
        QThread::msleep(5);
        return attempt < 2000;
    };
    UpgradeResult results[2];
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
    for (const UpgradeStep &s : steps) EXPECT_EQ(runs[size_t(s.number)].load(), 1) << "step " << s.number;
    QList<int> together = results[0].ran + results[1].ran;
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, allStepNumbers());
    EXPECT_EQ(ReadSchemaVersion(setup).version, CurrentSchemaVersion());
    EXPECT_TRUE(HasUniqueKeyIndex(setup, QStringLiteral("CARACC"), QStringLiteral("RUN_ID")));
    setup.disconnect();
}

} // namespace
