// The functions, the view and the triggers of the schema, as the program's SQL uses them.

#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

using namespace qz::db;
using qz::test::TempDb;

namespace {

// One statement of a trigger's story, and whether the database refuses it.
struct Step {
    const char *what;
    const char16_t *sql;
    bool refused;
};

class SchemaObjects : public ::testing::Test {
protected:
    void exec(const QString &sql) { db.conn().executeRaw(qz::db::kStatementKey, sql); }

    // Runs the statements in order; each refused one must be refused with the text.
    void expectSteps(std::initializer_list<Step> steps, const QString &refusalText) {
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            std::optional<QString> refused;
            try {
                db.conn().executeRaw(qz::db::kStatementKey, QString::fromUtf16(s.sql));
            } catch (const DbError &e) {
                refused = e.message();
            }
            EXPECT_EQ(refused.has_value(), s.refused) << (refused ? refused->toStdString() : "");
            if (refused) {
                EXPECT_TRUE(refused->contains(refusalText)) << refused->toStdString();
            }
        }
    }

    TempDb db;
};

// A value of the case tables: NULL or a text (bound as it is).
using Text = std::optional<QString>;
using Int = std::optional<qint64>;

void bindText(Query &q, const QString &name, const Text &v) {
    if (v) q.bind(name, *v);
    else q.bindNull(name);
}

void bindInt(Query &q, const QString &name, const Int &v) {
    if (v) q.bindInt(name, *v);
    else q.bindNull(name);
}

} // namespace

TEST_F(SchemaObjects, StrlenCountsBytes) {
    const struct {
        Text s;
        Int bytes;   // nullopt: NULL
    } cases[] = {
        {QStringLiteral("abc"), 3},
        {QStringLiteral("가나"), 4},   // a syllable takes two bytes under character set NONE
        {QStringLiteral("a 가 "), 5},   // blanks count, trailing ones too
        {QStringLiteral("2024-05-02"), 10},
        {QStringLiteral("0012000"), 7},
        {QString(), 0},
        {std::nullopt, std::nullopt},
    };
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select STRLEN(:s) as n from rdb$database"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s ? c.s->toStdString() : "NULL");
        bindText(q, QStringLiteral("s"), c.s);
        q.open();
        ASSERT_EQ(q.rowCount(), 1);
        EXPECT_EQ(q.field(0).isNull(), !c.bytes);
        if (c.bytes) {
            EXPECT_EQ(q.field(0).asInt(), *c.bytes);
        }
    }
}

