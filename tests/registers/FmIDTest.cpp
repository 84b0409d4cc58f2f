/*
 * Drives the user-ID window TFmID end to end over a fresh test database, with the window opened
 * after SetUp has logged in as MASTER. Each test acts through real mouse and key events, then
 * checks two things: the message texts that MessageBox::Script recorded, and the USERID rows read
 * straight from the database with row(). The helpers build on each other: selectRow finds a grid
 * row by the ID in column 0 and clicks it, loadRow adds Enter so the window takes that row into
 * its fields, and fill retypes all five entry fields. Questions are answered from answers queued
 * on the script, and TearDown checks that no question went unanswered.
 */
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "registers/FmID.h"
#include "app/LoginState.h"
#include "data/registers/Passwords.h"
#include "support/AppFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using qz::ui::MessageBox;

namespace {

// Types as the user does; QTest::keyClicks knows only Latin-1, and Korean text
// reaches an edit as key events carrying the syllable.
struct UserRow {
    // The USERID columns PASS, USERNAME, DEPARTMENT, GUBUN and HIMASTER, in the order row() fills
    // them.
    QString pass, name, department, gubun, himaster;
};

// The user-ID window over a fresh database holding one top administrator, MASTER.
class FmIDTest : public ::testing::Test {
protected:
    // MASTER gets the grade string "HI", the same one later tests give addUser to make a further
    // top administrator, such as BOSS, whose HIMASTER the window keeps at ADMIN.
    void SetUp() override {
        app.loginAs(QStringLiteral("MASTER"), QStringLiteral("HI"), QStringLiteral("관리자"));
    }

    // w is a raw pointer, so a test whose window frees itself must set it to nullptr first, as
    // ClosingFreesTheWindow does; otherwise this delete would free the window a second time.
    void TearDown() override {
        // The window is deleted before the count is checked, so the check also covers any question
        // asked while the window closes.
        delete w;
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    void open() {
        w = new TFmID;
        w->show();
        QApplication::setActiveWindow(w);
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // even if the window never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Forgets whatever was shown while the window opened, so each test's shownTexts lists only
        // what the test itself caused.
        script.clear();
    }

    // Runs sql with the single named parameter U bound to user. Every statement the tests pass
    // here names :U, whether it seeds a reference row or deletes one.
    void exec(const QString &sql, const QString &user) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, sql);
        q.bind(QStringLiteral("U"), user);
        q.exec();
    }

    // Returns nullopt when no row has this ID. The match is exact, so the tests look up
    // upper-cased IDs, the form the window stores (the first test saves "  kim " as KIM).
    std::optional<UserRow> row(const QString &id) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select * from USERID where ID=:ID"));
        q.bind(QStringLiteral("ID"), id);
        q.open();
        if (q.isEmpty()) return std::nullopt;
        return UserRow{q.field(QStringLiteral("PASS")).asText(), q.field(QStringLiteral("USERNAME")).asText(),
                       q.field(QStringLiteral("DEPARTMENT")).asText(), q.field(QStringLiteral("GUBUN")).asText(),
                       q.field(QStringLiteral("HIMASTER")).asText()};
    }

    // Scans column 0 from the top and returns -1 when the ID is absent; the tests use that to
    // prove a deleted or vanished row has left the grid.
    int gridRowOf(const QString &id) {
        const QAbstractItemModel *m = w->Grid_UserId->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == id) return r;
        return -1;
    }

    // Gives an empty string when the view has no current index, so a check against an ID fails
    // instead of crashing.
    QString currentGridId() {
        const QModelIndex cur = w->Grid_UserId->view()->currentIndex();
        return cur.isValid() ? w->Grid_UserId->view()->model()->index(cur.row(), 0).data().toString() : QString();
    }

    void selectRow(const QString &id) {
        const int r = gridRowOf(id);
        ASSERT_GE(r, 0) << id.toStdString();
        const QModelIndex idx = w->Grid_UserId->view()->model()->index(r, 0);
        // Scrolls first, because the visual rect of a row outside the viewport would put the click
        // somewhere else.
        w->Grid_UserId->view()->scrollTo(idx);
        QTest::mouseClick(w->Grid_UserId->view()->viewport(), Qt::LeftButton, {}, w->Grid_UserId->view()->visualRect(idx).center());
        // Asserts that the click really made this ID current, so a later step never acts on some
        // other row.
        ASSERT_EQ(currentGridId(), id);
    }

    // Selects the row and takes it into the fields with Enter, as the user does.
    void loadRow(const QString &id) {
        selectRow(id);
        w->Grid_UserId->view()->setFocus();
        // Enter on the grid is what loads the row. The ID field must then hold the stored ID
        // exactly, which for these users is upper case.
        QTest::keyClick(w->Grid_UserId->view(), Qt::Key_Return);
        ASSERT_EQ(w->Ed_Id->text(), id);
    }

    static void type(QLineEdit *edit, const QString &text) {
        // Clears the field first, so the field ends up holding only the given text whatever was
        // there before.
        edit->clear();
        qz::test::typeText(edit, text);
    }

    // Name and department default to empty, but their fields are still cleared, so every fill
    // replaces all five fields at once.
    void fill(const QString &id, const QString &pass1, const QString &pass2, const QString &name = QString(),
              const QString &dept = QString()) {
        type(w->Ed_Id, id);
        type(w->Ed_PassWord1, pass1);
        type(w->Ed_PassWord2, pass2);
        type(w->Ed_UserName, name);
        // The department is typed through the combo box's line edit, so it lands in the editable
        // text rather than choosing an item.
        type(w->CBox_DePartMent->lineEdit(), dept);
    }

    void chooseGrade(int item) {
        // Clicks the group's button with this id, as the user would. The window may still refuse
        // the choice, as it does for GradeItemC.
        QTest::mouseClick(w->Rg_UserItems->button(item), Qt::LeftButton);
    }

    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    qz::test::AppFixture app;
    MessageBox::Script script;
    TFmID *w = nullptr;
};

