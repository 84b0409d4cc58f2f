#include "RegisterKit.h"

#include "platform/ui/MessageBox.h"
#include "registers/FmCarMemo.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"
#include "support/TempDb.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

const QString kSaved = QStringLiteral("저장하였습니다.");
const QString kChangedMeanwhile = QStringLiteral("다른 PC에서 상황판 내용이 변경되었습니다.\r\r지금 화면의 내용으로 덮어쓰시겠습니까?");

class FmCarMemoTest : public ::testing::Test {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), GradeA(), QStringLiteral("김관리")); }

    void TearDown() override {
        delete w;
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    TfmCarMemo *open() {
        w = new TfmCarMemo;
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        MessageBox::Script::clear();
        return w;
    }

    void storeBoard(const QString &text) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarMemo (CarMent) values (:T)"));
        q.bindBlobText(QStringLiteral("T"), text);
        q.exec();
    }

    QString board() { return app.scalar(QStringLiteral("select first 1 CarMent from CarMemo order by SEQ_ID")); }

    void note(const QString &text) {
        type(w->Edit1, text);
        QTest::keyClick(w->Edit1, Qt::Key_Return);
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TfmCarMemo> w;
};

TEST_F(FmCarMemoTest, TheFirstSaveMakesTheOneRowAndSignedNotesGoBelow) {
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("상황판"));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->size(), QSize(614, 413));
    EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
    note(QStringLiteral("  오후 3시 덤프 2대 추가  "));
    note(QString());
    // The entry keeps its text; nothing is saved yet.
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("[김관리]오후 3시 덤프 2대 추가\n[김관리]"));
    EXPECT_EQ(app.count(QStringLiteral("CarMemo")), 0);

    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kSaved});
    EXPECT_EQ(app.count(QStringLiteral("CarMemo")), 1);
    // Stored with the line breaks of the older program.
    EXPECT_EQ(board(), QStringLiteral("[김관리]오후 3시 덤프 2대 추가\r\n[김관리]"));
    // A second save writes the same row again.
    type(w->Edit1, QStringLiteral("확인"));
    QTest::keyClick(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("확인"));
    click(w->BtnESave);
    EXPECT_EQ(app.count(QStringLiteral("CarMemo")), 1);
    EXPECT_TRUE(board().endsWith(QStringLiteral("\r\n[김관리]확인")));
}

TEST_F(FmCarMemoTest, ALongUserNameSignsWithAllOfIt) {
    // 30 bytes in the database's code page: the prefix is 32 bytes with its brackets.
    CurrentUserName = QStringLiteral("가나다라마바사아자차카타파하갸");
    open();
    note(QStringLiteral("x"));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("[가나다라마바사아자차카타파하갸]x"));
}

TEST_F(FmCarMemoTest, RefreshShowsTheStoredBoardAndDropsUnsavedTyping) {
    storeBoard(QStringLiteral("첫줄\r\n둘째줄"));
    storeBoard(QStringLiteral("두번째 행"));   // only the first row counts
    open();
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("첫줄\n둘째줄"));
    EXPECT_EQ(w->Memo1->textCursor().position(), w->Memo1->toPlainText().size());   // the caret at the end
    w->Memo1->appendPlainText(QStringLiteral("저장 안 한 줄"));
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("첫줄\n둘째줄"));
    EXPECT_TRUE(w->Memo1->hasFocus());

    w->Memo1->appendPlainText(QStringLiteral("셋째줄"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kSaved});
    EXPECT_EQ(board(), QStringLiteral("첫줄\r\n둘째줄\r\n셋째줄"));
    EXPECT_EQ(app.scalar(QStringLiteral("select CarMent from CarMemo where CarMent like '두번째%'")), QStringLiteral("두번째 행"));
}

TEST_F(FmCarMemoTest, ABoardChangedOnAnotherPcIsNotOverwrittenUnasked) {
    storeBoard(QStringLiteral("처음"));
    open();
    w->Memo1->appendPlainText(QStringLiteral("내 줄"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update CarMemo set CarMent='다른 PC'"));
    MessageBox::Script::queueNo();
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kChangedMeanwhile});
    EXPECT_EQ(board(), QStringLiteral("다른 PC"));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("처음\n내 줄"));   // kept for another try

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kChangedMeanwhile, kSaved}));
    EXPECT_EQ(board(), QStringLiteral("처음\r\n내 줄"));

    // A board saved first on another PC while this one still had none is the same case.
    delete w;
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarMemo"));
    open();
    storeBoard(QStringLiteral("먼저 저장"));
    MessageBox::Script::queueNo();
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kChangedMeanwhile});
    EXPECT_EQ(app.count(QStringLiteral("CarMemo")), 1);
}

