/*
 * Drives the alarm windows as a user would: the catalogue window TFmAlArmAdd, the per-vehicle
 * rules window TFmCarAlarm, and the start-up run that shows TFmAlarmShow. It also tests the rule
 * computation MakeAlarmRule without a window. The fixture logs a user in and makes three vehicles,
 * one marked out of use. Windows open through openCatalogue and openRules, which keep them in
 * QPointers for TearDown to delete. Message boxes go through MessageBox::Script: shown() lists the
 * texts shown so far, queueYes and queueNo answer the next question, and clear starts the list
 * over. Results are checked by reading the tables with column, scalarOf and app.count.
 */
#include "FleetFixture.h"

#include "data/fleet/AlarmRules.h"
#include "fleet/FmAlArmAdd.h"
#include "fleet/FmCarAlarm.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "shell/FmAlarmShow.h"
#include "shell/StartupAlarms.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"

#include <QCheckBox>
#include <QTableWidget>
#include <QLineEdit>

using qz::ui::MessageBox;
using namespace Qt::StringLiterals;

namespace {

const QString kAlarmWindowsCar = QStringLiteral("경기12가3456");
const QString kAlarmWindowsCar2 = QStringLiteral("서울34나5678");
// The vehicle marked '미사용': the rules list hides it, yet the all-vehicles save still writes a rule
// for it.
const QString kIdle = QStringLiteral("인천56다7890");

class AlarmTest : public qz::test::FleetFixture {
protected:
    // The login comes first because the user's grade decides which buttons the windows enable; the
    // second vehicle belongs to another owner.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kAlarmWindowsCar, QStringLiteral("크레인"));
        makeCar(kAlarmWindowsCar2, QStringLiteral("덤프"), QStringLiteral("사용"), QStringLiteral("LEE"));
        makeCar(kIdle, QStringLiteral("굴삭기"), QStringLiteral("미사용"));
    }
    // A QPointer becomes null once a test deletes its window itself, so these deletes then do
    // nothing.
    void TearDown() override {
        delete catalogue.data();
        delete rules.data();
        FleetFixture::TearDown();
    }
    // An entry with the blank date mask and an optional GuBun; runKm is its standard distance,
    // which the rules window fills in when the entry is picked.
    void makeAlarm(const QString &name, const QString &gubun = QString(), int runKm = 0) {
        exec(QStringLiteral("insert into Alarm (AlarmName, SRunKm, SMile, SDay, SDate, GuBun) values (:P1, :P2, 0, 0, '-  -', :P3)"),
             {name, QString::number(runKm), gubun});
    }
    // A repair record carrying a mileage reading; the rules window and the due check take the
    // vehicle's mileage from these, so adding a higher reading moves it forward.
    void makeMileage(const QString &car, int mile) {
        exec(QStringLiteral("insert into CarFix (WorkDay, CarNo, Mile, FixMoney) values ('2026-01-01', :P1, :P2, 0)"),
             {car, QString::number(mile)});
    }
    TFmAlArmAdd *openCatalogue() {
        catalogue = new TFmAlArmAdd;
        catalogue->show();
        return catalogue;
    }
    TFmCarAlarm *openRules() {
        rules = new TFmCarAlarm;
        rules->resize(1300, 800);
        rules->show();
        return rules;
    }
    // Selecting the row by key and pressing Return loads that entry into the edit fields, as a
    // double-click would.
    void loadEntry(qz::ui::DataGrid *grid, const QString &key) {
        ASSERT_TRUE(grid->locateKey(key)) << key.toStdString();
        QTest::keyClick(grid->view(), Qt::Key_Return);
    }
    QStringList shown() { return MessageBox::Script::shownTexts(); }

    // Lives for the whole test, so every message box shown during it is scripted and recorded.
    MessageBox::Script script;
    QPointer<TFmAlArmAdd> catalogue;
    QPointer<TFmCarAlarm> rules;
};