// The window's message texts, compared whole and exactly, so any change of wording in the window
// must be made here as well.
const QString kIDDuplicate = QStringLiteral("관리자 ID가 중복되었습니다. 확인하시고 다시 입력하세요.");
const QString kNoRow = QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.");
const QString kLastTopSave = QStringLiteral("최고관리자 ID는 최소 한개가 있어야 합니다. 구분을 확인 하세요.");
const QString kLastTopDelete = QStringLiteral("최고관리자 ID는 최소 한개가 있어야 하므로 삭제할 수 없습니다.");
const QString kNoC = QStringLiteral("C급 사용자는 설정할 수 없습니다.");

// place is the screen name that the window gives to the first table found still referring to the
// ID; the single \r breaks the message into lines.
QString renameRefused(const QString &place) {
    return QStringLiteral("수정하려고 하는 ID와 연결된 데이타들이 ") + place
           + QStringLiteral("에 존재하여 수정 할 수 없습니다.\rID와 연결된 데이타들을 삭제 한 후에 ID를 수정하십시오.");
}
QString deleteRefused(const QString &place) {
    return QStringLiteral("삭제하려고 하는 ID와 연결된 데이타들이 ") + place
           + QStringLiteral("에 존재하여 삭제 할 수 없습니다.\rID와 연결된 데이타들을 삭제 한 후에 ID를 삭제하십시오.");
}

TEST_F(FmIDTest, InsertStoresTheIdUpperCasedAndOnlyAHashOfThePassword) {
    open();
    // The ID has outer spaces and lower case. The first password has outer spaces that the second
    // lacks, yet the two count as equal, while the space inside them is kept.
    fill(QStringLiteral("  kim "), QStringLiteral(" pw 1 "), QStringLiteral("pw 1"), QStringLiteral("김철수"),
         QStringLiteral("영업부"));
    chooseGrade(TFmID::GradeItemB);
    click(w->Btn_Save);

    // A successful insert shows no message at all.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    const auto kim = row(QStringLiteral("KIM"));
    ASSERT_TRUE(kim);
    EXPECT_TRUE(Passwords::IsHash(kim->pass));
    EXPECT_EQ(Passwords::Verify(kim->pass, QStringLiteral("pw 1")), Passwords::Match::Yes);
    // "pw1" fails to verify, proving the inner space was hashed with the rest while the outer ones
    // were dropped.
    EXPECT_EQ(Passwords::Verify(kim->pass, QStringLiteral("pw1")), Passwords::Match::No);
    EXPECT_EQ(kim->name, QStringLiteral("김철수"));
    EXPECT_EQ(kim->department, QStringLiteral("영업부"));
    EXPECT_EQ(kim->gubun, GradeB());
    // A grade-B user gets an empty HIMASTER; only a top administrator gets ADMIN, as shown at the
    // end of this test.
    EXPECT_EQ(kim->himaster, QString());

    // The list is reloaded on the new row and the fields are empty for the next one.
    EXPECT_EQ(currentGridId(), QStringLiteral("KIM"));
    for (QLineEdit *e : {w->Ed_Id, w->Ed_PassWord1, w->Ed_PassWord2, w->Ed_UserName}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(w->CBox_DePartMent->currentText().isEmpty());

    // A new top administrator.
    fill(QStringLiteral("boss"), QStringLiteral("x"), QStringLiteral("x"));
    chooseGrade(TFmID::GradeItemTop);
    click(w->Btn_Save);
    const auto boss = row(QStringLiteral("BOSS"));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->gubun, GradeTop());
    EXPECT_EQ(boss->himaster, QStringLiteral("ADMIN"));
}

