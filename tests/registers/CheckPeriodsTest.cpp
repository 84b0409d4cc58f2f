/*
 * Drives the inspection-period group of the vehicle register form TFmCarAdd through its widgets,
 * and checks the CarCheck table, the CarAlarm rules and the printed inspection list. The fixture
 * logs in a grade A user, turns vehicle management on in the ini file, and seeds two vehicles and
 * two inspection alarms. Each test opens the form with open, which selects a vehicle and drops the
 * boxes shown so far. Periods are typed into the date edits and saved with btnASave to add, or
 * with BtnESave to change the period picked by load. A save may ask about moving the alarm rules,
 * and a failing alarm write undoes the period too. MessageBox::Script supplies the answers, and
 * TearDown fails a test that asked a question with no answer queued.
 */
#include "RegisterKit.h"

#include "platform/db/Query.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "registers/FmCarAdd.h"
#include "registers/CarCheckPanel.h"
#include "app/VehicleManagement.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

// The fixed tail of the inspection question; tests join it to the part built from the rule and the
// dates.
const QString kQuestionEnd = QStringLiteral("검사일이 다릅니다.  자동으로 최근 검사일로 알람 설정을 변경할까요?");

// The group "검사 유효 기간" of the vehicle register, with vehicle management on.
class CheckPeriodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), GradeA());
        // The CARMANAGE switch is what the class comment calls vehicle management on.
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        qz::ui::Fonts::installKoreanSubstitutes();
        for (const QString &car : {QStringLiteral("A-1"), QStringLiteral("B-2")}) {
            qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO) values (:N)"));
            q.bind(QStringLiteral("N"), car).exec();
        }
        // Both alarms carry the inspection GUBUN, so a save can propose moving either.
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Alarm (ALARMNAME, GUBUN) values ('정기검사', '검사일')"));
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Alarm (ALARMNAME, GUBUN) values ('검사거리', '검사일')"));
    }
    void TearDown() override {
        // The form goes before the check; deleting a null w is harmless when no form was opened.
        delete w;
        // A question raised with no queued answer counts as a failure of the test that raised it.
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    TFmCarAdd *open(const QString &car = QStringLiteral("A-1")) {
        w = new TFmCarAdd;
        show(w);
        selectRow(w->GridCar, QStringLiteral("CARNO"), car);
        // Cleared after the vehicle is selected, so boxes shown while opening don't count in the
        // tests.
        MessageBox::Script::clear();
        return w;
    }

    // Every seeded period gets SEQNO 7, the same number the form is shown below to write.
    void period(const QString &car, const QString &start, const QString &end, const QString &place = {}) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) values (7, :C, :S, :E, :P)"));
        q.bind(QStringLiteral("C"), car).bind(QStringLiteral("S"), start).bind(QStringLiteral("E"), end).bind(QStringLiteral("P"), place);
        q.exec();
    }

    // "start~end@place" of a vehicle's periods, newest end first.
    QStringList periods(const QString &car = QStringLiteral("A-1")) {
        // Sorted by end day descending, so the first entry is the latest period.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select STARTDAY, ENDDAY, coalesce(JANGSO, '') from CarCheck where CARNO=:C "
                                                   "order by ENDDAY desc"));
        q.bind(QStringLiteral("C"), car).open();
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.at(r, 0).asText() + u'~' + q.at(r, 1).asText() + u'@' + q.at(r, 2).asText();
        return out;
    }

    // Rules are always on A-1 and are written without USERNO.
    void rule(const QString &name, const QString &way, const QString &giJun, const QString &giJunValue, const QString &realValue,
              int before, const QString &runValue, int free = 0) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarAlarm (CARNO, ALARMNAME, ALARMWAY, GIJUN, GIJUNVALUE, REALVALUE, "
                                                   "BEFOREVALUE, RUNVALUE, ALARMFREE) values ('A-1', :N, :W, :G, :GV, :RV, :B, :RUN, :F)"));
        q.bind(QStringLiteral("N"), name).bind(QStringLiteral("W"), way).bind(QStringLiteral("G"), giJun);
        q.bind(QStringLiteral("GV"), giJunValue).bind(QStringLiteral("RV"), realValue).bindInt(QStringLiteral("B"), before);
        q.bind(QStringLiteral("RUN"), runValue).bindInt(QStringLiteral("F"), free).exec();
    }

    QString ruleState(const QString &name) {
        // Matches by ALARMNAME alone, which is enough because every rule here belongs to A-1;
        // RUNVALUE is not coalesced.
        return scalar(app.conn(), QStringLiteral("select coalesce(GIJUNVALUE, '') || '|' || coalesce(REALVALUE, '') || '|' || RUNVALUE "
                                                 "|| '|' || ALARMFREE from CarAlarm where ALARMNAME=:P"),
                      name);
    }

    // An empty place still types into the field, clearing what was there.
    void enter(const QString &start, const QString &end, const QString &place = {}) {
        qz::test::typeDate(w->Periods->DeStartDay, start);
        qz::test::typeDate(w->Periods->DeEndDay, end);
        type(w->Periods->EdCheck, place);
    }

    void add(const QString &start, const QString &end, const QString &place = {}) {
        enter(start, end, place);
        click(w->Periods->btnASave);
    }

    // Picking a row loads it into the fields; only a loaded period can be changed.
    void load(const QString &start) { chooseRow(w->Periods->GridCheck, QStringLiteral("STARTDAY"), start); }

    qz::test::AppFixture app;
    MessageBox::Script script;
    TFmCarAdd *w = nullptr;
};