TEST_F(SchemaObjects, SubstrTakesFromPositionThroughPosition) {
    const struct {
        Text s;
        Int from, through;
        std::optional<QByteArray> bytes;   // nullopt: NULL
    } cases[] = {
        {QStringLiteral("ABCDEF"), 1, 1, QByteArray("A")},
        {QStringLiteral("ABCDEF"), 3, 3, QByteArray("C")},     // (k, k) is the k-th character
        {QStringLiteral("ABCDEF"), 2, 4, QByteArray("BCD")},   // through, not a length
        {QStringLiteral("ABCDEF"), 6, 6, QByteArray("F")},
        {QStringLiteral("ABCDEF"), 5, 10, QByteArray("EF")},   // through past the end: to the end
        {QStringLiteral("ABCDEF"), 7, 7, QByteArray("")},      // from past the end
        {QStringLiteral("ABCDEF"), 4, 3, QByteArray("")},      // through before from
        {QStringLiteral("ABCDEF"), 0, 2, QByteArray("AB")},    // from before the start counts from 1
        {QString(), 1, 1, QByteArray("")},
        {std::nullopt, 1, 1, std::nullopt},
        {QStringLiteral("ABC"), std::nullopt, 1, std::nullopt},
        {QStringLiteral("ABC"), 1, std::nullopt, std::nullopt},
        // Positions are bytes: a Korean syllable is two of them.
        {QStringLiteral("가나다"), 3, 4, Cp949::encode(QStringLiteral("나"))},
        {QStringLiteral("가나다"), 1, 1, QByteArray("\xb0")},
        {QStringLiteral("P가12"), 4, 4, QByteArray("1")},
    };
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select SUBSTR(:s, :m, :n) as r from rdb$database"));
    for (const auto &c : cases) {
        SCOPED_TRACE((c.s ? c.s->toStdString() : "NULL") + " " + (c.from ? std::to_string(*c.from) : "NULL") + " "
                     + (c.through ? std::to_string(*c.through) : "NULL"));
        bindText(q, QStringLiteral("s"), c.s);
        bindInt(q, QStringLiteral("m"), c.from);
        bindInt(q, QStringLiteral("n"), c.through);
        q.open();
        ASSERT_EQ(q.rowCount(), 1);
        EXPECT_EQ(q.field(0).isNull(), !c.bytes);
        if (c.bytes) {
            EXPECT_EQ(q.field(0).asBytes(), *c.bytes);
        }
    }

    // As the parts register numbers its parts: digit tests at fixed positions.
    exec(QStringLiteral("create table qz_codes (scode varchar(20))"));
    for (const char *code : {"P001", "P0A1", "P12", "Q9999", "P099"})
        exec(QStringLiteral("insert into qz_codes values ('%1')").arg(QLatin1String(code)));
    Query digits(db.conn(), qz::db::kStatementKey, QStringLiteral("select max(scode) from qz_codes where scode between 'P000' and 'P999' "
                                           "and SubStr(scode, 2, 2) between '0' and '9' "
                                           "and SubStr(scode, 3, 3) between '0' and '9' "
                                           "and SubStr(scode, 4, 4) between '0' and '9' and strlen(scode)=4"));
    digits.open();
    EXPECT_EQ(digits.field(0).asText(), QStringLiteral("P099"));
}

TEST_F(SchemaObjects, MaxMileIsTheHighestMileageOfRepairsAndFillingsAsSevenDigits) {
    const struct {
        const char *table;
        const char16_t *carNo;   // null: a row without a vehicle
        qint64 mile;
    } rows[] = {
        {"CARFIX", u"11가1111", 12000}, {"CAROIL", u"11가1111", 15000}, {"CARFIX", u"11가1111", 14999},
        {"CARFIX", u"22나2222", 999},
        {"CAROIL", u"33다3333", 12345678}, {"CAROIL", u"33다3333", 5},
        {"CARFIX", u"44라4444", 0},
        {"CARFIX", nullptr, 99999},
    };
    for (const auto &r : rows) {
        const QString table = QString::fromLatin1(r.table);
        const QString column = table == QLatin1String("CARFIX") ? QStringLiteral("MILE") : QStringLiteral("CARMILE");
        Query ins(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into %1 (CARNO, %2) values (:c, :m)").arg(table, column));
        bindText(ins, QStringLiteral("c"), r.carNo ? Text(QString::fromUtf16(r.carNo)) : std::nullopt);
        ins.bindInt(QStringLiteral("m"), r.mile).exec();
    }
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select CarNo, NowMile from MaxMile order by CarNo"));
    q.open();
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.field(QStringLiteral("CARNO")).asText() + QLatin1Char('=') + q.field(QStringLiteral("NOWMILE")).asText();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("11가1111=0015000"), QStringLiteral("22나2222=0000999"),
                                 QStringLiteral("33다3333=12345678"), QStringLiteral("44라4444=0000000")}));

    // The start-up alarms compare a zero-padded due mileage with it as text.
    exec(QStringLiteral("insert into ALARM (ALARMNAME) values ('엔진오일')"));
    const struct {
        const char16_t *carNo;
        const char *runValue;
    } alarms[] = {
        {u"11가1111", "0014000"},   // due: 14000 <= 15000
        {u"11가1111x", "0000001"},  // no mileage known for this vehicle
        {u"22나2222", "0001000"},   // not due: 1000 > 999
        {u"33다3333", "2024-01-01"},   // a date rule: left to the date query
    };
    for (const auto &a : alarms) {
        Query ins(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into CARALARM (CARNO, ALARMNAME, RUNVALUE) values (:c, '엔진오일', :r)"));
        ins.bind(QStringLiteral("c"), QString::fromUtf16(a.carNo)).bind(QStringLiteral("r"), QString::fromLatin1(a.runValue)).exec();
    }
    Query due(db.conn(), qz::db::kStatementKey, QStringLiteral("select A.CarNo from CarAlarm A, MaxMile B where A.CarNo=B.CarNo "
                                        "and A.RunValue<=B.NowMile and strlen(A.RunValue)<10 and AlarmFree=0"));
    due.open();
    ASSERT_EQ(due.rowCount(), 1);
    EXPECT_EQ(due.field(0).asText(), QStringLiteral("11가1111"));
}