TEST_F(FmIDTest, PasswordColumnShowsOnlyTheMask) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("secret"), GradeA());
    open();
    const QAbstractItemModel *m = w->Grid_UserId->view()->model();
    // Two rows, MASTER and KIM, in six columns.
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 6);
    const QStringList titles = {QStringLiteral("관리자 ID"), QStringLiteral("암호"), QStringLiteral("관리자명"),
                                QStringLiteral("부서명"), QStringLiteral("구분"), QStringLiteral("최고관리자")};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), titles[c]);
    for (int r = 0; r < m->rowCount(); ++r) {
        EXPECT_EQ(m->index(r, 1).data().toString(), TFmID::passwordMask());
        // "$argon2" is the prefix of an encoded Argon2 hash, so no cell in any column may show any
        // part of the stored hash.
        for (int c = 0; c < 6; ++c) EXPECT_FALSE(m->index(r, c).data().toString().contains(QLatin1String("$argon2")));
    }
    EXPECT_TRUE(Passwords::IsHash(row(QStringLiteral("KIM"))->pass));

    // F12 used to reveal the passwords; now nothing does.
    w->Grid_UserId->view()->setFocus();
    QTest::keyClick(w->Grid_UserId->view(), Qt::Key_F12);
    // Pressing F12 twice also covers a toggle that would come back to its first state.
    QTest::keyClick(w->Grid_UserId->view(), Qt::Key_F12);
    EXPECT_EQ(m->index(gridRowOf(QStringLiteral("KIM")), 1).data().toString(), TFmID::passwordMask());

    // Loading a row puts no password into the fields.
    loadRow(QStringLiteral("KIM"));
    EXPECT_TRUE(w->Ed_PassWord1->text().isEmpty());
    EXPECT_TRUE(w->Ed_PassWord2->text().isEmpty());
}

TEST_F(FmIDTest, InsertChecksComeInOrderAndWriteNothing) {
    // focus is a pointer to the TFmID field that should hold focus after the refusal; nullptr
    // means the case does not check focus.
    struct Case {
        const char *what;
        QString id, pass1, pass2, message;
        QLineEdit *TFmID::*focus;
    };
    const Case cases[] = {
        {"no ID", QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("사용자, 관리자 ID를 입력하세요"), &TFmID::Ed_Id},
        {"no password", QStringLiteral("kim"), QStringLiteral(" "), QString(), QStringLiteral("암호를 설정하세요"), &TFmID::Ed_PassWord1},
        {"no repeat", QStringLiteral("kim"), QStringLiteral("a"), QString(), QStringLiteral("암호재확인 란이 비어 있습니다. 설정하세요"), &TFmID::Ed_PassWord2},
        {"passwords differ", QStringLiteral("kim"), QStringLiteral("a b"), QStringLiteral("ab"), QStringLiteral("입력한 암호와 재입력 암호가 틀립니다. 다시 확인하세요"), nullptr},
        {"ADMIN reserved", QStringLiteral(" admin "), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("ADMIN은 예약어로 사용할 수 없는 ID 입니다."), &TFmID::Ed_Id},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.id, c.pass1, c.pass2);
        click(w->Btn_Save);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{c.message});
        MessageBox::Script::clear();
        if (c.focus) {
            EXPECT_TRUE((w->*c.focus)->hasFocus());
        }
        // The count stays at 1, MASTER alone, after every case, so no refused insert writes
        // anything.
        EXPECT_EQ(app.count(QStringLiteral("USERID")), 1);
    }
}