TEST_F(AlarmTest, TheCatalogueStoresLinkedEntriesWithoutNumbersAndEmptyDatesAsTheMask) {
    TFmAlArmAdd *w = openCatalogue();
    type(w->EdAlarmName, QStringLiteral("엔진오일"));
    type(w->CeSRunKm, QStringLiteral("5000"));
    click(w->btnASave);
    type(w->EdAlarmName, QStringLiteral("보험만기"));
    type(w->CeSMile, QStringLiteral("777"));
    // Item 1 of RgAuto makes the entry a linked one, stored with GuBun '만기일'. Its standard numbers
    // are then stored as 0 even though 777 was typed.
    w->RgAuto->setItemIndex(1);
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->CeSMile->value(), 0) << "a linked entry clears the standard numbers";
    EXPECT_EQ(column(QStringLiteral("select AlarmName, SRunKm, SMile, SDay, SDate, GuBun from Alarm order by AlarmName")),
              (QStringList{QStringLiteral("보험만기|0|0|0|-  -|만기일"), QStringLiteral("엔진오일|5000|0|0|-  -|")}));
    // The grid moves to the entry just saved.
    EXPECT_EQ(w->GridArarm->currentKey(), QStringLiteral("보험만기"));

    // The same name again is refused; the list is as it was.
    click(w->btnASave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("중복된 알람 명칭을 입력하였거나 저장중 오류가 발생하였습니다.")});
    EXPECT_EQ(app.count(QStringLiteral("Alarm")), 2);
}

TEST_F(AlarmTest, ARenameCarriesTheRulesAndAnEntryInUseStays) {
    makeAlarm(QStringLiteral("타이어"));
    makeAlarm(QStringLiteral("필터"));
    // A rule on the first vehicle that references 타이어, so that entry is in use.
    exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, RunValue, AlarmFree) "
                        "values (:P1, '타이어', '마일', '당일', '0050000', 0)"),
         {kAlarmWindowsCar});
    TFmAlArmAdd *w = openCatalogue();
    // "수정저장" without an entry loaded changes nothing.
    type(w->EdAlarmName, QStringLiteral("앞타이어"));
    // 수정저장 needs an entry loaded from the list first; typing a name alone is refused with a
    // message.
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정할 자료를 목록에서 더블클릭하여 선택한후에 수정을 해주세요.")});

    MessageBox::Script::clear();
    loadEntry(w->GridArarm, QStringLiteral("타이어"));
    EXPECT_EQ(w->EdAlarmName->text(), QStringLiteral("타이어"));
    type(w->EdAlarmName, QStringLiteral("앞타이어"));
    // The rename carries the referencing rule along, as the CarAlarm check shows.
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select AlarmName from Alarm order by AlarmName")),
              (QStringList{QStringLiteral("앞타이어"), QStringLiteral("필터")}));
    EXPECT_EQ(scalarOf("select AlarmName from CarAlarm"), QStringLiteral("앞타이어"));

    // An entry that a rule uses is not deleted; an unused one is.
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(shown(), QStringList({QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                    QStringLiteral("차량별 알람에서 사용중인 알람 명칭이라서 삭제할 수 없습니다.")}));
    EXPECT_EQ(app.count(QStringLiteral("Alarm")), 2);
    EXPECT_THROW(exec(QStringLiteral("delete from Alarm where AlarmName='앞타이어'")), std::exception)
        << "the database refuses it too";
    MessageBox::Script::clear();
    // Selecting the unused entry is enough for 삭제; it does not need to be loaded.
    ASSERT_TRUE(w->GridArarm->locateKey(QStringLiteral("필터")));
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(column(QStringLiteral("select AlarmName from Alarm")), QStringList{QStringLiteral("앞타이어")});
}

