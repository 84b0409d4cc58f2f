/*
 * Drives the login window against a temporary database and checks what a login leaves behind. Each
 * test inserts USERID rows directly and opens a TFmLogIn over the hidden TFmMain that SetUp
 * creates. It types an ID and password as key events and clicks OK. It then reads the global login
 * state, the texts MessageBox::Script recorded, and whether the QPointers to both windows went
 * null. Rows hold a hash from Passwords::Hash or clear text as an older database kept it, and
 * storedPass reads PASS back to show whether a login rewrote it. attempt and expectRefused need
 * open to have run first, since they reach into the window's edits.
 */
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "shell/Startup.h"
#include "app/LoginState.h"
#include "data/registers/Passwords.h"
#include "support/AppFixture.h"
#include "support/TempDb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/Typing.h"
#include "support/OlderDatabase.h"
#include "support/Opened.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <optional>

using qz::ui::MessageBox;

namespace {

// Types as the user does; QTest::keyClicks knows only Latin-1, and Korean text
// reaches an edit as key events carrying the syllable.
const QString kNotRegistered = QStringLiteral("등록된 사용자가 아닙니다.");

// A connected program folder, the hidden main window the start-up creates
// before the login, and the login window on top of it.
class LoginTest : public ::testing::Test {
protected:
    // The main window comes first so the login opens over it as at start-up. The exit hook is
    // swapped for a recorder, so a Ctrl+End in any test stores its code in exitCode instead of
    // ending the test process.
    void SetUp() override {
        main = CreateMainWindow();
        exitCode.reset();
        TFmLogIn::ExitProgram = [this](int code) { exitCode = code; };
    }

    void TearDown() override {
        // The QPointer is null when the window already freed itself after a login, a cancel or a
        // third failure, so only a window still alive is deleted here, with delete-on-close
        // cleared first.
        if (login) {
            login->setAttribute(Qt::WA_DeleteOnClose, false);
            delete login;
        }
        // Frees whatever main window the opener still tracks. Where the login already freed it,
        // the pointer is null and the delete does nothing.
        delete qz::test::opened<TFmMain>();
        TFmLogIn::ExitProgram = savedExit;
        // Every question box a test raised must have had a scripted answer.
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    // Opens a fresh window and waits until it is active, so the typed keys and clicks reach its
    // edits and buttons.
    void open() {
        login = new TFmLogIn;
        login->show();
        QApplication::setActiveWindow(login);
        ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    }

    // Stores a row as it is: PASS exactly as given (a hash, or a clear password of an older database).
    void addRow(const QString &id, const QString &pass, const QString &name, const QString &gubun, const QString &himaster) {
        // DEPARTMENT is always stored empty. An empty pass goes in as an empty value, not NULL:
        // the older-rows test needs a separate update to make a NULL, and then counts exactly one.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into USERID (ID, PASS, USERNAME, DEPARTMENT, GUBUN, HIMASTER) "
                                                   "values (:ID, :PASS, :NAME, '', :GUBUN, :HIMASTER)"));
        q.bind(QStringLiteral("ID"), id)
            .bind(QStringLiteral("PASS"), pass)
            .bind(QStringLiteral("NAME"), name)
            .bind(QStringLiteral("GUBUN"), gubun)
            .bind(QStringLiteral("HIMASTER"), himaster);
        q.exec();
    }