TEST_F(FmIDTest, DuplicateIdIsReportedAsSuchAndNothingIsWritten) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("old"), GradeA(), QStringLiteral("원래"));
    app.addUser(QStringLiteral("LEE"), QStringLiteral("old"), GradeA());
    open();
    // LEE is selected first to show that the grid's selection has no bearing on which ID the
    // insert writes.
    selectRow(QStringLiteral("LEE"));
    fill(QStringLiteral("kim"), QStringLiteral("new"), QStringLiteral("new"), QStringLiteral("새이름"));
    chooseGrade(TFmID::GradeItemB);
    click(w->Btn_Save);

    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kIDDuplicate});
    const auto kim = row(QStringLiteral("KIM"));
    EXPECT_EQ(kim->name, QStringLiteral("원래"));
    EXPECT_EQ(Passwords::Verify(kim->pass, QStringLiteral("old")), Passwords::Match::Yes);
    // Three rows are MASTER, KIM and LEE, so the failed insert added none and changed none.
    EXPECT_EQ(app.count(QStringLiteral("USERID")), 3);
    // The list shows the row that is in the way; the fields start over.
    EXPECT_EQ(currentGridId(), QStringLiteral("KIM"));
    EXPECT_TRUE(w->Ed_Id->text().isEmpty());
    EXPECT_TRUE(w->Ed_Id->hasFocus());
    EXPECT_EQ(w->gradeItem(), int(TFmID::GradeItemA));
    // A failed save must leave no transaction open on the window's connection.
    EXPECT_FALSE(DM->AdoConnR.inTransaction());

    // Renaming another user onto an existing ID is a duplicate too.
    loadRow(QStringLiteral("LEE"));
    type(w->Ed_Id, QStringLiteral("KIM"));
    // BtnESave is the update button, apart from Btn_Save for inserts; the rename onto KIM is
    // refused with the same duplicate message.
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kIDDuplicate, kIDDuplicate}));
    EXPECT_TRUE(row(QStringLiteral("LEE")));
}

TEST_F(FmIDTest, OtherSaveErrorsShowTheirOwnCause) {
    open();
    // A character the database's code page cannot hold.
    const QString name = QStringLiteral("김\U0001F600");
    // The expected text is taken from the encoder's own exception, so the test does not depend on
    // how that message is worded.
    QString cause;
    try {
        qz::db::Cp949::encode(name);
    } catch (const qz::db::DbError &e) {
        cause = e.message();
    }
    ASSERT_FALSE(cause.isEmpty());
    fill(QStringLiteral("KIM"), QStringLiteral("a"), QStringLiteral("a"));
    w->Ed_UserName->setText(name);
    // The emoji is outside the database's code page, so the save fails while encoding the name,
    // before anything is written.
    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{cause});
    MessageBox::Script::clear();
    EXPECT_FALSE(row(QStringLiteral("KIM")));

    // Refused by the server: the whole save rolls back.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception USERID_FROZEN 'user list is frozen'"));
    // The trigger raises the exception on every insert or update of USERID, so any save now fails
    // on the server.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create trigger USERID_FREEZE for USERID before insert or update as begin exception USERID_FROZEN; end"));
    fill(QStringLiteral("KIM"), QStringLiteral("a"), QStringLiteral("a"));
    click(w->Btn_Save);
    const QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NE(shown[0], kIDDuplicate);
    // The server's own words stay in the log; the user reads the kind of refusal.
    EXPECT_EQ(shown[0], QStringLiteral("데이터베이스의 규칙에 맞지 않아 처리하지 못했습니다."));
    EXPECT_FALSE(row(QStringLiteral("KIM")));
    EXPECT_FALSE(DM->AdoConnR.inTransaction());
}

TEST_F(FmIDTest, UpdateKeepsThePasswordUnlessANewOneIsTyped) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("old"), GradeA(), QStringLiteral("김"));
    open();
    // The stored hash is kept so it can be compared byte for byte after an update that typed no
    // password.
    const QString before = row(QStringLiteral("KIM"))->pass;

    loadRow(QStringLiteral("KIM"));
    type(w->Ed_UserName, QStringLiteral("김철수"));
    chooseGrade(TFmID::GradeItemB);
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    auto kim = row(QStringLiteral("KIM"));
    // With both password fields empty, the update leaves PASS untouched instead of hashing an
    // empty password.
    EXPECT_EQ(kim->pass, before);
    EXPECT_EQ(kim->name, QStringLiteral("김철수"));
    EXPECT_EQ(kim->gubun, GradeB());
    EXPECT_EQ(currentGridId(), QStringLiteral("KIM"));
    EXPECT_TRUE(w->Ed_Id->text().isEmpty());

    // Only one of the two password fields: the usual message.
    loadRow(QStringLiteral("KIM"));
    type(w->Ed_PassWord1, QStringLiteral("new"));
    // Only the first password field is filled, so the update stops at the same check an insert
    // uses for a missing repeat.
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("암호재확인 란이 비어 있습니다. 설정하세요")});
    MessageBox::Script::clear();
    EXPECT_EQ(row(QStringLiteral("KIM"))->pass, before);

    type(w->Ed_PassWord2, QStringLiteral("new"));
    click(w->BtnESave);
    kim = row(QStringLiteral("KIM"));
    EXPECT_EQ(Passwords::Verify(kim->pass, QStringLiteral("new")), Passwords::Match::Yes);
    EXPECT_EQ(kim->name, QStringLiteral("김철수"));
}

TEST_F(FmIDTest, UpdateWritesTheLoadedRowNotTheGridsCurrentOne) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("a"), GradeA(), QStringLiteral("김"));
    app.addUser(QStringLiteral("LEE"), QStringLiteral("a"), GradeA(), QStringLiteral("이"));
    open();

    // Typed by hand, nothing loaded: there is no row to update.
    fill(QStringLiteral("KIM"), QString(), QString(), QStringLiteral("바뀜"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kNoRow});
    MessageBox::Script::clear();
    EXPECT_EQ(row(QStringLiteral("KIM"))->name, QStringLiteral("김"));

    loadRow(QStringLiteral("KIM"));
    // After KIM is loaded, selecting LEE changes the grid's current row but not the loaded row,
    // and the update goes to KIM.
    selectRow(QStringLiteral("LEE"));
    type(w->Ed_UserName, QStringLiteral("김철수"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    EXPECT_EQ(row(QStringLiteral("KIM"))->name, QStringLiteral("김철수"));
    EXPECT_EQ(row(QStringLiteral("LEE"))->name, QStringLiteral("이"));

    // The clear button forgets the loaded row.
    loadRow(QStringLiteral("LEE"));
    click(w->Btn_Insert);
    EXPECT_TRUE(w->Ed_Id->text().isEmpty());
    EXPECT_TRUE(w->Ed_Id->hasFocus());
    EXPECT_EQ(w->gradeItem(), int(TFmID::GradeItemA));
    fill(QStringLiteral("LEE"), QString(), QString(), QStringLiteral("바뀜"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kNoRow});
    EXPECT_EQ(row(QStringLiteral("LEE"))->name, QStringLiteral("이"));
    MessageBox::Script::clear();

    // Loaded, then deleted on another PC: nothing written, and the list shows who is there now.
    loadRow(QStringLiteral("LEE"));
    // The row is deleted behind the window, the way another PC could, between loading it and
    // saving it.
    exec(QStringLiteral("delete from USERID where ID=:U"), QStringLiteral("LEE"));
    type(w->Ed_UserName, QStringLiteral("바뀜"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kNoRow});
    EXPECT_FALSE(row(QStringLiteral("LEE")));
    // After the refused update the grid is reloaded, so the vanished ID is no longer listed.
    EXPECT_EQ(gridRowOf(QStringLiteral("LEE")), -1);
}

TEST_F(FmIDTest, AtLeastOneTopAdministratorRemains) {
    open();
    // The only one can neither be demoted nor deleted.
    loadRow(QStringLiteral("MASTER"));
    // MASTER is the only top administrator here, so moving it to grade A is refused.
    chooseGrade(TFmID::GradeItemA);
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kLastTopSave});
    MessageBox::Script::clear();
    EXPECT_EQ(row(QStringLiteral("MASTER"))->himaster, QStringLiteral("ADMIN"));

    selectRow(QStringLiteral("MASTER"));
    MessageBox::Script::queueYes();
    // The delete is confirmed first and only then refused, so two texts are shown.
    click(w->Btn_Del);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), kLastTopDelete}));
    MessageBox::Script::clear();
    EXPECT_TRUE(row(QStringLiteral("MASTER")));

    // With two, one of them may become an ordinary user.
    app.addUser(QStringLiteral("BOSS"), QStringLiteral("a"), QStringLiteral("HI"));
    loadRow(QStringLiteral("MASTER"));
    chooseGrade(TFmID::GradeItemB);
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    const auto master = row(QStringLiteral("MASTER"));
    EXPECT_EQ(master->gubun, GradeB());
    EXPECT_EQ(master->himaster, QString());

    // BOSS is the last one now.
    loadRow(QStringLiteral("BOSS"));
    chooseGrade(TFmID::GradeItemA);
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kLastTopSave});
}