TEST_F(AlarmTest, OnlyUsersWhoSeeAllRowsChangeTheCatalogue) {
    // A grade C user sees the catalogue but cannot add, change or delete; only clearing the fields
    // stays enabled.
    app.loginAs(QStringLiteral("PARK"), GradeC());
    TFmAlArmAdd *w = openCatalogue();
    for (QPushButton *b : {w->btnASave, w->BtnESave, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->BtnClear->isEnabled());
}

TEST(AlarmRuleValues, DueValuesByWay) {
    struct Case {
        const char *what;
        AlarmRuleInput in;
        QString giJunValue, realValue, runValue, giJun;
    };
    // Builds an AlarmRuleInput from the fields each case varies.
    const auto in = [](AlarmWay way, qint64 base, QString baseDate, qint64 value, QString date, bool before, qint64 days) {
        AlarmRuleInput i;
        i.way = way;
        i.baseMileage = base;
        i.baseDate = baseDate;
        i.value = value;
        i.date = date;
        i.before = before;
        i.daysBefore = days;
        return i;
    };
    // Distance: base 12000 + 5000 = 17000, padded to seven digits as 0017000. Mileage: the value
    // itself, padded, with ' ' as GiJunValue, and before is ignored (giJun stays 당일). Days: base
    // date + 30 days, then 3 days earlier because before is set. Date: the date itself, or 7 days
    // earlier with 이전. From nothing: empty values, all-zero RunValue.
    const Case cases[] = {
        {"distance", in(AlarmWay::Distance, 12000, {}, 5000, {}, false, 0), u"12000"_s, u"5000"_s, u"0017000"_s, u"당일"_s},
        {"mileage", in(AlarmWay::Mileage, 0, {}, 250000, {}, true, 3), u" "_s, u"250000"_s, u"0250000"_s, u"당일"_s},
        {"days before", in(AlarmWay::Days, 0, u"2024-01-31"_s, 30, {}, true, 3), u"2024-01-31"_s, u"30"_s, u"2024-02-27"_s,
         u"이전"_s},
        {"date on the day", in(AlarmWay::Date, 0, {}, 0, u"2024-05-10"_s, false, 0), u" "_s, u"2024-05-10"_s, u"2024-05-10"_s,
         u"당일"_s},
        {"date before", in(AlarmWay::Date, 0, {}, 0, u"2024-05-10"_s, true, 7), u" "_s, u"2024-05-10"_s, u"2024-05-03"_s,
         u"이전"_s},
        {"distance from nothing", in(AlarmWay::Distance, 0, {}, 0, {}, false, 0), QString(), QString(), u"0000000"_s, u"당일"_s},
        {"days over a leap day", in(AlarmWay::Days, 0, u"2024-02-28"_s, 366, {}, false, 0), u"2024-02-28"_s, u"366"_s,
         u"2025-02-28"_s, u"당일"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<AlarmRuleRow> r = MakeAlarmRule(c.in);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->giJunValue, c.giJunValue);
        EXPECT_EQ(r->realValue, c.realValue);
        EXPECT_EQ(r->runValue, c.runValue);
        EXPECT_EQ(r->giJun, c.giJun);
    }
    // Refused: negative numbers, a due mileage of ten digits, a date that is none.
    EXPECT_FALSE(MakeAlarmRule(in(AlarmWay::Distance, 0, {}, -5, {}, false, 0)));
    EXPECT_FALSE(MakeAlarmRule(in(AlarmWay::Date, 0, {}, 0, u"2024-05-10"_s, true, -1)));
    // 999999000 + 1000 = 1000000000, one digit more than the seven-digit mileage field allows.
    EXPECT_FALSE(MakeAlarmRule(in(AlarmWay::Distance, 999999000, {}, 1000, {}, false, 0)));
    // A day that does not exist in that month is refused rather than rolled over.
    EXPECT_FALSE(MakeAlarmRule(in(AlarmWay::Days, 0, u"2024-02-30"_s, 3, {}, false, 0)));
    // A due date that no longer fits "YYYY-MM-DD" (the start-up would take it for a mileage, the column refuses it).
    EXPECT_FALSE(MakeAlarmRule(in(AlarmWay::Days, 0, u"2024-01-31"_s, 4000000, {}, false, 0)));
    // One million days before a date lands before year 1, outside the four-digit year.
    EXPECT_FALSE(MakeAlarmRule(in(AlarmWay::Date, 0, {}, 0, u"2024-05-10"_s, true, 1000000)));
}

TEST_F(AlarmTest, ADaysRuleDueBeyondTheCalendarIsRefusedBeforeAnythingIsWritten) {
    makeAlarm(QStringLiteral("정기점검"));
    TFmCarAlarm *w = openRules();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar));
    // Item 2 of RgAlarm is the days way; 4000000 days from the base lands beyond any four-digit
    // year.
    w->RgAlarm->setItemIndex(2);
    type(w->EdAlarmName, QStringLiteral("정기점검"));
    qz::test::typeDate(w->DeGiJunDate, QStringLiteral("2024-01-31"));
    type(w->CeAlArm, QStringLiteral("4000000"));
    click(w->btnSave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("알람값을 바르게 입력하세요")});
    // The refusal comes before any write, so the table stays empty.
    EXPECT_EQ(app.count(QStringLiteral("CarAlarm")), 0);
}