TEST_F(CheckPeriodsTest, AddChecksDatesAndDuplicatesOfTheSameVehicle) {
    // B-2 already has these exact days, which the "another vehicle's days" case must still accept:
    // duplicates are checked per vehicle.
    period(QStringLiteral("B-2"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    open();
    struct Case {
        const char *what;
        QString start, end;
        QString message;   // empty: saved
    };
    const Case cases[] = {
        {"start not a date", QStringLiteral("2024-02-30"), QStringLiteral("2024-12-31"), QStringLiteral("검사 기간 날짜를 바르게 입력하세요")},
        {"end missing", QStringLiteral("2024-01-01"), QString(), QStringLiteral("검사 기간 날짜를 바르게 입력하세요")},
        {"start after end", QStringLiteral("2024-06-02"), QStringLiteral("2024-06-01"),
         QStringLiteral("검사 시작일이 검사 종료일 보다 날짜가 큽니다.")},
        {"one day", QStringLiteral("2023-06-01"), QStringLiteral("2023-06-01"), {}},
        {"another vehicle's days", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), {}},
        {"same start", QStringLiteral("2024-01-01"), QStringLiteral("2025-01-31"), QStringLiteral("동일한 검사시작일이 존재합니다.")},
        {"same end", QStringLiteral("2024-02-01"), QStringLiteral("2024-12-31"), QStringLiteral("동일한 검사종료일이 존재합니다.")},
    };
    // Counts the accepted cases; A-1's row count must match after every case, so a refused case
    // writes nothing.
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        add(c.start, c.end, QStringLiteral("안산"));
        // value(0) gives an empty text when no box was shown, which matches the empty message of a
        // saved case.
        EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, c.message);
        if (c.message.isEmpty()) ++saved;
        EXPECT_EQ(app.count(QStringLiteral("CarCheck"), QStringLiteral("CARNO='A-1'")), saved);
    }
    // The form writes SEQNO 7 and the logged-in user.
    EXPECT_EQ(scalar(app.conn(), QStringLiteral("select SEQNO || USERNO from CarCheck where CARNO='A-1' and STARTDAY='2024-01-01'")),
              QStringLiteral("7KIM"));
    // The list stands on the period saved last, newest first.
    EXPECT_EQ(w->Periods->GridCheck->currentKey(), QStringLiteral("2024-01-01"));
    // Row 0 is the newest end day, 2024-12-31 against the one-day 2023 period.
    EXPECT_EQ(w->Periods->GridCheck->model()->displayText(0, 0), QStringLiteral("2024-01-01"));
    // B-2's period is left as it was.
    EXPECT_EQ(periods(QStringLiteral("B-2")).size(), 1);
}