TEST_F(FmIDTest, ReferencedIdCannotBeRenamedButItsPasswordCanChange) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("old"), GradeA());
    app.addUser(QStringLiteral("LEE"), QStringLiteral("a"), GradeB(), QStringLiteral("이"));
    // One CarMile row refers to KIM, which is enough to block a rename.
    exec(QStringLiteral("insert into CarMile (STARTDAY, CARNO, USERNO) values ('2024-05-02', '12가3456', :U)"),
         QStringLiteral("KIM"));
    open();

    loadRow(QStringLiteral("KIM"));
    type(w->Ed_Id, QStringLiteral("PARK"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{renameRefused(QStringLiteral("배차현황"))});
    MessageBox::Script::clear();
    EXPECT_TRUE(row(QStringLiteral("KIM")));
    EXPECT_FALSE(row(QStringLiteral("PARK")));

    // The same ID typed in lower case is no rename.
    loadRow(QStringLiteral("KIM"));
    // The lower-case ID upper-cases to the loaded one, so no reference check runs and the password
    // change goes through.
    type(w->Ed_Id, QStringLiteral("kim"));
    type(w->Ed_PassWord1, QStringLiteral("new"));
    type(w->Ed_PassWord2, QStringLiteral("new"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    EXPECT_EQ(Passwords::Verify(row(QStringLiteral("KIM"))->pass, QStringLiteral("new")), Passwords::Match::Yes);

    // An unreferenced ID is renamed in place.
    loadRow(QStringLiteral("LEE"));
    type(w->Ed_Id, QStringLiteral("lee2"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    EXPECT_FALSE(row(QStringLiteral("LEE")));
    const auto lee2 = row(QStringLiteral("LEE2"));
    ASSERT_TRUE(lee2);
    EXPECT_EQ(lee2->name, QStringLiteral("이"));
    EXPECT_EQ(lee2->gubun, GradeB());
    // After the rename the grid is reloaded and positioned on the new ID.
    EXPECT_EQ(currentGridId(), QStringLiteral("LEE2"));
}

// One user whom every table carries: each refusal names the first table that still
// does, so taking the rows away one table at a time walks the order of the check.
TEST_F(FmIDTest, ReferenceCheckLooksIntoTheTablesInOrder) {
    struct Case {
        const char *table;
        QString insert, place;
    };
    // Listed in the order the window checks the tables; each place is the screen name the refusal
    // shows for that table.
    const Case cases[] = {
        {"Car", QStringLiteral("insert into Car (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("차량등록")},
        {"CarMile", QStringLiteral("insert into CarMile (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("배차현황")},
        {"CarFix", QStringLiteral("insert into CarFix (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("정비현황")},
        {"CarOil", QStringLiteral("insert into CarOil (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("연료현황")},
        {"CarFee", QStringLiteral("insert into CarFee (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("공제현황")},
        {"BoHeom", QStringLiteral("insert into BoHeom (ADDNO, CARNO, USERNO) values (1, '22나2222', :U)"), QStringLiteral("차량보험현황")},
    };
    // An insurance contract needs a registered vehicle; this one belongs to MASTER.
    exec(QStringLiteral("insert into Car (CARNO, USERNO) values ('22나2222', :U)"), QStringLiteral("MASTER"));
    app.addUser(QStringLiteral("KIM"), QStringLiteral("a"), GradeA());
    // Inserted last table first, so that the order of the rows says nothing.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) exec(c->insert, QStringLiteral("KIM"));
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        loadRow(QStringLiteral("KIM"));
        type(w->Ed_Id, QStringLiteral("PARK"));
        click(w->BtnESave);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{renameRefused(c.place)});
        MessageBox::Script::clear();

        selectRow(QStringLiteral("KIM"));
        MessageBox::Script::queueYes();
        click(w->Btn_Del);
        EXPECT_EQ(MessageBox::Script::shownTexts(),
                  (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), deleteRefused(c.place)}));
        MessageBox::Script::clear();
        EXPECT_TRUE(row(QStringLiteral("KIM")));
        EXPECT_FALSE(row(QStringLiteral("PARK")));

        // Removes only KIM's rows from this table, so the next table in the list becomes the first
        // that still refers to KIM. For Car this deletes KIM's vehicle only, and MASTER's
        // '22나2222', which the BoHeom row needs, stays.
        exec(QStringLiteral("delete from %1 where USERNO=:U").arg(QLatin1String(c.table)), QStringLiteral("KIM"));
    }
    // No table carries it any more.
    selectRow(QStringLiteral("KIM"));
    MessageBox::Script::queueYes();
    click(w->Btn_Del);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?")});
    EXPECT_FALSE(row(QStringLiteral("KIM")));
}

TEST_F(FmIDTest, DeleteAsksFirstAndRemovesTheSelectedRow) {
    app.addUser(QStringLiteral("KIM"), QStringLiteral("a"), GradeA());
    app.addUser(QStringLiteral("LEE"), QStringLiteral("a"), GradeA());
    open();
    selectRow(QStringLiteral("KIM"));
    // Answering No leaves the row in place; the second click then asks again and deletes.
    MessageBox::Script::queueNo();
    click(w->Btn_Del);
    EXPECT_TRUE(row(QStringLiteral("KIM")));

    MessageBox::Script::queueYes();
    click(w->Btn_Del);
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                                             QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?")}));
    EXPECT_FALSE(row(QStringLiteral("KIM")));
    EXPECT_EQ(gridRowOf(QStringLiteral("KIM")), -1);
    // Two rows remain, MASTER and LEE.
    EXPECT_EQ(w->Grid_UserId->view()->model()->rowCount(), 2);
    EXPECT_EQ(currentGridId(), QStringLiteral("LEE"));   // the row that took its place
    EXPECT_EQ(MessageBox::Script::shownTexts().size(), 2);
}

TEST_F(FmIDTest, TopAdministratorIsRenamedAndDeletedEvenWhenReferenced) {
    app.addUser(QStringLiteral("BOSS"), QStringLiteral("a"), QStringLiteral("HI"));
    // BOSS is referenced from CarMile and Car, which would block an ordinary user's rename and
    // delete.
    exec(QStringLiteral("insert into CarMile (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("BOSS"));
    exec(QStringLiteral("insert into Car (CARNO, USERNO) values ('11가1111', :U)"), QStringLiteral("BOSS"));
    open();

    loadRow(QStringLiteral("BOSS"));
    type(w->Ed_Id, QStringLiteral("chief"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList());
    EXPECT_FALSE(row(QStringLiteral("BOSS")));
    ASSERT_TRUE(row(QStringLiteral("CHIEF")));
    // The renamed top administrator keeps its HIMASTER value.
    EXPECT_EQ(row(QStringLiteral("CHIEF"))->himaster, QStringLiteral("ADMIN"));

    selectRow(QStringLiteral("CHIEF"));
    MessageBox::Script::queueYes();
    click(w->Btn_Del);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?")});
    EXPECT_FALSE(row(QStringLiteral("CHIEF")));
}

TEST_F(FmIDTest, GradeCIsNeverSet) {
    // Written directly, because the window never stores grade C itself.
    qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into USERID (ID, PASS, USERNAME, GUBUN, HIMASTER) "
                                               "values ('CUSER', :P, '씨', :G, '')"));
    // bind returns the query, so the two binds chain.
    q.bind(QStringLiteral("P"), Passwords::Hash(QStringLiteral("a"))).bind(QStringLiteral("G"), GradeC());
    q.exec();
    open();

    // Loading a C-grade row proposes A; double click loads as Enter does.
    const int r = gridRowOf(QStringLiteral("CUSER"));
    const QRect cell = w->Grid_UserId->view()->visualRect(w->Grid_UserId->view()->model()->index(r, 0));
    // A double click loads the row just as Enter does, and the window at once refuses grade C and
    // proposes A.
    qz::test::doubleClick(w->Grid_UserId->view()->viewport(), cell.center());
    EXPECT_EQ(w->Ed_Id->text(), QStringLiteral("CUSER"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kNoC});
    EXPECT_EQ(w->gradeItem(), int(TFmID::GradeItemA));
    MessageBox::Script::clear();

    // Choosing C by hand is refused too, and the choice goes back to A.
    chooseGrade(TFmID::GradeItemC);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kNoC});
    EXPECT_EQ(w->gradeItem(), int(TFmID::GradeItemA));
    MessageBox::Script::clear();

    click(w->BtnESave);
    // The save writes the proposed A, so a C-grade row leaves this window as grade A.
    EXPECT_EQ(row(QStringLiteral("CUSER"))->gubun, GradeA());
}

TEST_F(FmIDTest, ALostConnectionIsReopenedElseSaveAndDeleteStop) {
    open();
    // Gone, and the database is there: the check opens it again and the save goes through.
    fill(QStringLiteral("KIM"), QStringLiteral("a"), QStringLiteral("a"));
    // Disconnected while the database file is still reachable, so the save can reconnect and
    // write.
    DM->AdoConnR.disconnect();
    click(w->Btn_Save);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
    EXPECT_TRUE(row(QStringLiteral("KIM")));

    // Gone for good (the database cannot be reached): the save's and the delete's messages,
    // nothing written or deleted, and what was typed stays for the next try.
    fill(QStringLiteral("LEE"), QStringLiteral("a"), QStringLiteral("a"));
    DM->AdoConnR.disconnect();
    // DATAPATH now names a folder that is not there, so the reconnect fails and both Btn_Save and
    // Btn_Del stop, each with its own text.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("GONE/")));
    click(w->Btn_Save);
    click(w->Btn_Del);
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{qz::ui::Guarded::SaveLostText(), qz::ui::Guarded::DeleteLostText()}));
    EXPECT_EQ(w->Ed_Id->text(), QStringLiteral("LEE"));
    // The path is restored and the connection reopened before the rows are read back.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("DATA/")));
    DM->AdoConnR.connect();
    EXPECT_FALSE(row(QStringLiteral("LEE")));
    EXPECT_TRUE(row(QStringLiteral("KIM")));
    EXPECT_TRUE(row(QStringLiteral("MASTER")));
}

TEST_F(FmIDTest, KeysMoveThroughTheFieldsAndEnterInTheGridLoads) {
    open();
    w->Ed_Id->setFocus();
    // Up in the first field has no field to move to, so focus stays put.
    QTest::keyClick(w->Ed_Id, Qt::Key_Up);
    EXPECT_TRUE(w->Ed_Id->hasFocus());   // nothing before the ID field
    QTest::keyClick(w->Ed_Id, Qt::Key_Return);
    EXPECT_TRUE(w->Ed_PassWord1->hasFocus());
    QTest::keyClick(w->Ed_PassWord1, Qt::Key_Down);
    EXPECT_TRUE(w->Ed_PassWord2->hasFocus());
    QTest::keyClick(w->Ed_PassWord2, Qt::Key_Up);
    EXPECT_TRUE(w->Ed_PassWord1->hasFocus());

    // Byte limits of the columns: ten Korean syllables fill the ID.
    w->Ed_Id->setFocus();
    // Eleven syllables are typed and ten are kept. At two bytes per syllable in CP949, the ID
    // field holds twenty bytes.
    qz::test::typeText(w->Ed_Id, QStringLiteral("가나다라마바사아자차카"));
    EXPECT_EQ(w->Ed_Id->text(), QStringLiteral("가나다라마바사아자차"));

    selectRow(QStringLiteral("MASTER"));
    w->Grid_UserId->view()->setFocus();
    // The keypad's Enter loads the row as well as the main Return key.
    QTest::keyClick(w->Grid_UserId->view(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->Ed_Id->text(), QStringLiteral("MASTER"));
    EXPECT_EQ(w->Ed_UserName->text(), QStringLiteral("관리자"));
    EXPECT_EQ(w->gradeItem(), int(TFmID::GradeItemTop));
}

TEST_F(FmIDTest, ClosingFreesTheWindow) {
    open();
    // The QPointer turns null when the window is destroyed, which a raw pointer cannot show.
    QPointer<TFmID> guard(w);
    click(w->Btn_Close);
    // Runs the pending deferred deletes, so a window closed with deleteLater is destroyed by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // Cleared so that TearDown's delete does not touch the freed window.
    w = nullptr;
}

} // namespace