TEST_F(AlarmTest, ADistanceRuleSavedHereIsShownAtStartUpOnceItsMileageIsReached) {
    makeAlarm(QStringLiteral("엔진오일"), QString(), 5000);
    makeMileage(kAlarmWindowsCar, 12000);
    TFmCarAlarm *w = openRules();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar));
    // The current mileage shown is the vehicle's latest reading.
    EXPECT_EQ(w->CeNowMile->value(), 12000);
    type(w->EdAlarmName, QStringLiteral("엔진"));
    // Return on a partial name opens the pick list of matching entries; Return in the list picks
    // the first one and fills in its name and standard distance.
    QTest::keyClick(w->EdAlarmName, Qt::Key_Return);
    ASSERT_TRUE(w->GridAlarm->isOpen());
    QTest::keyClick(w->GridAlarm->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdAlarmName->text(), QStringLiteral("엔진오일"));
    EXPECT_EQ(w->CeAlArm->value(), 5000) << "the catalogue's standard distance";
    // Ticking CbGiJun takes the vehicle's current mileage (12000) as the base, so the due mileage
    // is 12000 + 5000 = 17000.
    toggle(w->CbGiJun);
    EXPECT_EQ(w->CeGiJunMile->value(), 12000);
    click(w->btnSave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select CarNo, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, RunValue, AlarmFree, UserNo "
                                    "from CarAlarm")),
              QStringList{kAlarmWindowsCar + QStringLiteral("|운행|당일|12000|5000|0|0017000|0|KIM")});
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 1);

    // The start-up read of due rules for a fixed day and no owner filter; a distance rule is due
    // once the vehicle's mileage reaches RunValue.
    const auto due = [&] { return ReadDueAlarms(conn(), QDate(2026, 3, 10), QString()).size(); };
    makeMileage(kAlarmWindowsCar, 16999);
    // 16999 is one short of 17000, so nothing is due yet; at 17000 the rule is due.
    EXPECT_EQ(due(), 0u);
    makeMileage(kAlarmWindowsCar, 17000);
    ASSERT_EQ(due(), 1u);
    EXPECT_EQ(ReadDueAlarms(conn(), QDate(2026, 3, 10), QString()).front().alarmName,
              QStringLiteral("엔진오일"));

    // Saving the name again changes the rule; no second row. The base is the vehicle's
    // mileage when it is saved (17000 by now), not when the box was ticked.
    type(w->CeAlArm, QStringLiteral("6000"));
    // CbAlarm marks the rule released, saved as AlarmFree 1; the base becomes 17000, so RunValue
    // is 17000 + 6000 = 23000.
    toggle(w->CbAlarm);
    click(w->btnSave);
    EXPECT_EQ(column(QStringLiteral("select GiJunValue, RunValue, AlarmFree from CarAlarm")),
              QStringList{QStringLiteral("17000|0023000|1")});
}

TEST_F(AlarmTest, ADateRuleSavedHereComesUpAfterTheLogin) {
    makeAlarm(QStringLiteral("정기점검"));
    TFmCarAlarm *w = openRules();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar2));
    // Item 3 of RgAlarm is the date way: the date edit shows and the number edit hides.
    w->RgAlarm->setItemIndex(3);
    EXPECT_TRUE(w->DeAlarm->isVisible());
    EXPECT_FALSE(w->CeAlArm->isVisible());
    type(w->EdAlarmName, QStringLiteral("정기점검"));
    w->DeAlarm->setDate(qz::os::today().addDays(3));
    // RgGiJun item 0 means some days before: due in 3 days, warned 3 days before, so RunValue is
    // today and the start-up lists it.
    w->RgGiJun->setItemIndex(0);
    type(w->CeDay, QStringLiteral("3"));
    click(w->btnSave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(scalarOf("select RunValue from CarAlarm"), qz::db::dateText(qz::os::today()));

    QString listed;
    // Handles the modal list that RunStartupAlarms opens: it records the single row's vehicle and
    // name, then closes the list so the run can return.
    qz::test::whenModal<TFmAlarmShow>([&](TFmAlarmShow *show) {
        if (show->GridAlarm->rowCount() == 1) listed = show->GridAlarm->item(0, 0)->text() + u'|' + show->GridAlarm->item(0, 1)->text();
        show->close();
    });
    const StartupAlarmsOutcome out = RunStartupAlarms();
    EXPECT_EQ(out.collected, 1);
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(listed, kAlarmWindowsCar2 + QStringLiteral("|정기점검"));
}

TEST_F(AlarmTest, ALoadedRuleIsSavedOnItsVehicleOnlyWhileTheListAndTheNameStay) {
    makeAlarm(QStringLiteral("정기점검"));
    makeAlarm(QStringLiteral("타이어점검"));
    // The rule as inserted: warned 3 days before a real date, and the changed form with 7 days
    // before moves RunValue 4 days earlier.
    const QString stored = QStringLiteral("|정기점검|이전|3|2026-05-07");
    const QString changed = QStringLiteral("|정기점검|이전|7|2026-05-03");
    const struct Case {
        const char *what;
        bool moveList;
        // Null means no rename.
        const char *rename;   // null: the loaded name stays
        QStringList rows;     // CarNo|AlarmName|GiJun|BeforeValue|RunValue by vehicle and name
    } cases[] = {
        {"saved where it was loaded", false, nullptr, {kAlarmWindowsCar + changed}},
        {"the list moved to another vehicle", true, nullptr, {kAlarmWindowsCar + stored, kAlarmWindowsCar2 + changed}},
        {"a new name after the list moved", true, "타이어점검",
         {kAlarmWindowsCar + stored, kAlarmWindowsCar2 + QStringLiteral("|타이어점검|이전|7|2026-05-03")}},
        {"a new name on the loaded vehicle", false, "타이어점검",
         {kAlarmWindowsCar + stored, kAlarmWindowsCar + QStringLiteral("|타이어점검|이전|7|2026-05-03")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same single stored rule on the first vehicle.
        exec(QStringLiteral("delete from CarAlarm"));
        exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, "
                            "RunValue, AlarmFree, UserNo) values (:P1, '정기점검', '일자', '이전', ' ', '2026-05-10', 3, "
                            "'2026-05-07', 0, 'KIM')"),
             {kAlarmWindowsCar});
        MessageBox::Script::clear();
        TFmCarAlarm *w = openRules();
        ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar));
        ASSERT_EQ(w->GridCarAlarm->rowCount(), 1);
        // Return in the rules grid loads the rule; LoadedCarNo records the vehicle it came from.
        QTest::keyClick(w->GridCarAlarm->view(), Qt::Key_Return);
        EXPECT_EQ(w->RgAlarm->itemIndex(), 3);
        EXPECT_EQ(w->DeAlarm->dateText(), QStringLiteral("2026-05-10"));
        EXPECT_EQ(w->LoadedCarNo(), kAlarmWindowsCar);
        EXPECT_EQ(w->RgGiJun->itemIndex(), 0) << "a rule some days before loads as one";
        EXPECT_EQ(w->CeDay->value(), 3);
        type(w->CeDay, QStringLiteral("7"));
        // Moving the list to another vehicle empties the rules grid; the save then writes a new
        // row for the vehicle now selected, and the loaded one is left as stored.
        if (c.moveList) {
            ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar2));
            EXPECT_EQ(w->GridCarAlarm->rowCount(), 0);
        }
        // A new name writes a separate row under that name; only the first case, with the same
        // vehicle and name, overwrites the stored rule.
        if (c.rename) type(w->EdAlarmName, QString::fromUtf8(c.rename));
        click(w->btnSave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(column(QStringLiteral("select CarNo, AlarmName, GiJun, BeforeValue, RunValue from CarAlarm "
                                        "order by CarNo, AlarmName")),
                  c.rows);
        // The window is deleted in each pass, so the QPointer is null by TearDown.
        delete w;
    }
}

