/*
 * Tests MessageBox in scripted mode, where no box is displayed. A Script member turns the mode on
 * for each test. Questions take answers from a queue in order, and every call is recorded as a
 * Shown entry with its kind, caption, text and answer. SetUp sets the application display name so
 * empty captions can be checked against it, and TearDown clears the name again. displayText is
 * tested on its own for line-break conversion.
 */
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::setApplicationDisplayName(QStringLiteral("QINT reze")); }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(QString()); }

    // Built before each test and destroyed after it; the scope test shows that leaving a Script's
    // scope ends scripted mode.
    MessageBox::Script script;
};

TEST_F(MessageBoxTest, QuestionsTakeQueuedAnswersInOrderAndEveryBoxIsRecorded) {
    // information and error take no queued answer, so the three answers go in order to the two
    // questions and to choose: Yes, No, Cancel.
    MessageBox::Script::queueYes();
    MessageBox::Script::queueNo();
    MessageBox::Script::queueAnswer(QMessageBox::Cancel);

    MessageBox::information(nullptr, QStringLiteral("저장되었습니다."));
    EXPECT_TRUE(MessageBox::question(nullptr, QStringLiteral("정말로 종료 하시겠습니까?"), QStringLiteral("종료확인")));
    // The default button does not decide a scripted answer.
    EXPECT_FALSE(MessageBox::question(nullptr, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                      QStringLiteral("질문"), false));
    MessageBox::error(nullptr, QStringLiteral("자료를 삭제시 오류가 발생하였습니다."), QStringLiteral("오류"));
    EXPECT_EQ(MessageBox::choose(nullptr, QStringLiteral("저장할까요?"), QStringLiteral("확인"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes),
              QMessageBox::Cancel);

    // information and error record Ok as their answer, and information with no caption records the
    // display name.
    const QList<MessageBox::Shown> shown = MessageBox::Script::shown();
    ASSERT_EQ(shown.size(), 5);
    const struct {
        MessageBox::Kind kind;
        const char16_t *caption;
        const char16_t *text;
        QMessageBox::StandardButton answer;
    } expected[] = {
        {MessageBox::Kind::Information, u"QINT reze", u"저장되었습니다.", QMessageBox::Ok},
        {MessageBox::Kind::Question, u"종료확인", u"정말로 종료 하시겠습니까?", QMessageBox::Yes},
        {MessageBox::Kind::Question, u"질문", u"지금 선택한 자료를 삭제 하시겠습니까?", QMessageBox::No},
        {MessageBox::Kind::Error, u"오류", u"자료를 삭제시 오류가 발생하였습니다.", QMessageBox::Ok},
        {MessageBox::Kind::Choose, u"확인", u"저장할까요?", QMessageBox::Cancel},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i].kind, expected[i].kind) << i;
        EXPECT_EQ(shown[i].caption, QString::fromUtf16(expected[i].caption)) << i;
        EXPECT_EQ(shown[i].text, QString::fromUtf16(expected[i].text)) << i;
        EXPECT_EQ(shown[i].answer, expected[i].answer) << i;
    }
    // The queue is used up, and each question found a queued answer rather than falling back to
    // its default.
    EXPECT_EQ(MessageBox::Script::pendingAnswers(), 0);
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);

    // takeShown returns the records and empties the list, while shown only reads it.
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 5);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST_F(MessageBoxTest, EmptyCaptionIsTheApplicationTitle) {
    MessageBox::Script::queueNo();
    MessageBox::error(nullptr, QStringLiteral("a"));
    MessageBox::question(nullptr, QStringLiteral("b"), QString());
    const QList<MessageBox::Shown> shown = MessageBox::Script::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, QStringLiteral("QINT reze"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("QINT reze"));
}

TEST_F(MessageBoxTest, UnscriptedQuestionsTakeTheDefaultButtonAndAreCounted) {
    // With nothing queued, each question takes its default button: q1, with no fourth argument,
    // answers yes; q2, passing true, answers no; q3 gets its Cancel default.
    EXPECT_TRUE(MessageBox::question(nullptr, QStringLiteral("q1"), QStringLiteral("질문")));
    EXPECT_FALSE(MessageBox::question(nullptr, QStringLiteral("q2"), QStringLiteral("질문"), true));
    EXPECT_EQ(MessageBox::choose(nullptr, QStringLiteral("q3"), QString(), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel),
              QMessageBox::Cancel);
    // An answer the box does not offer is a mistake in the test, not an answer.
    MessageBox::Script::queueAnswer(QMessageBox::Ok);
    EXPECT_FALSE(MessageBox::question(nullptr, QStringLiteral("q4"), QStringLiteral("질문"), true));
    // The unfitting Ok is still taken off the queue; q4 falls back to its default and counts as
    // unscripted, which makes the count 4.
    EXPECT_EQ(MessageBox::Script::pendingAnswers(), 0);

    MessageBox::information(nullptr, QStringLiteral("no answer needed"));
    // information asks nothing, so it does not add to the count.
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 4);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("q3"), QStringLiteral("q4"),
                           QStringLiteral("no answer needed")}));

    MessageBox::Script::clear();
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST_F(MessageBoxTest, ScriptObjectEndsScriptedModeWhenItGoesOutOfScope) {
    // Switches off the fixture's script so the inner object is seen turning the mode on and off by
    // itself.
    MessageBox::Script::end();
    EXPECT_FALSE(MessageBox::Script::active());
    {
        MessageBox::Script inner;
        EXPECT_TRUE(MessageBox::Script::active());
        MessageBox::information(nullptr, QStringLiteral("x"));
        EXPECT_EQ(MessageBox::Script::shown().size(), 1);
    }
    EXPECT_FALSE(MessageBox::Script::active());
    // Turning the mode on again shows nothing carried over from the inner script's record.
    MessageBox::Script::begin();
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << "a new script starts clean";
}

TEST(MessageBoxText, WindowsLineBreaksBecomeNewlines) {
    // Each lone \r becomes a newline and \r\n becomes one newline, so "\r\r" gives two.
    EXPECT_EQ(MessageBox::displayText(QStringLiteral("서버와 접속시 에러\r\r확인해 주세요.\r\nok")),
              QStringLiteral("서버와 접속시 에러\n\n확인해 주세요.\nok"));
}

} // namespace