// Told that another PC changed the board, the user chose to overwrite it; the board
// is then deleted on another PC, before that save reads it or between its read and its
// write. Either way the text chosen makes the board anew and is said to be saved.
TEST_F(FmCarMemoTest, AnOverwriteOfABoardDeletedMeanwhileMakesItAnew) {
    qz::db::Connection other;   // another PC on the same database
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    // The board's rows behind a view of the same name: reading a row through it, once
    // BOARD_RACE holds a row, deletes that row in a transaction of its own that commits
    // at once, as another PC could between the read and the write.
    for (const char *sql : {
             "drop table CARMEMO",
             "create table BOARD_ROWS (CARMENT blob sub_type 1 character set none, "
             "SEQ_ID integer generated by default as identity primary key)",
             "create table BOARD_RACE (X integer)",
             "create function BOARD_TEXT (ID integer, T blob sub_type 1 character set none) "
             "returns blob sub_type 1 character set none as begin "
             "if (exists(select 1 from BOARD_RACE)) then in autonomous transaction do begin "
             "delete from BOARD_RACE; delete from BOARD_ROWS where SEQ_ID=:ID; end return T; end",
             "create view CARMEMO (SEQ_ID, CARMENT) as select SEQ_ID, BOARD_TEXT(SEQ_ID, CARMENT) from BOARD_ROWS",
             "create trigger CARMEMO_ADD for CARMEMO before insert as begin "
             "insert into BOARD_ROWS (CARMENT) values (new.CARMENT) returning SEQ_ID into new.SEQ_ID; end",
             "create trigger CARMEMO_CHANGE for CARMEMO before update as begin "
             "update BOARD_ROWS set CARMENT=new.CARMENT where SEQ_ID=old.SEQ_ID; end",
         })
        app.conn().executeRaw(qz::db::kStatementKey, QString::fromLatin1(sql));
    const auto rows = [&] { return app.count(QStringLiteral("BOARD_ROWS")); };

    const struct {
        const char *when;
        std::function<void()> whileAsked;
    } cases[] = {
        {"before the save reads it", [&] { other.executeRaw(qz::db::kStatementKey, QStringLiteral("delete from BOARD_ROWS")); }},
        {"between the save's read and its write", [&] { other.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into BOARD_RACE values (1)")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        delete w;
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from BOARD_ROWS"));
        storeBoard(QStringLiteral("처음"));
        open();
        w->Memo1->appendPlainText(QStringLiteral("내 줄"));
        other.executeRaw(qz::db::kStatementKey, QStringLiteral("update BOARD_ROWS set CARMENT='다른 PC'"));
        MessageBox::Script::queueAnswer(QMessageBox::Yes, c.whileAsked);
        click(w->BtnESave);
        EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kChangedMeanwhile, kSaved}));
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(board(), QStringLiteral("처음\r\n내 줄"));
        // The board made anew is the one the next save writes, unasked.
        MessageBox::Script::clear();
        w->Memo1->appendPlainText(QStringLiteral("둘째 줄"));
        click(w->BtnESave);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kSaved});
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(board(), QStringLiteral("처음\r\n내 줄\r\n둘째 줄"));
    }
}

TEST_F(FmCarMemoTest, NoSaveAfterARefreshThatFailed) {
    storeBoard(QStringLiteral("처음"));
    open();
    // The board cannot be read: the memo keeps what it shows, and saving waits.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CARMEMO drop constraint PK_CARMEMO"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CARMEMO drop SEQ_ID"));
    w->Memo1->appendPlainText(QStringLiteral("내 줄"));
    click(w->BtnSearch);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("처음\n내 줄"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("상황판 내용을 불러오지 못하여 저장할 수 없습니다.\r\r\"알림갱신\"을 눌러 다시 불러온 후 저장하세요.")});
    EXPECT_EQ(app.scalar(QStringLiteral("select CarMent from CarMemo")), QStringLiteral("처음"));
}

TEST_F(FmCarMemoTest, F12Closes) {
    open();
    QTest::keyClick(w, Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace
