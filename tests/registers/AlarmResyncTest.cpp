/*
 * Tests how a vehicle's linked alarm rules follow its latest date. MoveLinkedAlarm works out one
 * rule's move. FindLinkedAlarmMoves gathers a vehicle's moves from CarAlarm and the Alarm
 * catalogue. AskLinkedAlarmMovesAction puts each move's question through MessageBox, and
 * MarkLinkedAlarmMoves writes the moves that were kept. The fixture seeds the catalogue with GUBUN
 * values, which decide which alarms a link covers, inserts rules per vehicle, and reads each rule
 * back as one joined string. Answers are queued on MessageBox::Script before a call and the boxes
 * shown are taken afterwards. Proposing and writing are separate steps, so the table is checked
 * between them.
 */
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "registers/AlarmActions.h"
#include "data/registers/AlarmResync.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// The expected newRunValue is the latest date plus realValue days, less beforeValue when giJun is
// the before value. For example, 2025-06-30 + 365 = 2026-06-30, less 30 = 2026-05-31. 2023-06-30 +
// 365 lands on 2024-06-29 because 2024-02-29 is counted, so the days are counted literally, not as
// a year.
TEST(AlarmResyncRule, DueDatesCountDays) {
    struct Case {
        const char *what;
        QString way, giJun, realValue;
        qint64 before;
        QString latest;
        bool moves;
        QString newRunValue;
    };
    // Only these two ways move a rule; the distance and mileage ways in the cases below never do.
    const QString days = QStringLiteral("일수"), date = QStringLiteral("일자");
    // With the on-the-day giJun, beforeValue is ignored: "date on the day" has 9 before and still
    // lands on the latest date itself.
    const QString onDay = QStringLiteral("당일"), before = QStringLiteral("이전");
    // A blank or empty realValue counts as 0 days. A non-numeric realValue, an empty latest date
    // or a "-  -" latest date gives no move at all.
    const Case cases[] = {
        {"days on the day, over a leap day", days, onDay, QStringLiteral("365"), 0, QStringLiteral("2023-06-30"), true,
         QStringLiteral("2024-06-29")},
        {"days, 30 before", days, before, QStringLiteral("365"), 30, QStringLiteral("2025-06-30"), true, QStringLiteral("2026-05-31")},
        {"days blank counts 0", days, onDay, QStringLiteral("  "), 0, QStringLiteral("2025-06-30"), true, QStringLiteral("2025-06-30")},
        {"days blank, 5 before", days, before, QString(), 5, QStringLiteral("2025-03-03"), true, QStringLiteral("2025-02-26")},
        {"date on the day", date, onDay, QStringLiteral("2024-01-01"), 9, QStringLiteral("2025-06-30"), true,
         QStringLiteral("2025-06-30")},
        {"date, 7 before", date, before, QStringLiteral("2024-01-01"), 7, QStringLiteral("2025-06-30"), true,
         QStringLiteral("2025-06-23")},
        {"distance never", QStringLiteral("운행"), onDay, QStringLiteral("5000"), 0, QStringLiteral("2025-06-30"), false, {}},
        {"mileage never", QStringLiteral("마일"), onDay, QStringLiteral("250000"), 0, QStringLiteral("2025-06-30"), false, {}},
        {"days not a number", days, onDay, QStringLiteral("1년"), 0, QStringLiteral("2025-06-30"), false, {}},
        {"no date left", days, onDay, QStringLiteral("30"), 0, QString(), false, {}},
        {"not a date", date, onDay, QString(), 0, QStringLiteral("-  -"), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LinkedAlarmRule rule;
        rule.alarmName = QStringLiteral("정기검사");
        rule.way = c.way;
        rule.giJun = c.giJun;
        // giJunValue is fixed so that presentDate shows where each way keeps its date: days rules
        // report giJunValue, date rules report the trimmed realValue.
        rule.giJunValue = QStringLiteral("2020-01-01");
        rule.realValue = c.realValue;
        rule.beforeValue = c.before;
        const std::optional<AlarmMove> m = MoveLinkedAlarm(rule, c.latest);
        // ASSERT stops the case when the move's presence differs from the expectation, so m is
        // dereferenced below only when both agree it exists.
        ASSERT_EQ(m.has_value(), c.moves);
        if (!m) continue;
        EXPECT_EQ(m->newRunValue, c.newRunValue);
        // newDate is always the latest date passed in, whatever the way.
        EXPECT_EQ(m->newDate, c.latest);
        EXPECT_EQ(m->presentDate, c.way == days ? QStringLiteral("2020-01-01") : c.realValue.trimmed());
    }
}

// A vehicle's rules against the alarm catalogue, read and written through the database.
class AlarmResyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three alarms share the inspection GUBUN, one has the expiry GUBUN and one has none; only
        // the first three can be linked to the inspection.
        for (const auto &[name, gubun] : {std::pair{"정기검사", "검사일"}, std::pair{"검사예고", "검사일"},
                                          std::pair{"검사거리", "검사일"}, std::pair{"보험만기", "만기일"},
                                          std::pair{"엔진오일", ""}})
            exec(QStringLiteral("insert into Alarm (ALARMNAME, GUBUN) values (:A, :B)"), {QString::fromUtf8(name), QString::fromUtf8(gubun)});
    }

    // Values bind by position to :A, :B, …, so the SQL must name its parameters in that letter
    // order.
    void exec(const QString &sql, const QStringList &values) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, sql);
        for (int i = 0; i < values.size(); ++i) q.bind(QStringLiteral("%1").arg(QChar(u'A' + i)), values[i]);
        q.exec();
    }

    // free defaults to 0, which the tests treat as an active rule; 1 marks a released one.
    void rule(const QString &carNo, const QString &name, const QString &way, const QString &giJun, const QString &giJunValue,
              const QString &realValue, int before, const QString &runValue, int free = 0) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarAlarm (CARNO, ALARMNAME, ALARMWAY, GIJUN, GIJUNVALUE, REALVALUE, "
                                                   "BEFOREVALUE, RUNVALUE, ALARMFREE, USERNO) values (:C, :N, :W, :G, :GV, :RV, :B, "
                                                   ":RUN, :F, 'KIM')"));
        q.bind(QStringLiteral("C"), carNo).bind(QStringLiteral("N"), name).bind(QStringLiteral("W"), way);
        q.bind(QStringLiteral("G"), giJun).bind(QStringLiteral("GV"), giJunValue).bind(QStringLiteral("RV"), realValue);
        q.bindInt(QStringLiteral("B"), before).bind(QStringLiteral("RUN"), runValue).bindInt(QStringLiteral("F"), free);
        q.exec();
    }

    // GiJunValue|RealValue|RunValue|AlarmFree of a rule.
    QString state(const QString &carNo, const QString &name) {
        // Only GIJUNVALUE and REALVALUE are coalesced, so a null in either reads as an empty field
        // between the bars.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select coalesce(GIJUNVALUE, ''), coalesce(REALVALUE, ''), RUNVALUE, ALARMFREE "
                                                   "from CarAlarm where CARNO=:C and ALARMNAME=:N"));
        q.bind(QStringLiteral("C"), carNo).bind(QStringLiteral("N"), name).open();
        // A missing rule reads as "(none)" rather than failing.
        if (q.isEmpty()) return QStringLiteral("(none)");
        return QStringList{q.field(0).asText(), q.field(1).asText(), q.field(2).asText(), q.field(3).asText()}.join(u'|');
    }

    // What the windows do: the rules propose, the user answers.
    LinkedAlarmMoves decide(const QString &carNo, const QString &latest, const AlarmLink &link = InspectionAlarmLink()) {
        // The proposal is made first and then asked; only the moves answered Yes come back, as the
        // first test shows when No then Yes leaves one move.
        return AskLinkedAlarmMovesAction(nullptr, FindLinkedAlarmMoves(app.conn(), carNo, link, latest));
    }

    // The write runs in its own transaction and returns the count MarkLinkedAlarmMoves reports.
    int write(const LinkedAlarmMoves &moves) {
        app.conn().startTransaction();
        const int n = MarkLinkedAlarmMoves(app.conn(), moves);
        app.conn().commit();
        return n;
    }

    qz::test::AppFixture app;
    // The tests reach the script only through static calls such as queueYes and takeShown.
    MessageBox::Script script;
};

TEST_F(AlarmResyncTest, AsksPerDifferingDateRuleAndMovesTheOnesAnsweredYes) {
    // A days rule keeps its date in GIJUNVALUE; it is released (free 1) and its run value is
    // 2024-06-30 + 365 − 30.
    rule(QStringLiteral("A-1"), QStringLiteral("정기검사"), QStringLiteral("일수"), QStringLiteral("이전"), QStringLiteral("2024-06-30"),
         QStringLiteral("365"), 30, QStringLiteral("2025-05-31"), 1);
    // A date rule keeps its date in REALVALUE, with GIJUNVALUE a single space.
    rule(QStringLiteral("A-1"), QStringLiteral("검사예고"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
         QStringLiteral("2024-06-30"), 0, QStringLiteral("2024-06-30"));
    // A distance rule under an inspection alarm stays a distance rule.
    rule(QStringLiteral("A-1"), QStringLiteral("검사거리"), QStringLiteral("운행"), QStringLiteral("당일"), QStringLiteral("12000"),
         QStringLiteral("5000"), 0, QStringLiteral("0017000"));
    // Not linked to the inspection, and another vehicle's rule.
    rule(QStringLiteral("A-1"), QStringLiteral("보험만기"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
         QStringLiteral("2024-01-01"), 0, QStringLiteral("2024-01-01"));
    // Same alarm name on B-2: it must not be touched by A-1's resync.
    rule(QStringLiteral("B-2"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
         QStringLiteral("2024-01-01"), 0, QStringLiteral("2024-01-01"));

    // Answers are used in question order, which is alarm-name order, so the No goes to 검사예고.
    MessageBox::Script::queueNo();    // 검사예고 (names in order)
    MessageBox::Script::queueYes();   // 정기검사
    const LinkedAlarmMoves moves = decide(QStringLiteral("A-1"), QStringLiteral("2025-06-30"));
    const QList<MessageBox::Shown> asked = MessageBox::Script::takeShown();
    // The distance rule, the expiry alarm and B-2's rule raise no question.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].caption, QStringLiteral("질문"));
    EXPECT_EQ(asked[0].text, QStringLiteral("알람명칭 : 검사예고,  알람 검사일 : 2024-06-30,  현재 차량 최근 검사일 : 2025-06-30\r\r"
                                            "검사일이 다릅니다.  자동으로 최근 검사일로 알람 설정을 변경할까요?"));
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("알람명칭 : 정기검사,  알람 검사일 : 2024-06-30,")));
    ASSERT_EQ(moves.moves.size(), 1u);
    // Nothing is written before the second step.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("정기검사")), QStringLiteral("2024-06-30|365|2025-05-31|1"));

    // Only the rule answered Yes is written.
    EXPECT_EQ(write(moves), 1);
    // Released before, active again.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("정기검사")), QStringLiteral("2025-06-30|365|2026-05-31|0"));
    // The rule answered No keeps all its values.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("검사예고")), QStringLiteral(" |2024-06-30|2024-06-30|0"));
    // The run value "0017000" stays as stored; a distance rule is never reformatted.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("검사거리")), QStringLiteral("12000|5000|0017000|0"));
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("보험만기")), QStringLiteral(" |2024-01-01|2024-01-01|0"));
    EXPECT_EQ(state(QStringLiteral("B-2"), QStringLiteral("정기검사")), QStringLiteral(" |2024-01-01|2024-01-01|0"));

    // Already on the latest date: not asked again.
    MessageBox::Script::queueYes();
    const LinkedAlarmMoves again = decide(QStringLiteral("A-1"), QStringLiteral("2025-06-30"));
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 1) << "only the rule answered No is asked again";
    EXPECT_EQ(write(again), 1);
    // For a date rule, the move puts the latest date into both REALVALUE and RUNVALUE.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("검사예고")), QStringLiteral(" |2025-06-30|2025-06-30|0"));
}