TEST_F(CheckPeriodsTest, ChangeWritesOnlyTheLoadedPeriodOfTheCurrentVehicle) {
    period(QStringLiteral("A-1"), QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"), QStringLiteral("안산"));
    period(QStringLiteral("A-1"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("수원"));
    period(QStringLiteral("B-2"), QStringLiteral("2022-01-01"), QStringLiteral("2022-12-31"), QStringLiteral("인천"));
    open();

    // Nothing is loaded yet, so the change is refused.
    enter(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("화성"));
    click(w->Periods->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));

    // Loading fills the fields from the stored period, the place included.
    load(QStringLiteral("2024-01-01"));
    EXPECT_EQ(w->Periods->DeEndDay->dateText(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(w->Periods->EdCheck->text(), QStringLiteral("수원"));
    // Its own unchanged days pass the duplicate checks; another row clicked meanwhile is not written.
    selectRow(w->Periods->GridCheck, QStringLiteral("STARTDAY"), QStringLiteral("2023-01-01"));
    type(w->Periods->EdCheck, QStringLiteral("화성"));
    click(w->Periods->BtnESave);
    EXPECT_TRUE(MessageBox::Script::takeShown().isEmpty());
    EXPECT_EQ(periods(), (QStringList{QStringLiteral("2024-01-01~2024-12-31@화성"), QStringLiteral("2023-01-01~2023-12-31@안산")}));

    // Onto the other period's start day: refused.
    qz::test::typeDate(w->Periods->DeStartDay, QStringLiteral("2023-01-01"));
    // The duplicate check ignores only the loaded period itself, so the other period's start day
    // is refused.
    click(w->Periods->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, QStringLiteral("동일한 검사시작일이 존재합니다."));

    // A period loaded from one vehicle is not written to another.
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    // Switching vehicle drops the loaded period, so this change is refused and B-2 keeps its row.
    enter(QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
    click(w->Periods->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
    EXPECT_EQ(periods(QStringLiteral("B-2")), QStringList{QStringLiteral("2022-01-01~2022-12-31@인천")});
    EXPECT_EQ(periods().size(), 2);

    // The loaded period went away meanwhile.
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    // The loaded period is deleted behind the form before the save.
    load(QStringLiteral("2023-01-01"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarCheck where STARTDAY='2023-01-01'"));
    qz::test::typeDate(w->Periods->DeEndDay, QStringLiteral("2023-11-30"));
    click(w->Periods->BtnESave);
    // The missing row is reported and nothing else is changed.
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
    EXPECT_EQ(periods(), QStringList{QStringLiteral("2024-01-01~2024-12-31@화성")});
}

TEST_F(CheckPeriodsTest, SaveMovesTheInspectionAlarmsToTheLatestEndDay) {
    period(QStringLiteral("A-1"), QStringLiteral("2024-07-01"), QStringLiteral("2025-06-30"));
    // A released days rule on 2025-06-30: 2025-06-30 + 365 − 30 gives the run value 2026-05-31.
    rule(QStringLiteral("정기검사"), QStringLiteral("일수"), QStringLiteral("이전"), QStringLiteral("2025-06-30"), QStringLiteral("365"),
         30, QStringLiteral("2026-05-31"), 1);
    // A mileage rule under an inspection alarm is linked but never moved.
    rule(QStringLiteral("검사거리"), QStringLiteral("마일"), QStringLiteral("당일"), QStringLiteral(" "), QStringLiteral("250000"), 0,
         QStringLiteral("0250000"));
    open();

    // An older period leaves the latest end day as it is: nothing to ask.
    add(QStringLiteral("2023-07-01"), QStringLiteral("2024-06-30"));
    // The latest end day is still 2025-06-30, equal to the rule's date, so there is nothing to
    // ask.
    EXPECT_TRUE(MessageBox::Script::takeShown().isEmpty());

    // A newer one: asked; No keeps the rule, the period is saved all the same.
    MessageBox::Script::queueNo();
    // The new latest end day 2026-06-30 differs from the rule's date, so the question comes up and
    // is answered No.
    add(QStringLiteral("2025-07-01"), QStringLiteral("2026-06-30"));
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text,
              QStringLiteral("알람명칭 : 정기검사,  알람 검사일 : 2025-06-30,  현재 차량 최근 검사일 : 2026-06-30\r\r") + kQuestionEnd);
    // The period is saved even though the alarm move was refused.
    EXPECT_EQ(periods().size(), 3);
    // A No leaves the rule released and on its old date.
    EXPECT_EQ(ruleState(QStringLiteral("정기검사")), QStringLiteral("2025-06-30|365|2026-05-31|1"));

    // Changed again and answered Yes: moved, and active again.
    load(QStringLiteral("2025-07-01"));
    // Changing the loaded period's end day asks again, since the latest end day moves.
    qz::test::typeDate(w->Periods->DeEndDay, QStringLiteral("2026-06-29"));
    MessageBox::Script::queueYes();
    click(w->Periods->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 1);
    // 2026-06-29 + 365 = 2027-06-29, less 30 = 2027-05-30, and the rule is active again.
    EXPECT_EQ(ruleState(QStringLiteral("정기검사")), QStringLiteral("2026-06-29|365|2027-05-30|0"));
    EXPECT_EQ(ruleState(QStringLiteral("검사거리")), QStringLiteral(" |250000|0250000|0")) << "a mileage rule is never moved";
}

// A delete asks nothing about the alarms: the rules keep their dates, even when the
// latest period goes, until a save moves them.
TEST_F(CheckPeriodsTest, DeleteLeavesTheAlarmRulesTheirDates) {
    period(QStringLiteral("A-1"), QStringLiteral("2023-07-01"), QStringLiteral("2024-06-30"));
    period(QStringLiteral("A-1"), QStringLiteral("2024-07-01"), QStringLiteral("2025-06-30"));
    // A date rule, 7 days before 2025-06-30, giving the run value 2025-06-23.
    rule(QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("이전"), QStringLiteral(" "), QStringLiteral("2025-06-30"), 7,
         QStringLiteral("2025-06-23"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Alarm (ALARMNAME, GUBUN) values ('검사일수', '검사일')"));
    // A days rule with an empty REALVALUE, released, dated by GIJUNVALUE.
    rule(QStringLiteral("검사일수"), QStringLiteral("일수"), QStringLiteral("당일"), QStringLiteral("2025-06-30"), QString(), 0,
         QStringLiteral("2025-06-30"), 1);
    open();
    const QString dated = QStringLiteral(" |2025-06-30|2025-06-23|0");
    const QString days = QStringLiteral("2025-06-30||2025-06-30|1");

    // The latest period is selected for deletion.
    selectRow(w->Periods->GridCheck, QStringLiteral("STARTDAY"), QStringLiteral("2024-07-01"));
    // Answered No, the delete is declined and both periods stay.
    MessageBox::Script::queueNo();
    click(w->Periods->BtnDel);
    EXPECT_EQ(periods().size(), 2);

    // The latest period goes: only the delete is asked.
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->Periods->BtnDel);
    // The delete confirmation is the only box; no alarm question follows.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?")});
    EXPECT_EQ(periods(), QStringList{QStringLiteral("2023-07-01~2024-06-30@")});
    EXPECT_EQ(ruleState(QStringLiteral("정기검사")), dated);
    EXPECT_EQ(ruleState(QStringLiteral("검사일수")), days);
    // The period now current is in the fields.
    EXPECT_EQ(w->Periods->DeStartDay->dateText(), QStringLiteral("2023-07-01"));

    // The last period: no date is left, and the rules still keep theirs.
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // Deleting the last period leaves no date, and still nothing asks about the rules.
    click(w->Periods->BtnDel);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?")});
    EXPECT_TRUE(periods().isEmpty());
    EXPECT_EQ(ruleState(QStringLiteral("정기검사")), dated);
    EXPECT_EQ(ruleState(QStringLiteral("검사일수")), days);

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->Periods->BtnDel);
    // With no period left, the refusal is the last box shown.
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
}

TEST_F(CheckPeriodsTest, AFailingAlarmWriteUndoesThePeriodToo) {
    period(QStringLiteral("A-1"), QStringLiteral("2024-07-01"), QStringLiteral("2025-06-30"));
    rule(QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "), QStringLiteral("2025-06-30"), 0,
         QStringLiteral("2025-06-30"));
    // The trigger makes every CarAlarm update raise an error.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_TEST_REFUSED 'refused'"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger QZ_TEST_NO_ALARM for CARALARM before update as begin "
                                         "exception QZ_TEST_REFUSED; end"));
    open();
    MessageBox::Script::queueYes();
    // The Yes starts an alarm write, which the trigger refuses.
    add(QStringLiteral("2025-07-01"), QStringLiteral("2026-06-30"));
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), QStringLiteral("자료를 저장 중 오류가 발생하였습니다."));
    // Only the seeded period remains, so the new period went back out with the failed alarm write.
    EXPECT_EQ(periods().size(), 1);
    // No transaction is left open on the connection after the failure.
    EXPECT_FALSE(DM->AdoConnR.inTransaction());
}

TEST_F(CheckPeriodsTest, WithoutVehiclesAndForGradeB) {
    // With no vehicle at all, the form opens with nothing to select.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from Car"));
    w = new TFmCarAdd;
    show(w);
    MessageBox::Script::clear();
    add(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("먼저 한개이상의 차량내역을 먼저 등록하세요")});
    EXPECT_EQ(app.count(QStringLiteral("CarCheck")), 0);
    delete w;

    // The vehicle list could not be read (the connection went): no vehicle to save the period under.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO) values ('A-1')"));
    open();
    // Reloading the grid while its query is closed leaves no vehicle current, though A-1 exists.
    w->GridCar->reload([this] { w->QyCar.close(); });
    add(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("검사 기간을 저장할 차량을 목록에서 먼저 선택하세요.")});
    EXPECT_EQ(app.count(QStringLiteral("CarCheck")), 0);
    delete w;

    app.loginAs(QStringLiteral("BEE"), GradeB());
    w = new TFmCarAdd;
    // Grade B users get no editing buttons in the group.
    for (QPushButton *b : {w->Periods->btnASave, w->Periods->BtnESave, w->Periods->BtnDel, w->Periods->BtnClear}) EXPECT_FALSE(b->isEnabled());
    // The list print stays available to grade B.
    EXPECT_TRUE(w->Periods->btnGumsaSt->isEnabled());
}