    // Reads PASS of the matching row, so tests can tell whether a login left it as it was or
    // replaced clear text with a hash.
    QString storedPass(const QString &id) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select PASS from USERID where ID=:ID"));
        q.bind(QStringLiteral("ID"), id);
        q.open();
        return q.field(0).asText();
    }

    void attempt(const QString &id, const QString &pass) {
        // Both edits are cleared first, so repeated attempts in one window do not append to what
        // the last one typed.
        login->Ed_id->clear();
        login->Ed_Pass->clear();
        qz::test::typeText(login->Ed_id, id);
        qz::test::typeText(login->Ed_Pass, pass);
        QTest::mouseClick(login->OkBtn, Qt::LeftButton);
        // A window that closed on OK is only freed by its deferred delete. Flushing it here turns
        // login null before the caller checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One refused attempt in a fresh window: the one message, nobody logged in, an attempt used up.
    void expectRefused(const QString &id, const QString &pass) {
        // Each refused case opens its own window, so every case starts at the first attempt and
        // none can reach the third, which would end the login.
        open();
        attempt(id, pass);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kNotRegistered});
        MessageBox::Script::clear();
        EXPECT_FALSE(LoginOk);
        EXPECT_EQ(CurrentUserId, QString());
        ASSERT_FALSE(login.isNull());
        // attempt() gives the attempt the window is on: 1 when fresh, 2 after one refusal.
        EXPECT_EQ(login->attempt(), 2);
        // A refused window stays open, so it is freed here before the next case opens its own.
        delete login;
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    // Guarded pointers, so a test can see the login freeing either window.
    QPointer<TFmMain> main;
    QPointer<TFmLogIn> login;
    std::optional<int> exitCode;
    // Taken when the fixture is built, before SetUp swaps the hook, so TearDown and the Ctrl+End
    // test can put the real exit back.
    std::function<void(int)> savedExit = TFmLogIn::ExitProgram;
};

// Typed "  kim  " is trimmed and upper-cased to KIM. "  a b  " loses only its outer blanks and
// matches the hash of "a b". BOSS's HIMASTER " admin " counts with its blanks and in any case, so
// its grade reads HI and SeeAllUsers is true although GUBUN holds B. Here A, B and HI see all
// users; an empty grade and C do not.
TEST_F(LoginTest, StateAfterLogin) {
    struct Case {
        const char *what;
        QString typedId, typedPass;
        QString id, grade;
        bool seeAll;
        QString name;
    };
    // Rows: KIM (A grade), LEE (password with an inner blank), BOSS ("admin " with a B grade),
    // NOGRADE (empty grade), CUSER (C grade).
    const Case cases[] = {
        {"lower-case ID with blanks", QStringLiteral("  kim  "), QStringLiteral("pw1"), QStringLiteral("KIM"), GradeA(), true, QStringLiteral("김철수")},
        {"blanks around the password", QStringLiteral("LEE"), QStringLiteral("  a b  "), QStringLiteral("LEE"), GradeB(), true, QStringLiteral("이")},
        {"HIMASTER admin in any case", QStringLiteral("boss"), QStringLiteral("top"), QStringLiteral("BOSS"), QStringLiteral("HI"), true, QStringLiteral("사장")},
        {"empty grade", QStringLiteral("nograde"), QStringLiteral("x"), QStringLiteral("NOGRADE"), QString(), false, QStringLiteral("무")},
        {"C grade", QStringLiteral("cuser"), QStringLiteral("c"), QStringLiteral("CUSER"), GradeC(), false, QStringLiteral("씨")},
    };
    addRow(QStringLiteral("KIM"), Passwords::Hash(QStringLiteral("pw1")), QStringLiteral("김철수"), GradeA(), QString());
    addRow(QStringLiteral("LEE"), Passwords::Hash(QStringLiteral("a b")), QStringLiteral("이"), GradeB(), QString());
    addRow(QStringLiteral("BOSS"), Passwords::Hash(QStringLiteral("top")), QStringLiteral("사장"), GradeB(), QStringLiteral(" admin "));
    addRow(QStringLiteral("NOGRADE"), Passwords::Hash(QStringLiteral("x")), QStringLiteral("무"), QString(), QString());
    addRow(QStringLiteral("CUSER"), Passwords::Hash(QStringLiteral("c")), QStringLiteral("씨"), GradeC(), QString());

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's globals, so a stale LoginOk or ID cannot make this case pass.
        ClearLoginState();
        open();
        attempt(c.typedId, c.typedPass);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
        EXPECT_TRUE(LoginOk);
        EXPECT_EQ(CurrentUserId, c.id);
        EXPECT_EQ(CurrentUserGrade, c.grade);
        EXPECT_EQ(SeeAllUsers, c.seeAll);
        EXPECT_EQ(CurrentUserName, c.name);
        EXPECT_TRUE(login.isNull());   // closed and freed
        EXPECT_FALSE(main.isNull());   // the start-up shows it next
    }
}