TEST_F(SchemaObjects, InsuranceContractMustNameARegisteredVehicle) {
    exec(QStringLiteral("insert into CAR (CARNO) values ('11가1111')"));
    exec(QStringLiteral("insert into CAR (CARNO) values ('22나2222')"));
    expectSteps(
        {
            {"insert, unregistered", u"insert into BOHEOM (ADDNO, CARNO) values (1, '99하9999')", true},
            {"insert, registered", u"insert into BOHEOM (ADDNO, CARNO) values (1, '11가1111')", false},
            {"change to unregistered", u"update BOHEOM set CARNO='99하9999' where ADDNO=1", true},
            {"change to registered", u"update BOHEOM set CARNO='22나2222' where ADDNO=1", false},
            // The register renumbers the vehicle; the contract keeps the old number and stays saveable.
            {"vehicle renumbered", u"update CAR set CARNO='33다3333' where CARNO='22나2222'", false},
            {"other column of that contract", u"update BOHEOM set INSUCOMPANY='한빛화재' where ADDNO=1", false},
            {"same number set again", u"update BOHEOM set CARNO='22나2222' where ADDNO=1", false},
        },
        QStringLiteral("Vehicle number is not registered"));
    EXPECT_EQ(db.scalar(QStringLiteral("select CARNO from BOHEOM where ADDNO=1")), QStringLiteral("22나2222"));
    EXPECT_EQ(db.scalar(QStringLiteral("select INSUCOMPANY from BOHEOM where ADDNO=1")), QStringLiteral("한빛화재"));

    // Its premium ledger goes with it, so a later contract with the same number starts empty.
    exec(QStringLiteral("insert into NABBUKEUM (ADDNO, GUBUN, YOUNGSUDATE, CHANGEMONEY, NABBUMONEY, REMAINMONEY) "
                        "values (1, '납부', '2024-05-02', 0, 100000, 0)"));
    exec(QStringLiteral("delete from BOHEOM where ADDNO=1"));
    EXPECT_EQ(db.count(QStringLiteral("NABBUKEUM")), 0);
}

TEST_F(SchemaObjects, AlarmRuleMustNameAnAlarmOfTheCatalogue) {
    exec(QStringLiteral("insert into ALARM (ALARMNAME) values ('엔진오일')"));
    exec(QStringLiteral("insert into ALARM (ALARMNAME) values ('타이어')"));
    expectSteps(
        {
            {"insert, unknown name", u"insert into CARALARM (CARNO, ALARMNAME) values ('11가1111', '없는알람')", true},
            {"insert, known name", u"insert into CARALARM (CARNO, ALARMNAME) values ('11가1111', '엔진오일')", false},
            {"rename to unknown", u"update CARALARM set ALARMNAME='없는알람' where CARNO='11가1111'", true},
            {"rename to known", u"update CARALARM set ALARMNAME='타이어' where CARNO='11가1111'", false},
            // The catalogue entry is renamed; the rule keeps its name and stays saveable.
            {"catalogue renamed", u"update ALARM set ALARMNAME='타이어 교체' where ALARMNAME='타이어'", false},
            {"other column of that rule", u"update CARALARM set RUNVALUE='0050000', ALARMFREE=1 where CARNO='11가1111'", false},
        },
        QStringLiteral("Alarm name is not in the alarm catalogue"));
    EXPECT_EQ(db.scalar(QStringLiteral("select ALARMNAME || '/' || RUNVALUE from CARALARM")), QStringLiteral("타이어/0050000"));
}