TEST_F(AlarmResyncTest, NoDateLeftTouchesNothingAndAChangedRuleIsLeftToWhoChangedIt) {
    rule(QStringLiteral("A-1"), QStringLiteral("정기검사"), QStringLiteral("일수"), QStringLiteral("당일"), QStringLiteral("2024-06-30"),
         QStringLiteral("365"), 0, QStringLiteral("2025-06-30"));
    rule(QStringLiteral("A-1"), QStringLiteral("검사예고"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
         QStringLiteral("2024-06-30"), 0, QStringLiteral("2024-06-30"));
    // An empty date and "-  -" both mean no date is left; without OfferRelease that yields no
    // move, no question and nothing written.
    for (const QString &none : {QString(), QStringLiteral("-  -")}) {
        const LinkedAlarmMoves moves = decide(QStringLiteral("A-1"), none);
        EXPECT_TRUE(moves.moves.empty());
        EXPECT_TRUE(MessageBox::Script::takeShown().isEmpty());
        EXPECT_EQ(write(moves), 0);
    }
    // The days rule keeps its old date and stays active.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("정기검사")), QStringLiteral("2024-06-30|365|2025-06-30|0"));

    MessageBox::Script::queueYes();
    MessageBox::Script::queueYes();
    // 2025-01-10 differs from both rules, so both are proposed and both answered Yes.
    const LinkedAlarmMoves moves = decide(QStringLiteral("A-1"), QStringLiteral("2025-01-10"));
    ASSERT_EQ(moves.moves.size(), 2u);
    // Another user moves one rule while the question was up.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update CarAlarm set GIJUNVALUE='2024-12-01', RUNVALUE='2025-12-01' "
                                         "where ALARMNAME='정기검사'"));
    // Only one row is written: a rule whose stored values no longer match the proposal is skipped,
    // and 정기검사 keeps the other user's values.
    EXPECT_EQ(write(moves), 1);
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("정기검사")), QStringLiteral("2024-12-01|365|2025-12-01|0"));
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("검사예고")), QStringLiteral(" |2025-01-10|2025-01-10|0"));
}