// Only outer blanks are trimmed: dropping or doubling the inner blank of "a b" is refused like any
// other wrong password, and so is an unknown ID or an empty password.
TEST_F(LoginTest, WrongPasswordsAreRefused) {
    struct Case {
        const char *what;
        QString id, pass;
    };
    const Case cases[] = {
        {"inner blank missing", QStringLiteral("LEE"), QStringLiteral("ab")},
        {"inner blank doubled", QStringLiteral("LEE"), QStringLiteral("a  b")},
        {"wrong password", QStringLiteral("LEE"), QStringLiteral("a c")},
        {"unknown ID", QStringLiteral("NOBODY"), QStringLiteral("a b")},
        {"empty password", QStringLiteral("LEE"), QString()},
    };
    const QString hash = Passwords::Hash(QStringLiteral("a b"));
    addRow(QStringLiteral("LEE"), hash, QStringLiteral("이"), GradeA(), QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.id, c.pass);
    }
    // Five refusals left the stored hash untouched.
    EXPECT_EQ(storedPass(QStringLiteral("LEE")), hash);
}

// Two refusals leave both windows up. The third refusal frees the login window and the main window
// with it, so the start-up has nothing left to show.
TEST_F(LoginTest, ThirdFailureEndsTheLoginAndFreesTheMainWindow) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("pw"), GradeA());
    open();
    attempt(QStringLiteral("KIM"), QStringLiteral("no1"));
    attempt(QStringLiteral("KIM"), QStringLiteral("no2"));
    EXPECT_FALSE(login.isNull());
    EXPECT_FALSE(main.isNull());
    EXPECT_TRUE(login->isVisible());

    attempt(QStringLiteral("KIM"), QStringLiteral("no3"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kNotRegistered, kNotRegistered, kNotRegistered}));
    EXPECT_FALSE(LoginOk);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(qz::test::opened<TFmMain>().isNull());
    EXPECT_TRUE(login.isNull());
}

TEST_F(LoginTest, ARightPasswordAfterTwoFailuresStillLogsIn) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("pw"), GradeA());
    open();
    attempt(QStringLiteral("KIM"), QStringLiteral("no1"));
    // A wrong ID uses up an attempt just as a wrong password does, yet the third attempt may still
    // succeed and shows no message.
    attempt(QStringLiteral("KIMM"), QStringLiteral("pw"));
    attempt(QStringLiteral("KIM"), QStringLiteral("pw"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kNotRegistered, kNotRegistered}));
    EXPECT_TRUE(LoginOk);
    EXPECT_FALSE(main.isNull());
}

// Cancel frees both windows without any message and without logging in.
TEST_F(LoginTest, CancelFreesTheMainWindow) {
    open();
    QTest::mouseClick(login->CacelBtn, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(LoginOk);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(login.isNull());
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
}

TEST_F(LoginTest, OnlyTheButtonsCloseTheWindow) {
    open();
    // close() returns false, so the window refuses the close. Escape below is ignored as well, and
    // both windows stay.
    EXPECT_FALSE(login->close());           // the title bar's close box, Alt+F4
    QTest::keyClick(login->Ed_id, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(login.isNull());
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(main.isNull());

    // No close, minimise or maximise box, and always on top, so only the two buttons and Ctrl+End
    // leave the login.
    const Qt::WindowFlags f = login->windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(login->size(), QSize(231, 125));
    EXPECT_EQ(login->windowTitle(), QStringLiteral("사용자 로그인"));
    EXPECT_EQ(login->Ed_Pass->echoMode(), QLineEdit::Password);
}

TEST_F(LoginTest, CtrlEndEndsTheProgramWithCodeOne) {
    open();
    // With the recording hook in place, the key only stores the code. Ctrl+End works from the
    // password edit here and from the ID edit below.
    QTest::keyClick(login->Ed_Pass, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(exitCode, 1);

    // And the process really ends, at once and with that code. The child process
    // runs this test again from the start, so it must not share our threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The real hook again, so the death test's child process actually exits instead of recording.
    TFmLogIn::ExitProgram = savedExit;
    EXPECT_EXIT(QTest::keyClick(login->Ed_id, Qt::Key_End, Qt::ControlModifier), ::testing::ExitedWithCode(1), "");
}

TEST_F(LoginTest, EnterMovesOnAndLogsInFromThePasswordOnceBothAreFilled) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("pw"), GradeA());
    open();
    login->Ed_id->setFocus();
    // Return in the ID edit moves to the password. Up and Down move between the two edits.
    QTest::keyClick(login->Ed_id, Qt::Key_Return);
    EXPECT_TRUE(login->Ed_Pass->hasFocus());
    QTest::keyClick(login->Ed_Pass, Qt::Key_Up);
    EXPECT_TRUE(login->Ed_id->hasFocus());
    QTest::keyClick(login->Ed_id, Qt::Key_Down);
    EXPECT_TRUE(login->Ed_Pass->hasFocus());

    // The ID is still empty: Enter only moves on.
    qz::test::typeText(login->Ed_Pass, QStringLiteral("pw"));
    QTest::keyClick(login->Ed_Pass, Qt::Key_Return);
    // With the ID empty, Enter in the password moves focus to OK and shows no message.
    EXPECT_TRUE(login->OkBtn->hasFocus());
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());

    qz::test::typeText(login->Ed_id, QStringLiteral("kim"));
    login->Ed_Pass->setFocus();
    // The keypad's Enter acts as Return. With both edits filled it logs in, and the window frees
    // itself.
    QTest::keyClick(login->Ed_Pass, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(LoginOk);
    EXPECT_EQ(CurrentUserId, QStringLiteral("KIM"));
    EXPECT_TRUE(login.isNull());
}

TEST_F(LoginTest, LongUserNameIsCutTo30Bytes) {
    // Some databases in the field have a wider name column than the program writes.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table USERID alter column USERNAME type varchar(60)"));
    // "a" and nineteen syllables: 39 bytes; 30 bytes would split the fifteenth syllable.
    const QString name = QStringLiteral("a가나다라마바사아자차카타파하거너더러머");
    addRow(QStringLiteral("LONG"), Passwords::Hash(QStringLiteral("pw")), name, GradeA(), QString());
    open();
    attempt(QStringLiteral("long"), QStringLiteral("pw"));
    EXPECT_TRUE(LoginOk);
    // At two bytes a syllable, "a" and fourteen syllables make 29 bytes. The fifteenth would need
    // bytes 30 and 31, so it is dropped whole rather than halved.
    EXPECT_EQ(CurrentUserName, QStringLiteral("a가나다라마바사아자차카타파하"));
}

TEST_F(LoginTest, OlderDatabaseIsWidenedAndAClearPasswordIsReplacedByItsHash) {
    // Before passwords were hashed, PASS held the password itself in 20 bytes.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table USERID"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create table USERID (ID varchar(20) not null, PASS varchar(20), USERNAME varchar(30), DEPARTMENT varchar(30), "
        "GUBUN varchar(15), HIMASTER varchar(10), constraint PK_USERID primary key (ID))"));
    addRow(QStringLiteral("OLD"), QStringLiteral("se cret"), QStringLiteral("옛날"), GradeA(), QString());
    // The start-up widens it before the login window opens.
    ASSERT_TRUE(qz::test::upgradeFromScratch(app.conn()).ok);
    open();
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    // The widened PASS column now has length 128, read from the database's own system tables.
    EXPECT_EQ(app.scalar(QStringLiteral(
                  "select f.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                  "where r.RDB$RELATION_NAME = 'USERID' and r.RDB$FIELD_NAME = 'PASS'")),
              QStringLiteral("128"));

    // Outer blanks are trimmed before the clear text is compared. The success rewrites PASS as a
    // hash of "se cret" and leaves no transaction open.
    attempt(QStringLiteral("old"), QStringLiteral(" se cret "));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    EXPECT_TRUE(LoginOk);
    EXPECT_EQ(CurrentUserId, QStringLiteral("OLD"));
    const QString pass = storedPass(QStringLiteral("OLD"));
    EXPECT_TRUE(Passwords::IsHash(pass));
    EXPECT_EQ(Passwords::Verify(pass, QStringLiteral("se cret")), Passwords::Match::Yes);
    EXPECT_FALSE(DM->AdoConnR.inTransaction());

    // The next run logs in against the hash.
    ClearLoginState();
    open();
    attempt(QStringLiteral("OLD"), QStringLiteral("se cret"));
    EXPECT_TRUE(LoginOk);
    EXPECT_EQ(storedPass(QStringLiteral("OLD")), pass);
}

// Older rows match only the exact, case-sensitive clear text. Rows whose PASS is empty, NULL or
// blank refuse an empty password, and EMPTY refuses typed blanks too.
TEST_F(LoginTest, OlderRowsAcceptOnlyTheirExactClearPasswordAndNeverAnEmptyOne) {
    // Rows from before passwords were hashed: PASS holds the password itself, or nothing at all.
    addRow(QStringLiteral("EMPTY"), QString(), QStringLiteral("빈"), GradeA(), QString());
    addRow(QStringLiteral("NOPASS"), QString(), QStringLiteral("널"), GradeA(), QString());
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update USERID set PASS = null where ID = 'NOPASS'"));
    addRow(QStringLiteral("BLANKS"), QStringLiteral("   "), QStringLiteral("공백"), GradeA(), QString());
    addRow(QStringLiteral("OLD"), QStringLiteral("se cret"), QStringLiteral("옛날"), GradeA(), QString());
    // Guards the setup: only NOPASS is NULL, so EMPTY truly holds an empty value.
    ASSERT_EQ(app.count(QStringLiteral("USERID"), QStringLiteral("PASS is null")), 1);

    struct Case {
        const char *what;
        QString id, typed;
    };
    const Case refused[] = {
        {"empty PASS, nothing typed", QStringLiteral("EMPTY"), QString()},
        {"empty PASS, blanks typed", QStringLiteral("EMPTY"), QStringLiteral("  ")},
        {"NULL PASS, nothing typed", QStringLiteral("NOPASS"), QString()},
        {"blank PASS, nothing typed", QStringLiteral("BLANKS"), QString()},
        {"one character less", QStringLiteral("OLD"), QStringLiteral("se cre")},
        {"one character more", QStringLiteral("OLD"), QStringLiteral("se crett")},
        {"one character more in front", QStringLiteral("OLD"), QStringLiteral("xse cret")},
        {"inner blank missing", QStringLiteral("OLD"), QStringLiteral("secret")},
        {"another case", QStringLiteral("OLD"), QStringLiteral("Se cret")},
        {"nothing typed", QStringLiteral("OLD"), QString()},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        expectRefused(c.id, c.typed);
    }
    // A refusal writes nothing: every row keeps what it held.
    EXPECT_EQ(storedPass(QStringLiteral("EMPTY")), QString());
    EXPECT_EQ(app.count(QStringLiteral("USERID"), QStringLiteral("ID = 'NOPASS' and PASS is null")), 1);
    EXPECT_EQ(storedPass(QStringLiteral("BLANKS")), QStringLiteral("   "));
    EXPECT_EQ(storedPass(QStringLiteral("OLD")), QStringLiteral("se cret"));

    open();
    // The exact clear text, with the ID typed in lower case, logs in and replaces the clear text
    // with a hash.
    attempt(QStringLiteral("old"), QStringLiteral("se cret"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    EXPECT_TRUE(LoginOk);
    EXPECT_TRUE(Passwords::IsHash(storedPass(QStringLiteral("OLD"))));
}

TEST_F(LoginTest, DatabaseErrorsAreShownAndTheWindowStaysOpen) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("pw"), GradeA());
    // Closed, and the database cannot be reached: opening it again first fails.
    DM->AdoConnR.disconnect();
    // DATAPATH points at a missing folder, so the login's own reconnect fails too.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("GONE/")));
    open();
    // The opening's reads could not run: said in Korean, not ignored.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{qz::ui::Guarded::LostText()});
    MessageBox::Script::clear();

    attempt(QStringLiteral("KIM"), QStringLiteral("pw"));
    // One message for the failed attempt. A database failure neither counts as an attempt nor
    // closes the window.
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 1);
    EXPECT_FALSE(LoginOk);
    ASSERT_FALSE(login.isNull());
    EXPECT_EQ(login->attempt(), 1);   // no attempt used up

    // Reachable again: the login opens the connection itself.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("DATA/")));
    attempt(QStringLiteral("KIM"), QStringLiteral("pw"));
    EXPECT_TRUE(LoginOk);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
}

// In a read-only database the login says so once when it opens, still accepts the clear text, and
// leaves PASS as it was.
TEST_F(LoginTest, ADatabaseInReadOnlyModeIsSaidToBeSoAtTheLogin) {
    // A row from before passwords were hashed: the login cannot rewrite it here, and must not try.
    addRow(QStringLiteral("OLD"), QStringLiteral("se cret"), QStringLiteral("옛날"), GradeA(), QString());
    DM->AdoConnR.disconnect();
    const qz::db::ConnectionParams params = qz::test::embeddedParams(app.databaseFile());
    qz::test::setDatabaseReadOnly(params, true);
    DM->AdoConnR.connect();
    EXPECT_TRUE(DM->AdoConnR.isReadOnlyDatabase());

    open();
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{TFmLogIn::ReadOnlyDatabaseMessage()});
    MessageBox::Script::clear();
    attempt(QStringLiteral("old"), QStringLiteral("se cret"));
    EXPECT_TRUE(LoginOk);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
    EXPECT_EQ(storedPass(QStringLiteral("OLD")), QStringLiteral("se cret"));

    // A save then says why it cannot be made, not the window's "duplicate name".
    const bool saved = qz::ui::Guarded::save(nullptr, DM->AdoConnR, QStringLiteral("중복된 거래처명이 존재하거나 자료저장 중 오류가 발생하였습니다."))
                           .run([] {
                               qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("insert into COMUSER (COMNAME) values ('A')"));
                               q.exec();
                           });
    // Guarded::save reports failure and shows its read-only text in place of the message it was
    // given.
    EXPECT_FALSE(saved);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{qz::ui::Guarded::ReadOnlyText()});

    // Back to a writable database, reconnected and checked.
    DM->AdoConnR.disconnect();
    qz::test::setDatabaseReadOnly(params, false);
    DM->AdoConnR.connect();
    EXPECT_FALSE(DM->AdoConnR.isReadOnlyDatabase());
}

TEST_F(LoginTest, HintTellsHowTheFirstIdIsMadeWithoutAPassword) {
    open();
    const QString hint = login->Label1->text();
    // Only qintreze-newdb is matched in the hint, so the rest of its wording may change without
    // breaking this test.
    EXPECT_TRUE(hint.contains(QLatin1String("qintreze-newdb")));
    EXPECT_TRUE(login->Label1->font().bold());
    EXPECT_TRUE(login->Label1->font().underline());
    EXPECT_EQ(login->Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

} // namespace