// The all-vehicles save writes the rule for every vehicle of the register, also those
// the list leaves out as not in use; a user who sees only his own rows reaches only his
// own vehicles, in use or not.
TEST_F(AlarmTest, TheAllVehiclesSaveReachesTheVehiclesTheListHidesAndGradesLimitIt) {
    makeAlarm(QStringLiteral("타이어"));
    makeMileage(kAlarmWindowsCar2, 3000);
    {
        TFmCarAlarm *w = openRules();
        // CbMiSaYong starts checked and leaves the out-of-use vehicle out of the list.
        ASSERT_TRUE(w->CbMiSaYong->isChecked());
        EXPECT_EQ(w->GridCar->rowCount(), 2) << "the vehicle out of use is not listed";
        type(w->EdAlarmName, QStringLiteral("타이어"));
        toggle(w->CbGiJun);
        type(w->CeAlArm, QStringLiteral("40000"));
        // CbAllSave writes the rule to every vehicle of the register. Each base is that vehicle's
        // own mileage: 0 with no readings, 3000 for the second, giving 0040000 and 0043000.
        toggle(w->CbAllSave);
        click(w->btnSave);
        EXPECT_EQ(shown(), QStringList{QStringLiteral("전체 차량에 대해서 저장을 하였습니다.")});
        // Every row carries the saving user as UserNo, the vehicle of another owner included.
        EXPECT_EQ(column(QStringLiteral("select CarNo, GiJunValue, RunValue, UserNo from CarAlarm order by CarNo")),
                  (QStringList{kAlarmWindowsCar + QStringLiteral("|0|0040000|KIM"), kAlarmWindowsCar2 + QStringLiteral("|3000|0043000|KIM"),
                               kIdle + QStringLiteral("|0|0040000|KIM")}));
        EXPECT_EQ(w->GridCar->rowCount(), 2) << "the list keeps its filter";
        delete w;
    }
    // A name outside the catalogue is refused by the database.
    MessageBox::Script::clear();
    {
        TFmCarAlarm *w = openRules();
        type(w->EdAlarmName, QStringLiteral("없는알람"));
        click(w->btnSave);
        EXPECT_EQ(shown(), QStringList{QStringLiteral("알람 목록에 없는 알람 명칭을 입력 하였거나 저장중 오류가 발생하였습니다.")});
        delete w;
    }
    // Grade B may save rules but not delete them.
    app.loginAs(QStringLiteral("LEE"), GradeB());
    {
        TFmCarAlarm *w = openRules();
        EXPECT_TRUE(w->btnSave->isEnabled());
        EXPECT_FALSE(w->BtnDel->isEnabled());
        delete w;
    }
    app.loginAs(QStringLiteral("LEE2"), GradeC());
    // The second vehicle is given to the grade C user, who then lists only that one and has every
    // edit button disabled.
    exec(QStringLiteral("update Car set UserNo='LEE2' where CarNo=:P1"), {kAlarmWindowsCar2});
    {
        TFmCarAlarm *w = openRules();
        for (QPushButton *b : {w->btnSave, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(w->GridCar->rowCount(), 1) << "only the user's own vehicles";
        EXPECT_EQ(w->GridCar->currentKey(), kAlarmWindowsCar2);
        delete w;
    }
    // A user without a grade sees his own rows alone: his vehicles, the one out of use too.
    const QString parksIdle = QStringLiteral("부산78라1234");
    makeCar(QStringLiteral("부산11마1111"), QStringLiteral("트럭"), QStringLiteral("사용"), QStringLiteral("PARK"));
    makeCar(parksIdle, QStringLiteral("지게차"), QStringLiteral("미사용"), QStringLiteral("PARK"));
    makeAlarm(QStringLiteral("엔진오일"));
    // No grade: the user lists only his own in-use vehicle, but the all-vehicles save also reaches
    // his out-of-use one.
    app.loginAs(QStringLiteral("PARK"), QString());
    MessageBox::Script::clear();
    {
        TFmCarAlarm *w = openRules();
        ASSERT_TRUE(w->btnSave->isEnabled());
        EXPECT_EQ(w->GridCar->rowCount(), 1);
        type(w->EdAlarmName, QStringLiteral("엔진오일"));
        type(w->CeAlArm, QStringLiteral("10000"));
        toggle(w->CbAllSave);
        click(w->btnSave);
        EXPECT_EQ(shown(), QStringList{QStringLiteral("전체 차량에 대해서 저장을 하였습니다.")});
        EXPECT_EQ(column(QStringLiteral("select CarNo, UserNo from CarAlarm where AlarmName='엔진오일' order by CarNo")),
                  (QStringList{QStringLiteral("부산11마1111|PARK"), parksIdle + QStringLiteral("|PARK")}));
        delete w;
    }
}

TEST_F(AlarmTest, ADeleteRemovesTheSelectedRule) {
    makeAlarm(QStringLiteral("타이어"));
    makeAlarm(QStringLiteral("필터"));
    for (const char *name : {"타이어", "필터"})
        exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, RunValue, AlarmFree) "
                            "values (:P1, :P2, '마일', '당일', '0050000', 0)"),
             {kAlarmWindowsCar, QString::fromUtf8(name)});
    TFmCarAlarm *w = openRules();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar));
    ASSERT_TRUE(w->GridCarAlarm->locateKey(QStringLiteral("필터")));
    // queueNo answers the confirmation with no, so nothing is deleted; the yes that follows
    // removes only the selected rule, and the grid reloads.
    MessageBox::Script::queueNo();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("CarAlarm")), 2);
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(column(QStringLiteral("select AlarmName from CarAlarm")), QStringList{QStringLiteral("타이어")});
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 1);
}

