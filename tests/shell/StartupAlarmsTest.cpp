/*
 * Tests the maintenance alarms shown at start-up: which CarAlarm rules count as due on a given
 * day, when the alarm window appears, and what its close, keys and tick boxes write. The fixture
 * logs in as KIM with grade A, writes Alarm, CarAlarm and CarOil rows through its helpers, and
 * either reads due alarms with ReadDueAlarms or opens TFmAlarmShow itself. RunStartupAlarms is
 * also driven whole, and then its modal window is answered through whenModal. The
 * MessageBox::Script member records every message, so tests can check what was told, and teardown
 * expects no question went unanswered.
 */
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "shell/FmAlarmShow.h"
#include "shell/StartupAlarms.h"
#include "support/AppFixture.h"
#include "support/Typing.h"
#include "support/Opened.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// Dates are written with the same formatter the database code uses, so expected texts compare
// equal to what ReadDueAlarms returns.
QString day(const QDate &d) { return qz::db::dateText(d); }

class StartupAlarmsTest : public ::testing::Test {
protected:
    // Members are built before SetUp in declaration order, so fixedDay is already in place when
    // app is built and when the login runs.
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), GradeA()); }
    // Deleting a null pointer does nothing, so a test whose window already closed and was
    // destroyed passes through here unchanged.
    void TearDown() override {
        delete own.data();
        delete qz::test::opened<TFmAlarmShow>().data();
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    // The Alarm row is upserted first so that several cars can share one alarm name without a
    // duplicate insert. A run value of exactly ten characters, such as "2025-03-09", makes a date
    // rule (일자) whose REALVALUE is the same text. Any other length makes a mileage rule (마일) whose
    // REALVALUE drops the first two characters, so "0017000" becomes "17000". A free value of 1
    // writes a rule that is already released.
    void rule(const QString &carNo, const QString &name, const QString &runValue, int free = 0,
              const QString &userNo = QStringLiteral("KIM")) {
        qz::db::Query a(app.conn(), qz::db::kStatementKey, QStringLiteral("update or insert into Alarm (ALARMNAME) values (:N) matching (ALARMNAME)"));
        a.bind(QStringLiteral("N"), name).exec();
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarAlarm (CARNO, ALARMNAME, ALARMWAY, GIJUNVALUE, REALVALUE, RUNVALUE, "
                                                   "ALARMFREE, USERNO) values (:C, :N, :W, :G, :R, :RUN, :F, :U)"));
        const bool date = runValue.size() == 10;
        q.bind(QStringLiteral("C"), carNo).bind(QStringLiteral("N"), name);
        q.bind(QStringLiteral("W"), date ? QStringLiteral("일자") : QStringLiteral("마일"));
        q.bind(QStringLiteral("G"), QStringLiteral(" ")).bind(QStringLiteral("R"), date ? runValue : runValue.mid(2));
        q.bind(QStringLiteral("RUN"), runValue).bindInt(QStringLiteral("F"), free).bind(QStringLiteral("U"), userNo).exec();
    }

    // A fuel row gives the vehicle its current mileage.
    void mileage(const QString &carNo, int km) {
        // Each call adds one more row, so a car can have several readings; the due test relies on
        // the highest of them.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarOil (CARNO, CARMILE, OILDANGA, OILMONEY) values (:C, :M, 0, 0)"));
        q.bind(QStringLiteral("C"), carNo).bindInt(QStringLiteral("M"), km).exec();
    }

    // "car/name/now" of each due alarm of `owner` (empty: every user's).
    QStringList collect(const QDate &today, const QString &owner = QString()) {
        QStringList out;
        // Entries keep the order ReadDueAlarms returns, and the tests compare whole lists, so that
        // order is part of what they check.
        for (const DueAlarm &a : ReadDueAlarms(app.conn(), today, owner))
            out << a.carNo + u'/' + a.alarmName + u'/' + a.nowValue;
        return out;
    }

    // Only the first matching row is read; each test writes at most one rule per car and name, so
    // that is the rule itself. The value comes back as text, "0" or "1".
    QString freeOf(const QString &carNo, const QString &name) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select ALARMFREE from CarAlarm where CARNO=:C and ALARMNAME=:N"));
        q.bind(QStringLiteral("C"), carNo).bind(QStringLiteral("N"), name).open();
        return q.field(0).asText();
    }

    // The window is built from the same due-alarm read the start-up uses, for the owner ListOwner
    // gives. It is kept in own so teardown can delete it if the test leaves it open, and it is
    // activated so that key clicks reach a focused grid.
    TFmAlarmShow *window(const QDate &today) {
        auto *w = new TFmAlarmShow(ReadDueAlarms(app.conn(), today, ListOwner()), today);
        own = w;
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Ticks a row's release box as the user does: the cell, then Space.
    static void tick(TFmAlarmShow *w, int row) {
        w->GridAlarm->setFocus();
        w->GridAlarm->setCurrentCell(row, TFmAlarmShow::ColRelease);
        QTest::keyClick(w->GridAlarm, Qt::Key_Space);
    }

    // Closed windows go away through deferred deletion; sending those events now lets a test check
    // right after a close that its QPointer has become null.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The suppression settings sit in section VESK of KELM.INI in the fixture's program folder.
    QString kelm(const QString &key) {
        return qz::os::Profile::readString(app.file(QStringLiteral("KELM.INI")), QStringLiteral("VESK"), key);
    }

    // The start-up's alarms compare their dates with today.
    qz::os::FixedToday fixedDay{QDate(2025, 3, 10)};
    qz::test::AppFixture app;
    QPointer<TFmAlarmShow> own;   // the window a test opened itself
    // It lives as long as the test, so every message shown during the test is recorded and can be
    // inspected.
    MessageBox::Script script;
};

