/*
 * Exercises the fleet alarm data functions directly against the fixture's database. These cover
 * the catalogue of entries in Alarm, the per-vehicle rules in CarAlarm, releasing a due rule, the
 * vehicle list read for the rules window, and the dates read for one vehicle. Rows are set up with
 * raw exec inserts and read back through column as pipe-joined rows, so each expectation compares
 * whole rows. Writes that take a RowVersion run inside committed, which yields the call's boolean
 * outcome; a default RowVersion{} is passed where no version was loaded, and such calls still
 * succeed while the row exists.
 */
#include "FleetFixture.h"

#include "data/fleet/AlarmCatalogue.h"
#include "data/fleet/AlarmRules.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

namespace {

const QString kCar = QStringLiteral("경기12가3456");
const QString kCar2 = QStringLiteral("서울34나5678");

// Every test starts with two vehicles of different kinds and no alarm entries.
class AlarmRecordsTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        makeCar(kCar, QStringLiteral("크레인"));
        makeCar(kCar2, QStringLiteral("덤프"));
    }
    // Writes a date-way ('일자') rule whose RunValue is stored exactly as given and whose AlarmFree
    // is the released flag, 0 by default.
    void makeRule(const QString &car, const QString &name, const QString &runValue, int released = 0) {
        exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, RunValue, AlarmFree) "
                            "values (:P1, :P2, '일자', :P3, :P4)"),
             {car, name, runValue, QString::number(released)});
    }
    // coalesce turns a null GuBun into '-'. An empty trailing field in the expectations therefore
    // means an empty GuBun, not a null one.
    QStringList catalogue() {
        return column(
            QStringLiteral("select AlarmName, SRunKm, SMile, SDay, SDate, coalesce(GuBun, '-') from Alarm order by AlarmName"));
    }
    QStringList rules() {
        return column(QStringLiteral("select CarNo, AlarmName, RunValue, AlarmFree from CarAlarm order by CarNo, AlarmName"));
    }
};

TEST_F(AlarmRecordsTest, CatalogueEntriesAreWrittenRenamedWithTheirRulesAndDeletedWhenUnused) {
    AddAlarmEntry(conn(), {QStringLiteral(" 엔진오일 "), 5000, 0, 0, QString(), QString()});
    AddAlarmEntry(conn(), {QStringLiteral("보험만기"), 0, 0, 0, QStringLiteral("2026-05-01"), QStringLiteral("만기일")});
    EXPECT_EQ(catalogue(), (QStringList{QStringLiteral("보험만기|0|0|0|2026-05-01|만기일"),
                                       QStringLiteral("엔진오일|5000|0|0|-  -|")}))
        << "the name trimmed; no date is the blank mask";
    // The name is already there once trimmed, so the add throws instead of writing a second entry.
    EXPECT_THROW(AddAlarmEntry(conn(), {QStringLiteral("엔진오일"), 1, 0, 0, QString(), QString()}), qz::db::DbError)
        << "a name the catalogue has";

    makeRule(kCar, QStringLiteral("엔진오일"), QStringLiteral("0015000"));
    makeRule(kCar2, QStringLiteral("엔진오일"), QStringLiteral("0020000"));
    // An entry is in use exactly when some CarAlarm row names it; the unused entry has no rule.
    EXPECT_TRUE(IsAlarmEntryInUse(conn(), QStringLiteral("엔진오일")));
    EXPECT_FALSE(IsAlarmEntryInUse(conn(), QStringLiteral("보험만기")));
    // The rename also changes the standard distance to 6000, and both vehicles' rules must follow
    // the new name.
    EXPECT_TRUE(committed([&] {
        return ChangeAlarmEntry(conn(), QStringLiteral("엔진오일"), qz::db::RowVersion{},
                                {QStringLiteral("엔진오일 교환"), 6000, 0, 0, QString(), QString()});
    }));
    EXPECT_EQ(rules(), (QStringList{QStringLiteral("경기12가3456|엔진오일 교환|0015000|0"),
                                   QStringLiteral("서울34나5678|엔진오일 교환|0020000|0")}))
        << "the rules take the new name";
    // The old name no longer exists after the rename, so a change aimed at it reports false rather
    // than throwing.
    EXPECT_FALSE(committed([&] {
        return ChangeAlarmEntry(conn(), QStringLiteral("엔진오일"), qz::db::RowVersion{},
                                {QStringLiteral("미션오일"), 1, 0, 0, QString(), QString()});
    })) << "deleted or renamed on another PC";
    EXPECT_EQ(app.count(QStringLiteral("Alarm"), QStringLiteral("AlarmName='미션오일'")), 0);

    const auto deleteEntry = [&](const QString &name) {
        return committed([&] { return DeleteAlarmEntry(conn(), name, qz::db::RowVersion{}); });
    };
    // Deleting an entry that rules still reference throws; deleting an unused one returns true
    // once, then false.
    EXPECT_THROW(deleteEntry(QStringLiteral("엔진오일 교환")), qz::db::DbError) << "its rules keep it";
    EXPECT_TRUE(deleteEntry(QStringLiteral("보험만기")));
    EXPECT_FALSE(deleteEntry(QStringLiteral("보험만기"))) << "gone already";
    // Only the renamed entry is left, carrying the values of the rename.
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("엔진오일 교환|6000|0|0|-  -|")});
}