TEST_F(CheckPeriodsTest, InspectionListShowsEveryVehiclesLatestPeriod) {
    // Captures the reports rendered while it lives, so no preview window opens.
    qz::report::PreviewScript previews;
    // The firm's name printed in the report header and summary.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarUser (SANGHO, SAUPNO) values ('한빛중기', '1')"));
    open();
    // With no periods, a message is shown and no report is made.
    click(w->Periods->btnGumsaSt);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, QStringLiteral("출력할 자료가 없습니다."));
    EXPECT_TRUE(qz::report::PreviewScript::previewed().isEmpty());

    period(QStringLiteral("A-1"), QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"), QStringLiteral("안산"));
    period(QStringLiteral("A-1"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("수원"));
    // Z-9 has no Car row, yet its period is still listed.
    period(QStringLiteral("Z-9"), QStringLiteral("2024-03-01"), QStringLiteral("2024-09-30"), QStringLiteral("인천"));   // no such vehicle now
    // Forty vehicles V00 to V39, so 42 latest periods in all with A-1 and Z-9.
    for (int i = 0; i < 40; ++i)
        period(QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
    click(w->Periods->btnGumsaSt);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    const qz::report::Document &doc = qz::report::PreviewScript::previewed().first();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.title, QStringLiteral("차량 검사 현황(최근검사기준)"));
    const qz::report::Page &first = doc.pages.front();
    EXPECT_EQ(first.orientation, QPageLayout::Portrait);
    EXPECT_EQ(first.find(u"QrLbTitle")->text, QStringLiteral("차량 검사 현황(최근검사기준)"));
    EXPECT_TRUE(first.texts().contains(QStringLiteral("검사시행장소")));
    // 20 mm from either side of the paper.
    double left = 210, right = 0;
    // left starts at the paper width 210 and right at 0, so the first item narrows both.
    for (const qz::report::PageItem &item : first.items) {
        left = std::min(left, item.rect.left());
        right = std::max(right, item.rect.right());
    }
    EXPECT_NEAR(left, 20, 0.01);
    // 190 is 20 mm from the right edge of the 210 mm page.
    EXPECT_NEAR(right, 190, 0.01);
    EXPECT_EQ(first.find(u"QrLbUser")->text, QStringLiteral("한빛중기"));
    // The first page holds 40 detail rows.
    EXPECT_EQ(first.detailCount(), 40);
    const auto cars = first.findAll(u"CARNO");
    ASSERT_GE(cars.size(), 2u);
    // The soonest expiry first; a vehicle's older period is not listed.
    EXPECT_EQ(cars[0]->text, QStringLiteral("Z-9"));
    // Z-9 ends 2024-09-30, before A-1's 2024-12-31; A-1 appears once, with its 2024 period.
    EXPECT_EQ(cars[1]->text, QStringLiteral("A-1"));
    // The second row's place is A-1's latest place, not the older period's.
    EXPECT_EQ(first.findAll(u"NAME")[1]->text, QStringLiteral("수원"));
    const qz::report::Page &last = doc.pages.back();
    EXPECT_EQ(last.detailCount(), 40);
    EXPECT_EQ(last.detailCount(true), 38);
    EXPECT_EQ(last.find(u"QrLbUser2")->text, QStringLiteral("한빛중기"));
    // The summary carries the page number beside the firm's name.
    ASSERT_NE(last.find(u"QrPageNo2"), nullptr);
    EXPECT_EQ(last.find(u"QrPageNo2")->text, QStringLiteral("2"));
    // The page number sits on the same line as the firm's name.
    EXPECT_EQ(last.find(u"QrPageNo2")->rect.top(), last.find(u"QrLbUser2")->rect.top());
    // The summary appears only on the last page.
    EXPECT_EQ(first.find(u"QrPageNo2"), nullptr);
}

} // namespace