TEST_F(StartupAlarmsTest, DueDatesAndMileagesAroundTheirDueValues) {
    // With today 2025-03-10, 어제 and 오늘 are due, 내일 is not yet due, 해제됨 is released, and 없는날 is not
    // a real date. 엔진오일 on M-1 meets 17000, while 타이어 at 17001 and M-2 at 16999 fall short. N-0
    // has no fuel row at all.
    const QDate today(2025, 3, 10);
    rule(QStringLiteral("가-1"), QStringLiteral("어제"), QStringLiteral("2025-03-09"));
    rule(QStringLiteral("가-1"), QStringLiteral("오늘"), QStringLiteral("2025-03-10"));
    rule(QStringLiteral("가-1"), QStringLiteral("내일"), QStringLiteral("2025-03-11"));
    rule(QStringLiteral("가-1"), QStringLiteral("해제됨"), QStringLiteral("2024-01-01"), 1);
    rule(QStringLiteral("가-1"), QStringLiteral("없는날"), QStringLiteral("2025-02-30"));
    mileage(QStringLiteral("M-1"), 17000);
    mileage(QStringLiteral("M-1"), 12000);   // the highest reading counts
    mileage(QStringLiteral("M-2"), 16999);
    mileage(QStringLiteral("M-3"), 9000);    // "0017000" <= "9000" as texts, but not as mileages
    rule(QStringLiteral("M-1"), QStringLiteral("엔진오일"), QStringLiteral("0017000"));
    rule(QStringLiteral("M-1"), QStringLiteral("타이어"), QStringLiteral("0017001"));
    rule(QStringLiteral("M-1"), QStringLiteral("해제된마일"), QStringLiteral("0010000"), 1);
    rule(QStringLiteral("M-2"), QStringLiteral("엔진오일"), QStringLiteral("0017000"));
    rule(QStringLiteral("M-3"), QStringLiteral("엔진오일"), QStringLiteral("0017000"));
    rule(QStringLiteral("N-0"), QStringLiteral("엔진오일"), QStringLiteral("0000001"));   // no mileage known
    rule(QStringLiteral("a-1"), QStringLiteral("소문자"), QStringLiteral("2025-01-01"));
    rule(QStringLiteral("B-1"), QStringLiteral("남의것"), QStringLiteral("2025-01-01"), 0, QStringLiteral("LEE"));

    // A due date rule reports today as its now value, and a mileage rule reports the current
    // mileage. The cars are listed in code-point order, so B-1 and M-1 come before a-1, and all
    // three come before 가-1.
    const QStringList expected{QStringLiteral("B-1/남의것/2025-03-10"), QStringLiteral("M-1/엔진오일/17000"),
                               QStringLiteral("a-1/소문자/2025-03-10"), QStringLiteral("가-1/어제/2025-03-10"),
                               QStringLiteral("가-1/오늘/2025-03-10")};
    EXPECT_EQ(collect(today), expected);
    // A user who sees only his own rows.
    QStringList own = expected;
    // The first entry is B-1, whose rule belongs to LEE, so KIM's own list is the rest.
    own.removeFirst();
    EXPECT_EQ(collect(today, QStringLiteral("KIM")), own);
    // On the 9th only 어제 is reached, which leaves three: M-1 엔진오일, a-1 and 어제.
    EXPECT_EQ(collect(QDate(2025, 3, 9), QStringLiteral("KIM")).size(), 3) << "the day before, only 어제 of the dates";

    // An older database keeps the current mileage as a number.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop view MAXMILE"));
    // The view is replaced by a table of integers, and the same list must result, so mileages are
    // compared as numbers in both forms.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create table MAXMILE (CARNO varchar(30), NOWMILE integer)"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into MAXMILE values ('M-1', 17000)"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into MAXMILE values ('M-2', 16999)"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into MAXMILE values ('M-3', 9000)"));
    EXPECT_EQ(collect(today), expected);
}

TEST_F(StartupAlarmsTest, ShownUnlessSuppressedForTodayButCollectedEitherWay) {
    const QDate today = qz::os::today();
    rule(QStringLiteral("A-1"), QStringLiteral("정기검사"), day(today));
    struct Case {
        const char *what;
        QString date, use;
        bool shown;
    };
    // The window is hidden only when DATE is today and TodayUse is NOTUSE; a suppression from
    // yesterday, or USE today, still shows it.
    const Case cases[] = {
        {"nothing set", QString(), QString(), true},
        {"suppressed yesterday", day(today.addDays(-1)), QStringLiteral("NOTUSE"), true},
        {"suppressed today", day(today), QStringLiteral("NOTUSE"), false},
        {"today, in use", day(today), QStringLiteral("USE"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("DATE"), c.date);
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("TodayUse"), c.use);
        bool seen = false;
        if (c.shown) {
            qz::test::whenModal<TFmAlarmShow>([&](TFmAlarmShow *w) {
                seen = true;
                QApplication::setActiveWindow(w);
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                w->GridAlarm->setFocus();
                EXPECT_EQ(w->GridAlarm->rowCount(), 1);
                EXPECT_FALSE(w->CbAlarm->isChecked()) << "the box starts unticked every time";
                // F12 closes the window without writing anything, which ends the modal wait inside
                // RunStartupAlarms.
                QTest::keyClick(w->GridAlarm, Qt::Key_F12);
            });
        }
        const StartupAlarmsOutcome out = RunStartupAlarms();
        settle();
        // The due alarm is collected whether or not the window was shown.
        EXPECT_EQ(out.collected, 1);
        EXPECT_EQ(out.shown, c.shown);
        EXPECT_EQ(seen, c.shown);
        EXPECT_TRUE(qz::test::opened<TFmAlarmShow>().isNull());
    }
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    // Nothing due: no window at all.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update CarAlarm set ALARMFREE=1"));
    const StartupAlarmsOutcome none = RunStartupAlarms();
    EXPECT_EQ(none.collected, 0);
    EXPECT_FALSE(none.shown);
}

TEST_F(StartupAlarmsTest, CloseReleasesTheTickedRowsStillAsListedAndTheKeysWriteNothing) {
    const QDate today = qz::os::today();
    rule(QStringLiteral("A-1"), QStringLiteral("검사"), day(today.addDays(-3)));
    rule(QStringLiteral("A-2"), QStringLiteral("보험"), day(today));
    rule(QStringLiteral("A-3"), QStringLiteral("오일"), day(today.addDays(-1)));

    // F12, Esc and the window system's close (Alt+F4) after ticking: nothing is written.
    for (Qt::Key key : {Qt::Key_F12, Qt::Key_Escape, Qt::Key_unknown}) {
        QPointer<TFmAlarmShow> w = window(today);
        tick(w, 0);
        ASSERT_TRUE(w->released(0));
        if (key == Qt::Key_unknown) w->close();
        else QTest::keyClick(w->GridAlarm, key);
        settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(freeOf(QStringLiteral("A-1"), QStringLiteral("검사")), QStringLiteral("0"));
    }

    QPointer<TFmAlarmShow> w = window(today);
    ASSERT_EQ(w->GridAlarm->rowCount(), 3);
    // Row 1 is 보험, due today, so its now value is today's date.
    EXPECT_EQ(w->GridAlarm->item(1, TFmAlarmShow::ColNowValue)->text(), day(today));
    // "전체 알람 경보 발생 해제" ticks every row, and unticking clears them.
    QTest::mouseClick(w->CbFree, Qt::LeftButton);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(w->released(r));
    QTest::mouseClick(w->CbFree, Qt::LeftButton);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(w->released(r));
    tick(w, 0);
    tick(w, 1);
    // Another user moves 보험 to a new due date while the window is up.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update CarAlarm set RUNVALUE='2099-01-01' where ALARMNAME='보험'"));
    // An unticked rule someone else released stays released.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update CarAlarm set ALARMFREE=1 where ALARMNAME='오일'"));
    // Only rows that are ticked and still as listed are released. 검사 becomes 1; 보험 stays 0 because
    // its RUNVALUE changed after it was read; 오일 keeps the 1 written by someone else.
    QTest::mouseClick(w->BtnClose, Qt::LeftButton);
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(freeOf(QStringLiteral("A-1"), QStringLiteral("검사")), QStringLiteral("1"));
    EXPECT_EQ(freeOf(QStringLiteral("A-2"), QStringLiteral("보험")), QStringLiteral("0"));
    EXPECT_EQ(freeOf(QStringLiteral("A-3"), QStringLiteral("오일")), QStringLiteral("1"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

// The rule belongs to CEE and is shown to both users. Neither box can be used, a tick on the grid
// marks nothing, and closing leaves ALARMFREE at 0.
TEST_F(StartupAlarmsTest, GradesBAndCChangeNothing) {
    const QDate today = qz::os::today();
    rule(QStringLiteral("A-1"), QStringLiteral("검사"), day(today), 0, QStringLiteral("CEE"));
    for (const QString &grade : {GradeB(), GradeC()}) {
        SCOPED_TRACE(grade.toStdString());
        app.loginAs(grade == GradeB() ? QStringLiteral("BEE") : QStringLiteral("CEE"), grade);
        QPointer<TFmAlarmShow> w = window(today);
        ASSERT_EQ(w->GridAlarm->rowCount(), 1);
        EXPECT_FALSE(w->CbAlarm->isEnabled());
        EXPECT_FALSE(w->CbFree->isEnabled());
        tick(w, 0);
        EXPECT_FALSE(w->released(0));
        QTest::mouseClick(w->BtnClose, Qt::LeftButton);
        settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(freeOf(QStringLiteral("A-1"), QStringLiteral("검사")), QStringLiteral("0"));
    }
}

TEST_F(StartupAlarmsTest, TodaysSuppressionIsWrittenAtOnceOrTakenBack) {
    const QDate today = qz::os::today();
    rule(QStringLiteral("A-1"), QStringLiteral("검사"), day(today));
    QPointer<TFmAlarmShow> w = window(today);
    // The box writes today's date and NOTUSE to KELM.INI as soon as it is ticked, and unticking
    // writes USE, without waiting for the window to close.
    QTest::mouseClick(w->CbAlarm, Qt::LeftButton);
    EXPECT_EQ(kelm(QStringLiteral("DATE")), day(today));
    EXPECT_EQ(kelm(QStringLiteral("TodayUse")), QStringLiteral("NOTUSE"));
    EXPECT_TRUE(AlarmsSuppressedToday(today));
    QTest::mouseClick(w->CbAlarm, Qt::LeftButton);
    EXPECT_EQ(kelm(QStringLiteral("TodayUse")), QStringLiteral("USE"));
    EXPECT_FALSE(AlarmsSuppressedToday(today));

    // The settings file cannot be written: the box does not claim what was not kept.
    app.removeFile(QStringLiteral("KELM.INI"));
    // A folder with the settings file's name makes the write fail. The box then stays unticked and
    // one message names the file.
    ASSERT_TRUE(QDir(app.dir()).mkdir(QStringLiteral("KELM.INI")));
    QTest::mouseClick(w->CbAlarm, Qt::LeftButton);
    EXPECT_FALSE(w->CbAlarm->isChecked());
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts().first().contains(QStringLiteral("KELM.INI")));
    EXPECT_FALSE(AlarmsSuppressedToday(today));
}

TEST_F(StartupAlarmsTest, AFailedReleaseWritesNothingAndKeepsTheWindow) {
    const QDate today = qz::os::today();
    rule(QStringLiteral("A-1"), QStringLiteral("검사"), day(today));
    rule(QStringLiteral("A-2"), QStringLiteral("보험"), day(today));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_TEST_REFUSED 'refused'"));
    // The trigger refuses any update of A-2's rule, so a release of both rows fails partway.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger QZ_TEST_NO_RELEASE for CARALARM before update as begin "
                                         "if (new.CARNO = 'A-2') then exception QZ_TEST_REFUSED; end"));
    QPointer<TFmAlarmShow> w = window(today);
    QTest::mouseClick(w->CbFree, Qt::LeftButton);
    QTest::mouseClick(w->BtnClose, Qt::LeftButton);
    settle();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("알람 발생 해제를 저장 중 오류가 발생하였습니다.")});
    // A-1 also stays at 0, so both releases are undone together, and no transaction is left open
    // on the connection.
    EXPECT_EQ(freeOf(QStringLiteral("A-1"), QStringLiteral("검사")), QStringLiteral("0"));
    EXPECT_FALSE(DM->AdoConnR.inTransaction());
}

TEST_F(StartupAlarmsTest, AnAlarmQueryThatFailsIsToldAndTheStartUpGoesOn) {
    rule(QStringLiteral("A-1"), QStringLiteral("검사"), day(qz::os::today()));
    // Without the MAXMILE view the due-alarm query fails. The outcome reports the failure, no
    // window opens, and exactly one message tells of it.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop view MAXMILE"));
    const StartupAlarmsOutcome out = RunStartupAlarms();
    EXPECT_TRUE(out.failed);
    EXPECT_FALSE(out.shown);
    EXPECT_TRUE(qz::test::opened<TFmAlarmShow>().isNull());
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts().first().startsWith(QStringLiteral("정비 알람 자료를 읽는 중 오류가 발생하여")));
}

} // namespace