TEST_F(AlarmRecordsTest, ARenameWhoseRulesCannotFollowLeavesTheOldName) {
    AddAlarmEntry(conn(), {QStringLiteral("엔진오일"), 5000, 0, 0, QString(), QString()});
    makeRule(kCar, QStringLiteral("엔진오일"), QStringLiteral("0015000"));
    // The trigger makes every update of CarAlarm fail, so the rules cannot take the new name.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_TEST_RULES 'rules held'"));
    conn().executeRaw(qz::db::kStatementKey, 
        QStringLiteral("create trigger QZ_TEST_RULES for CarAlarm before update as begin exception QZ_TEST_RULES; end"));
    {
        // The Transaction leaves scope without a commit. Nothing the failed call wrote stays, so
        // both tables keep the old name afterwards.
        qz::db::Transaction t(conn());
        EXPECT_THROW(ChangeAlarmEntry(conn(), QStringLiteral("엔진오일"), qz::db::RowVersion{},
                                      {QStringLiteral("엔진오일 교환"), 1, 0, 0, QString(), QString()}),
                     qz::db::DbError);
    }
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("엔진오일|5000|0|0|-  -|")});
    EXPECT_EQ(rules(), QStringList{QStringLiteral("경기12가3456|엔진오일|0015000|0")});
}

// MarkDueAlarmReleased returns true only when the rule of that vehicle and name exists, is not yet
// released, and still has the listed RunValue.
TEST_F(AlarmRecordsTest, ARuleIsReleasedOnlyAsItWasListedAndDeletedByVehicleAndName) {
    AddAlarmEntry(conn(), {QStringLiteral("검사"), 0, 0, 0, QString(), QString()});
    AddAlarmEntry(conn(), {QStringLiteral("보험"), 0, 0, 0, QString(), QString()});
    makeRule(kCar, QStringLiteral("검사"), QStringLiteral("2026-03-01"));
    makeRule(kCar, QStringLiteral("보험"), QStringLiteral("2026-03-01"), 1);
    makeRule(kCar2, QStringLiteral("검사"), QStringLiteral("2026-04-01"));
    const struct {
        const char *what;
        QString car, name, listed;
        bool released;
    } cases[] = {
        {"a rule changed on another PC since it was listed", kCar2, QStringLiteral("검사"), QStringLiteral("2026-03-01"), false},
        {"a rule released already", kCar, QStringLiteral("보험"), QStringLiteral("2026-03-01"), false},
        {"a rule as listed", kCar, QStringLiteral("검사"), QStringLiteral("2026-03-01"), true},
        {"a rule deleted meanwhile", kCar, QStringLiteral("없는알람"), QStringLiteral("2026-03-01"), false},
    };
    // Only the third case matches, so only the first vehicle's unreleased rule gets AlarmFree 1;
    // the rule that was already released stays 1.
    for (const auto &c : cases) EXPECT_EQ(MarkDueAlarmReleased(conn(), c.car, c.name, c.listed), c.released) << c.what;
    EXPECT_EQ(rules(), (QStringList{QStringLiteral("경기12가3456|검사|2026-03-01|1"), QStringLiteral("경기12가3456|보험|2026-03-01|1"),
                                   QStringLiteral("서울34나5678|검사|2026-04-01|0")}));

    // The delete is keyed by vehicle and name together, so the same name on the second vehicle
    // survives.
    const auto deleteRule = [&] {
        return committed([&] { return DeleteAlarmRule(conn(), kCar, QStringLiteral("검사"), qz::db::RowVersion{}); });
    };
    EXPECT_TRUE(deleteRule());
    EXPECT_FALSE(deleteRule()) << "gone already";
    EXPECT_EQ(rules(), (QStringList{QStringLiteral("경기12가3456|보험|2026-03-01|1"), QStringLiteral("서울34나5678|검사|2026-04-01|0")}))
        << "the same name of another vehicle stays";
}

// A rule is claimed by its vehicle and name together: a change of the same name's
// rule of another vehicle, or of another name of the vehicle, is not a change of it.
TEST_F(AlarmRecordsTest, ARuleLoadedForEditingIsWrittenOnlyAsItWasLoaded) {
    AddAlarmEntry(conn(), {QStringLiteral("검사"), 0, 0, 0, QString(), QString()});
    AddAlarmEntry(conn(), {QStringLiteral("검사2"), 0, 0, 0, QString(), QString()});
    makeRule(kCar, QStringLiteral("검사"), QStringLiteral("2026-03-01"));
    makeRule(kCar2, QStringLiteral("검사"), QStringLiteral("2026-04-01"));
    makeRule(kCar, QStringLiteral("검사2"), QStringLiteral("2026-05-01"));
    // Reads the RowVersion of the first vehicle's rule with the first name, the rule under edit.
    const auto loaded = [&] {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select %1 from CarAlarm where CarNo=:P1 and AlarmName='검사'")
                                    .arg(qz::db::RowVersionSelect()));
        q.bind(QStringLiteral("P1"), kCar);
        q.open();
        return qz::db::RowVersionOfCurrent(q);
    };
    const qz::db::RowVersion version = loaded();
    ASSERT_TRUE(version.isKnown());
    // These two updates touch the same name on another vehicle and another name on the same
    // vehicle. The version taken above must still match.
    exec(QStringLiteral("update CarAlarm set RunValue='2026-06-01' where CarNo=:P1 and AlarmName='검사'"), {kCar2});
    exec(QStringLiteral("update CarAlarm set RunValue='2026-06-01' where CarNo=:P1 and AlarmName='검사2'"), {kCar});
    // A date-way rule with no days before; the dereference relies on MakeAlarmRule accepting it.
    const AlarmRuleRow row = *MakeAlarmRule({AlarmWay::Date, false, 0, QString(), 0, QStringLiteral("2026-07-01")});
    committed([&] {
        SetAlarmRule(conn(), kCar, QStringLiteral("검사"), version, row, QStringLiteral("KIM"));
        return true;
    });
    EXPECT_EQ(scalarOf("select RunValue from CarAlarm where CarNo='경기12가3456' and AlarmName='검사'"),
              QStringLiteral("2026-07-01"));

    // Changed on another PC since: refused, and so is a delete of it as listed before.
    exec(QStringLiteral("update CarAlarm set AlarmFree=1 where CarNo=:P1 and AlarmName='검사'"), {kCar});
    // The version is taken while AlarmFree is 1, then the flag is set back to 0. The row's values
    // match an earlier state, but it has changed since this version was read.
    const qz::db::RowVersion before = loaded();
    exec(QStringLiteral("update CarAlarm set AlarmFree=0 where CarNo=:P1 and AlarmName='검사'"), {kCar});
    // Both the write (remove false) and the delete (remove true) must throw a row-changed DbError;
    // reaching ADD_FAILURE means the call went through.
    for (const bool remove : {false, true}) {
        try {
            committed([&] {
                if (remove) return DeleteAlarmRule(conn(), kCar, QStringLiteral("검사"), before);
                SetAlarmRule(conn(), kCar, QStringLiteral("검사"), before, row, QStringLiteral("KIM"));
                return true;
            });
            ADD_FAILURE() << "written over another PC's change";
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged()) << e.message().toStdString();
        }
    }
    // Nothing was deleted or rewritten: all three rules remain and the flag is still 0.
    EXPECT_EQ(app.count(QStringLiteral("CarAlarm")), 3);
    EXPECT_EQ(scalarOf("select AlarmFree from CarAlarm where CarNo='경기12가3456' and AlarmName='검사'"), QStringLiteral("0"));
}

TEST_F(AlarmRecordsTest, TheRulesWindowOffersTheVehiclesInUseAndTheOwnersOwn) {
    // kCar and kCar2: no mark, KIM's.
    makeCar(QStringLiteral("강원56다7890"), QStringLiteral("굴삭기"), QStringLiteral("사용"), QStringLiteral("LEE"));
    // A blank mark counts as in use, while '미사용' marks a vehicle out of use.
    makeCar(QStringLiteral("부산78라1234"), QStringLiteral("지게차"), QStringLiteral(" "));
    makeCar(QStringLiteral("인천90마5678"), QStringLiteral("펌프카"), QStringLiteral("미사용"));
    // Short names for the five vehicles in the order the list returns them, which is by vehicle
    // number.
    const QString gw = QStringLiteral("강원56다7890"), gg = kCar, bs = QStringLiteral("부산78라1234"), su = kCar2,
                  ic = QStringLiteral("인천90마5678");
    const struct {
        bool inUseOnly;
        QString owner;
        QStringList cars;
    } cases[] = {
        {false, QString(), {gw, gg, bs, su, ic}},
        {true, QString(), {gw, gg, bs, su}},
        {true, QStringLiteral("LEE"), {gw}},
        {true, QStringLiteral("KIM"), {gg, bs, su}},
        {false, QStringLiteral("KIM"), {gg, bs, su, ic}},
        {true, QString(), {gw, gg, bs, su}},
    };
    // One query for every read, as the window keeps it.
    qz::db::Query q(conn());
    for (const auto &c : cases) {
        ReadAlarmVehicleList(q, c.inUseOnly, c.owner);
        QStringList cars;
        // Each vehicle number is trimmed before it is compared.
        for (int r = 0; r < q.rowCount(); ++r) cars << q.at(r, 0).asText().trimmed();
        EXPECT_EQ(cars, c.cars) << "in use only " << c.inUseOnly << ", owner " << c.owner.toStdString();
    }
}

TEST_F(AlarmRecordsTest, AVehiclesDatesAreThoseOfItsLatestContractAndInspection) {
    // Inserts an insurance contract for the first vehicle with the given key, contract day, expiry
    // and next instalment date.
    const auto contract = [&](int addNo, const char *day, const char *expiry, const char *instalment) {
        exec(QStringLiteral("insert into BoHeom (AddNo, CarNo, GyeYakDate, GiGanDate2, BunNabDate) values (%1, :P1, :P2, :P3, :P4)")
                 .arg(addNo),
             {kCar, QString::fromUtf8(day), QString::fromUtf8(expiry), QString::fromUtf8(instalment)});
    };
    const auto dates = [&](const QString &car) {
        const AlarmVehicleDates d = ReadAlarmVehicleDates(conn(), car);
        return d.insuranceExpiry + u'|' + d.nextInstalment + u'|' + d.inspectionExpiry;
    };
    // With no rows, all three fields are empty strings.
    EXPECT_EQ(dates(kCar), QStringLiteral("||")) << "no contract, no inspection";
    // The later contract has the smaller key; its instalment was never typed.
    contract(2, "2025-03-01", "2026-03-01", "2025-09-01");
    contract(1, "2026-03-01", "2027-03-01", "-  -");
    // The inspection with SeqNo 1 ends later than the one with SeqNo 2, and its end date is the
    // one expected.
    exec(QStringLiteral("insert into CarCheck (SeqNo, CarNo, StartDay, EndDay) values (1, :P1, '2026-01-01', '2026-06-30')"), {kCar});
    exec(QStringLiteral("insert into CarCheck (SeqNo, CarNo, StartDay, EndDay) values (2, :P1, '2025-01-01', '2025-12-31')"), {kCar});
    // The expiry comes from the contract made later even though its key is smaller. Its '-  -'
    // instalment reads as empty.
    EXPECT_EQ(dates(kCar), QStringLiteral("2027-03-01||2026-06-30"));
    // A trailing space in the stored instalment does not reach the result.
    exec(QStringLiteral("update BoHeom set BunNabDate='2026-09-01 ' where AddNo=1"));
    EXPECT_EQ(dates(kCar), QStringLiteral("2027-03-01|2026-09-01|2026-06-30"));
    EXPECT_EQ(dates(kCar2), QStringLiteral("||")) << "another vehicle's";
}

} // namespace