// The rules only propose: every move with its question, nothing asked and nothing written.
TEST_F(AlarmResyncTest, AProposalAsksNothingAndCarriesEachQuestion) {
    rule(QStringLiteral("A-1"), QStringLiteral("정기검사"), QStringLiteral("일수"), QStringLiteral("이전"), QStringLiteral("2024-06-30"),
         QStringLiteral("365"), 30, QStringLiteral("2025-05-31"));
    rule(QStringLiteral("A-1"), QStringLiteral("검사예고"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
         QStringLiteral("2024-06-30"), 0, QStringLiteral("2024-06-30"));
    // Called directly, without the asking step.
    const LinkedAlarmMoves moved = FindLinkedAlarmMoves(app.conn(), QStringLiteral("A-1"), InspectionAlarmLink(),
                                                        QStringLiteral("2025-06-30"));
    // With no date and OfferRelease, each linked rule gets a release move instead of being
    // dropped.
    const LinkedAlarmMoves released = FindLinkedAlarmMoves(app.conn(), QStringLiteral("A-1"), InspectionAlarmLink(), QString(),
                                                           NoDateLeft::OfferRelease);
    // shown() rather than takeShown(): this checks that no box was shown by either proposal.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    ASSERT_EQ(moved.moves.size(), 2u);
    EXPECT_EQ(moved.moves[0].question,
              QStringLiteral("알람명칭 : 검사예고,  알람 검사일 : 2024-06-30,  현재 차량 최근 검사일 : 2025-06-30\r\r"
                             "검사일이 다릅니다.  자동으로 최근 검사일로 알람 설정을 변경할까요?"));
    // Worked value: 2025-06-30 + 365 = 2026-06-30, less 30 = 2026-05-31.
    EXPECT_EQ(moved.moves[1].newRunValue, QStringLiteral("2026-05-31"));
    ASSERT_EQ(released.moves.size(), 2u);
    // The second move, 정기검사 in name order, is a release.
    EXPECT_TRUE(released.moves[1].release);
    EXPECT_EQ(released.moves[1].question,
              QStringLiteral("알람명칭 : 정기검사,  알람 검사일 : 2024-06-30,  현재 차량 최근 검사일 : 없음\r\r"
                             "검사일이 남아 있지 않습니다.  이 알람의 발생을 해제할까요?"));
    // Neither proposal wrote anything: the dates stay and free is still 0.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("정기검사")), QStringLiteral("2024-06-30|365|2025-05-31|0"));
}

TEST_F(AlarmResyncTest, InsuranceLinksAskWithTheirOwnWords) {
    // A days rule under the expiry alarm: 2025-03-01 + 30 = 2025-03-31, less 3 = 2025-03-28.
    rule(QStringLiteral("A-1"), QStringLiteral("보험만기"), QStringLiteral("일수"), QStringLiteral("이전"), QStringLiteral("2024-03-01"),
         QStringLiteral("30"), 3, QStringLiteral("2024-03-28"));
    MessageBox::Script::queueYes();
    // The expiry link picks the expiry GUBUN alarm and words its question with its own date name.
    const LinkedAlarmMoves moves = decide(QStringLiteral("A-1"), QStringLiteral("2025-03-01"), InsuranceExpiryAlarmLink());
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("알람명칭 : 보험만기,  알람 보험 만기일 : 2024-03-01,  현재 차량 최근 보험 만기일 : 2025-03-01\r\r"
                                         "보험 만기일이 다릅니다.  자동으로 최근 보험 만기일로 알람 설정을 변경할까요?")});
    EXPECT_EQ(write(moves), 1);
    // As with any days rule, GIJUNVALUE takes the latest date while REALVALUE keeps the 30 days.
    EXPECT_EQ(state(QStringLiteral("A-1"), QStringLiteral("보험만기")), QStringLiteral("2025-03-01|30|2025-03-28|0"));

    // The instalment link is checked only for its fields; no rule uses it here.
    const AlarmLink instalment = InsuranceInstalmentAlarmLink();
    EXPECT_EQ(instalment.gubun, QStringLiteral("분납일"));
    EXPECT_TRUE(instalment.dateQuestion.startsWith(u' '));
    EXPECT_FALSE(instalment.daysQuestion.startsWith(u' '));
}

} // namespace