TEST_F(AlarmTest, AVehicleMoveFindsALostLinkAndReadsTheRulesAgain) {
    makeAlarm(QStringLiteral("타이어"));
    exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, RunValue, AlarmFree) "
                        "values (:P1, '타이어', '마일', '당일', '0050000', 0)"),
         {kAlarmWindowsCar2});
    TFmCarAlarm *w = openRules();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar));
    // The first vehicle has no rules; only the second has one.
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 0);
    QWidget other;
    int otherReads = 0;
    // A second window watching CARFIX; the counter shows whether it reads its list again after a
    // reconnect.
    new qz::ui::TableWatch(&other, {u"CARFIX"}, [&] { ++otherReads; });
    other.show();

    // The link dropped while the window stood: said so, reconnected, the new vehicle's rules read.
    DM->AdoConnR.disconnect();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar2));
    // The old vehicle's rules are cleared at once, before the reconnect runs.
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 0) << "the rules of the vehicle left are no longer shown";
    // The reconnect and its message happen after control returns to the event loop, hence the
    // settle.
    qz::test::settle();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 재접속과 동시에 기존 자료를 불러옵니다.")});
    EXPECT_TRUE(DM->AdoConnR.isConnected());
    EXPECT_EQ(w->GridCar->currentKey(), kAlarmWindowsCar2);
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 1);
    EXPECT_EQ(otherReads, 1) << "the other windows read their lists again";

    // A move on a live link asks nothing.
    MessageBox::Script::clear();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 0);

    // The server out of reach: the rules are closed and the search says what to do.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    ASSERT_TRUE(w->GridCar->locateKey(kAlarmWindowsCar2));
    qz::test::settle();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 재접속과 동시에 기존 자료를 불러옵니다."),
                                    QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r하단 오른쪽의 \"재검색\"을 "
                                                   "눌러 다시 자료를 불러오세요.")}));
    EXPECT_EQ(w->GridCarAlarm->rowCount(), 0);
}

} // namespace
