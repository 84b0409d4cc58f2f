/*
 * Runs every test twice through gtest value parameters, once for the client register and once for
 * the partner register, which share one window class over two tables. Each test seeds rows
 * straight into the register's table with SQL, drives a window through the shared helpers (click,
 * type, chooseRow, selectRow), then reads the table back to check keys, columns and message texts.
 * The fixture pins today's date, logs a user in, scripts every message box and records export
 * files instead of opening them. Windows made by open() stay alive in the fixture until TearDown
 * clears them and checks that no question box went unanswered.
 */
#include "RegisterKit.h"

#include "records/DateSerialKey.h"
#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/MessageBox.h"
#include "registers/FmBaljucher.h"
#include "registers/FmBusiness.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/SheetFile.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

// The two registers are one design over two tables.
struct Register {
    // Becomes the suffix of each instantiated test's name through the lambda given to
    // INSTANTIATE_TEST_SUITE_P, so it must be a valid gtest name and unique among the entries.
    const char *name;
    // Spliced into SQL text with QString::arg by store, firms, keyOf and several tests, so it is
    // always a table name inside the statement, never a bound value.
    QString table;
    // The register's noun: msg() fills every %1 of a message pattern with it, the window title is
    // expected to be it plus a suffix, and the export's sheet name must equal it.
    QString word;
    // The exact delete question each register shows; the two texts differ beyond the noun, so it
    // is kept whole instead of being built with msg().
    QString deleteQuestion;
    // Builds a fresh window of the register's concrete class on each call; open() takes ownership
    // of the raw pointer in a unique_ptr.
    std::function<TFmFirmRegister *()> make;
};

// Both registers, in the order gtest instantiates them; ValuesIn copies each entry, so the fixture
// reads the parameter by value through GetParam().
const Register kRegisters[] = {
    {"clients", QStringLiteral("Business"), QStringLiteral("거래처"),
     QStringLiteral("지금 선택한 거래처를 삭제하시겠습니까?\r\r이미 저장된 배차자료 등은 삭제되지 않고 그대로 남습니다."),
     [] { return new TFmBusiness; }},
    {"partners", QStringLiteral("Baljucher"), QStringLiteral("협력사"), QStringLiteral("지금 선택한 협력사를 삭제하시겠습니까?"),
     [] { return new TFmBaljucher; }},
};

// One stored row as firms() returns it, every column read as text in the order of its select: key,
// name, office phone, registration number.
struct Firm {
    QString custNo, name, tel, saupja;
};

// The members below are built in declaration order and destroyed in reverse, so the fixed day and
// the app fixture outlive the message script, the sheet opener and every window.
class FirmRegisterTest : public ::testing::TestWithParam<Register> {
protected:
    // Logs in a grade-A user before any window is made and sets the EXCEL FOLDER entry of
    // KELM.INI, which the export tests rely on to have somewhere to write.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), GradeA());
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
    }

    // Closes the windows first, while the database and scripts they use still exist, then fails
    // the test if a question box was shown without a queued answer.
    void TearDown() override {
        windows.clear();
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    const Register &reg() const { return GetParam(); }
    // QString::arg replaces every occurrence of the lowest-numbered marker, so a pattern holding
    // %1 twice gets the noun twice; for partners each %1명 becomes the partner noun plus 명.
    QString msg(const QString &pattern) const { return pattern.arg(reg().word); }

    // Clears the message script after showing, so anything the window shows while loading its list
    // does not count against the test's own expectations; the pointer stays valid until windows is
    // cleared.
    TFmFirmRegister *open() {
        windows.emplace_back(reg().make());
        TFmFirmRegister *w = windows.back().get();
        show(w);
        MessageBox::Script::clear();
        return w;
    }

    // Inserts a row under a chosen key, bypassing the window and its key generation; the name goes
    // into CARNO, the column the window uses for the firm name, and a blank tel or saupja is bound
    // as an empty string.
    void store(const QString &custNo, const QString &name, const QString &tel = {}, const QString &saupja = {}) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into %1 (CUSTNO, CARNO, TEL, SAUPJANO) values (:K, :N, :T, :S)")
                                        .arg(reg().table));
        q.bind(QStringLiteral("K"), custNo).bind(QStringLiteral("N"), name).bind(QStringLiteral("T"), tel);
        q.bind(QStringLiteral("S"), saupja).exec();
    }

    // Reads the whole table ordered by key, so with stored keys ending 00001 and 00002 the first
    // element is always the row ending 00001 whatever the window did to the list.
    QList<Firm> firms() {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select CUSTNO, CARNO, TEL, SAUPJANO from %1 order by CUSTNO").arg(reg().table));
        q.open();
        QList<Firm> out;
        for (int r = 0; r < q.rowCount(); ++r)
            out.append({q.at(r, 0).asText(), q.at(r, 1).asText(), q.at(r, 2).asText(), q.at(r, 3).asText()});
        return out;
    }

    // Returns the CUSTNO of the row whose CARNO equals the given name, which the key tests compare
    // with today() plus a serial.
    QString keyOf(const QString &name) {
        return scalar(app.conn(), QStringLiteral("select CUSTNO from %1 where CARNO=:P").arg(reg().table), name);
    }

    // Adds a firm as a user would: Clear first, so no key or field of a loaded row carries into
    // the new one, then the name, the office phone only when given, then Add.
    void add(TFmFirmRegister *w, const QString &name, const QString &tel = {}) {
        click(w->BtnClear);
        type(w->KeraeEdit, name);
        if (!tel.isEmpty()) type(w->EdOfficeTel, tel);
        click(w->AddBtn);
    }

    // New rows are keyed by today's date.
    qz::os::FixedToday day{QDate(2026, 4, 30)};
    qz::test::AppFixture app;
    // Declared before windows, so windows are destroyed while the script still answers anything
    // they might ask.
    MessageBox::Script script;
    // Records the path of each file an export would open, which the export tests read back with
    // SheetFile.
    qz::sheet::Opener::Script opener{true};
    // Owns every window open() made; clearing it destroys them, which the grade test does before
    // logging in as another user.
    std::vector<std::unique_ptr<TFmFirmRegister>> windows;
};

TEST_P(FirmRegisterTest, KeysAreTheDayAndItsNextSerial) {
    // Another day's keys do not count.
    store(QStringLiteral("2001-01-01-00007"), QStringLiteral("옛날상사"));
    // The window opens after the seeding, so its list holds the row of the earlier day.
    TFmFirmRegister *w = open();
    EXPECT_EQ(w->windowTitle(), reg().word + QStringLiteral(" 등록"));

    // The row of another day keeps serial 00007 out of today's count: the first add gets 00001 and
    // the second 00002, each read from the table at its own add.
    add(w, QStringLiteral("가나건설"), QStringLiteral("02-123-4567"));
    add(w, QStringLiteral("다라중기"));
    // Any box shown here would mean a refused add; its texts are streamed into the failure output
    // to show why.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(keyOf(QStringLiteral("가나건설")), today() + QStringLiteral("-00001"));
    EXPECT_EQ(keyOf(QStringLiteral("다라중기")), today() + QStringLiteral("-00002"));
    EXPECT_EQ(scalar(app.conn(), QStringLiteral("select TEL from %1 where CARNO=:P").arg(reg().table), QStringLiteral("가나건설")),
              QStringLiteral("02-123-4567"));
    // The saved row is the one loaded, and the list stands on it.
    EXPECT_EQ(w->CodeEdit->text(), today() + QStringLiteral("-00002"));
    EXPECT_EQ(w->GridUpChe->currentKey(), today() + QStringLiteral("-00002"));
    // Three rows: the one seeded for the earlier day plus the two added.
    EXPECT_EQ(w->GridUpChe->rowCount(), 3);
}

// Keys are read from the table at each add, not taken when a window opens, so two windows opened
// together still get consecutive serials.
TEST_P(FirmRegisterTest, TwoWindowsAndAnotherPcAddingOnTheSameDayGetDistinctKeys) {
    TFmFirmRegister *first = open();
    // Both windows exist before either adds, so neither could have learned the other's key at open
    // time.
    TFmFirmRegister *second = open();   // opened before the first one adds anything
    add(first, QStringLiteral("첫째상사"));
    add(second, QStringLiteral("둘째상사"));

    // Another PC has added a firm and not committed yet: its key stays out of sight.
    qz::db::Connection otherPc;
    // A second connection to the same database file plays the other PC; its transaction stays open
    // across the next add from the first window.
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    otherPc.startTransaction();
    // WriteWithDateSerialKey picks today's next serial in CUSTNO on the given connection and hands
    // the key to the callback, which does the insert; the returned key is the one written.
    const QString otherKey = WriteWithDateSerialKey(otherPc, reg().table, QStringLiteral("CUSTNO"), qz::os::today(),
                                                    [&](const QString &key) {
                                                        qz::db::Query q(otherPc, qz::db::kStatementKey, QStringLiteral("insert into %1 (CUSTNO, CARNO) "
                                                                                                "values (:K, :N)")
                                                                                     .arg(reg().table));
                                                        q.bind(QStringLiteral("K"), key).bind(QStringLiteral("N"), QStringLiteral("다른PC상사"));
                                                        q.exec();
                                                    });
    // Runs while the other connection's row is still uncommitted, and is expected to get 00004,
    // never the 00003 that connection already holds.
    add(first, QStringLiteral("셋째상사"));
    otherPc.commit();
    otherPc.disconnect();

    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(keyOf(QStringLiteral("첫째상사")), today() + QStringLiteral("-00001"));
    EXPECT_EQ(keyOf(QStringLiteral("둘째상사")), today() + QStringLiteral("-00002"));
    // The other PC's row gets 00003 because the two windows took 00001 and 00002 before it.
    EXPECT_EQ(otherKey, today() + QStringLiteral("-00003"));
    EXPECT_EQ(keyOf(QStringLiteral("셋째상사")), today() + QStringLiteral("-00004"));
    EXPECT_EQ(firms().size(), 4);
}

TEST_P(FirmRegisterTest, NamesAreRequiredAndUnique) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가나건설"), QStringLiteral("02-1"));
    TFmFirmRegister *w = open();
    // Snapshot taken before the refused adds, to show they write nothing.
    const QList<Firm> before = firms();

    // A name of spaces counts as missing, so the name is trimmed before the check, and focus goes
    // back to the name field for the user to fill.
    add(w, QStringLiteral("   "));
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, msg(QStringLiteral("%1명이 누락이 되어 있습니다.")));
    EXPECT_TRUE(w->KeraeEdit->hasFocus());

    // Blanks around the name do not make another firm.
    add(w, QStringLiteral(" 가나건설 "), QStringLiteral("999"));
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{msg(QStringLiteral("동일한 %1명이 이미 등록되어 있습니다.\r\r%1명:")) + QStringLiteral("가나건설")});
    EXPECT_EQ(firms().size(), before.size());
    EXPECT_EQ(firms().first().tel, QStringLiteral("02-1"));

    // A name with an apostrophe is stored and found like any other.
    MessageBox::Script::clear();
    // Added twice: the first add writes the row, the second is refused as a duplicate, which
    // proves the quoted name is both written and matched.
    add(w, QStringLiteral("O'Neil 중기"));
    add(w, QStringLiteral("O'Neil 중기"));
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{msg(QStringLiteral("동일한 %1명이 이미 등록되어 있습니다.\r\r%1명:")) + QStringLiteral("O'Neil 중기")});
    // The seeded firm plus one row for the quoted name.
    EXPECT_EQ(firms().size(), 2);
}

TEST_P(FirmRegisterTest, ChangeWritesTheLoadedRowNotTheCurrentOne) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가나건설"), QStringLiteral("02-1"));
    store(QStringLiteral("2024-03-05-00002"), QStringLiteral("다라중기"), QStringLiteral("02-2"));
    TFmFirmRegister *w = open();

    // Nothing loaded yet.
    type(w->KeraeEdit, QStringLiteral("가나건설"));
    // With nothing taken in by double-click, Save refuses whatever the fields hold.
    click(w->SaveBtn);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));

    // chooseRow loads the row into the fields as a double-click does; selectRow below only moves
    // the list's cursor and loads nothing.
    chooseRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("가나건설"));
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("2024-03-05-00001"));
    EXPECT_EQ(w->EdOfficeTel->text(), QStringLiteral("02-1"));
    // The user wanders to another row, then saves what he loaded and changed.
    selectRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("다라중기"));
    type(w->EdOfficeTel, QStringLiteral("031-777"));
    type(w->NumEdit, QStringLiteral("0012345678"));
    // The save writes the key loaded by chooseRow, not the list's current row, and afterwards the
    // list is expected to stand on the saved row again.
    click(w->SaveBtn);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    const QList<Firm> after = firms();
    EXPECT_EQ(after[0].name, QStringLiteral("가나건설"));
    EXPECT_EQ(after[0].tel, QStringLiteral("031-777"));
    EXPECT_EQ(after[0].saupja, QStringLiteral("0012345678"));
    // The other row, where the cursor stood at the save, keeps its phone.
    EXPECT_EQ(after[1].tel, QStringLiteral("02-2"));
    EXPECT_EQ(w->GridUpChe->currentKey(), QStringLiteral("2024-03-05-00001"));

    // A rename asks first; No writes nothing.
    const QString rename = msg(QStringLiteral("%1명이 수정됩니다. %1명외 다른 항목 수정은\r\r해당자료를 더블클릭한후에 이용하세요.\r\r"
                                             "수정하시겠습니까?"));
    // Only a changed name triggers the rename question; with No the row keeps its old name.
    type(w->KeraeEdit, QStringLiteral("가나건설(주)"));
    MessageBox::Script::queueNo();
    click(w->SaveBtn);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, rename);
    EXPECT_EQ(firms()[0].name, QStringLiteral("가나건설"));
    // Yes writes the new name into the loaded row and leaves the other row alone.
    MessageBox::Script::queueYes();
    click(w->SaveBtn);
    EXPECT_EQ(firms()[0].name, QStringLiteral("가나건설(주)"));
    EXPECT_EQ(firms()[1].name, QStringLiteral("다라중기"));
    MessageBox::Script::clear();

    // Renaming to another firm's name is refused by the database; nothing changes.
    type(w->KeraeEdit, QStringLiteral("다라중기"));
    // The database refuses the duplicate; the message covers both a duplicate and any other save
    // error, and last() is used because the rename question is shown before it.
    MessageBox::Script::queueYes();
    click(w->SaveBtn);
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), msg(QStringLiteral("중복된 %1명이 존재하거나 자료저장 중 오류가 발생하였습니다.")));
    EXPECT_EQ(firms()[0].name, QStringLiteral("가나건설(주)"));
}

// Each entry field goes into its own column, trimmed, when added and when changed.
TEST_P(FirmRegisterTest, EveryFieldIsWrittenIntoItsOwnColumn) {
    // Each entry names a line edit by objectName, its column, the value to add and the value to
    // change to; the name's added value carries blanks that must be trimmed.
    const struct {
        const char *edit, *column, *added, *changed;
    } fields[] = {
        {"KeraeEdit", "CARNO", " 가나건설 ", "가나건설"},
        {"EdOfficeTel", "TEL", "02-1", "031-1"},
        {"EdOfficeFax", "FAX", "02-2", "031-2"},
        {"EdSaJang", "NAME", "김대표", "이대표"},
        {"NumEdit", "SAUPJANO", "1234567890", "0987654321"},
        {"EdMail", "EMAIL", "a@b.kr", "c@d.kr"},
        {"UpTaeEdit", "UPTE", "건설", "운수"},
        {"UpJongEdit", "JONGMOK", "중기", "크레인"},
        {"edEtcTel", "ETCTEL", "010-3", "010-4"},
        {"JusoEdit1", "ADDR", "서울", "부산"},
        {"edManager", "MANAGER", "박담당", "최담당"},
        {"EtcEdit", "COMMENT", "비고1", "비고2"},
    };
    QStringList columns;
    for (const auto &f : fields) columns << QString::fromLatin1(f.column);
    // Compared with expected's single '|'-joined string, so the table must hold exactly one row
    // after the add and after the change.
    const auto stored = [&] {
        return app.rows(QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), reg().table));
    };
    // Finds each edit by object name, so renaming a widget in the form breaks this test at the
    // lookup; the selector passed in picks the added or the changed value of each field.
    const auto fill = [&](TFmFirmRegister *w, auto value) {
        for (const auto &f : fields) type(w->findChild<QLineEdit *>(QString::fromLatin1(f.edit)), QString::fromUtf8(value(f)));
    };
    // Trims each value as the window is expected to store it, so the name added with blanks is
    // expected as the bare name.
    const auto expected = [&](auto value) {
        QStringList row;
        for (const auto &f : fields) row << QString::fromUtf8(value(f)).trimmed();
        return QStringList{row.join(u'|')};
    };
    TFmFirmRegister *w = open();
    // Clear runs once before filling, so every field starts empty and holds only what fill types.
    click(w->BtnClear);
    fill(w, [](const auto &f) { return f.added; });
    click(w->AddBtn);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(stored(), expected([](const auto &f) { return f.added; }));

    // The row is found by its trimmed name; loading it is required before Save will change it.
    chooseRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("가나건설"));
    fill(w, [](const auto &f) { return f.changed; });
    click(w->SaveBtn);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(stored(), expected([](const auto &f) { return f.changed; }));
}

TEST_P(FirmRegisterTest, ChangingARowDeletedMeanwhileWritesNothingAndShowsTheListAsItIs) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가나건설"));
    store(QStringLiteral("2024-03-05-00002"), QStringLiteral("다라중기"));
    TFmFirmRegister *w = open();
    chooseRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("가나건설"));
    {
        // Another PC deletes it.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("delete from %1 where CUSTNO='2024-03-05-00001'").arg(reg().table));
        // The row is deleted while the window still holds it loaded.
        q.exec();
    }
    type(w->EdOfficeTel, QStringLiteral("031-777"));
    // The save finds no row under the loaded key: it writes nothing, shows the no-data message and
    // reads the list again, which then holds the one remaining row.
    click(w->SaveBtn);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.")});
    EXPECT_EQ(firms().size(), 1);
    EXPECT_EQ(w->GridUpChe->rowCount(), 1) << "the list was read again";
}

TEST_P(FirmRegisterTest, DeleteAsksWhatItDoesAndLoadsTheNextRow) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가"));
    store(QStringLiteral("2024-03-05-00002"), QStringLiteral("나"));
    store(QStringLiteral("2024-03-05-00003"), QStringLiteral("다"));
    TFmFirmRegister *w = open();

    // Only moves the cursor: delete acts on the list's current row, unlike Save, which needs a row
    // loaded by double-click.
    selectRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("나"));
    MessageBox::Script::queueNo();
    click(w->DelBtn);
    // ASSERT, since the next lines index the first shown box.
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown().first().text, reg().deleteQuestion);
    EXPECT_EQ(MessageBox::Script::shown().first().caption, QStringLiteral("질문"));
    EXPECT_EQ(firms().size(), 3);

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // Yes deletes the middle row and loads the row after it, whose key ends in 00003.
    click(w->DelBtn);
    EXPECT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(firms().size(), 2);
    EXPECT_EQ(w->KeraeEdit->text(), QStringLiteral("다"));   // the next row, loaded
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("2024-03-05-00003"));

    // The last row: the new last one is loaded.
    MessageBox::Script::queueYes();
    // Deleting the row that is now last loads the new last row, the first seeded one.
    click(w->DelBtn);
    EXPECT_EQ(w->KeraeEdit->text(), QStringLiteral("가"));
    MessageBox::Script::queueYes();
    // Removes the final row, leaving the table empty.
    click(w->DelBtn);
    EXPECT_TRUE(firms().isEmpty());

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // With the table empty, delete shows the no-data message instead of deleting.
    click(w->DelBtn);
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
}

TEST_P(FirmRegisterTest, SearchSelectsTheFirstNameHoldingTheText) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가나건설"));
    store(QStringLiteral("2024-03-05-00002"), QStringLiteral("나라건설"));
    store(QStringLiteral("2024-03-05-00003"), QStringLiteral("대한중기"));
    TFmFirmRegister *w = open();
    // Enter in the search field runs the search; two names hold the text and the row with key
    // ending 00001 is the one selected and loaded.
    type(w->EdSearUpChe, QStringLiteral("건설"));
    QTest::keyClick(w->EdSearUpChe, Qt::Key_Return);
    EXPECT_EQ(w->KeraeEdit->text(), QStringLiteral("가나건설"));
    EXPECT_EQ(w->GridUpChe->currentKey(), QStringLiteral("2024-03-05-00001"));

    selectRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("대한중기"));
    // A text matching nothing leaves the cursor on the row it stood on and shows no box.
    type(w->EdSearUpChe, QStringLiteral("없는이름"));
    QTest::keyClick(w->EdSearUpChe, Qt::Key_Return);
    EXPECT_EQ(w->GridUpChe->currentKey(), QStringLiteral("2024-03-05-00003"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST_P(FirmRegisterTest, GradeBOnlyLooksGradeCChangesLikeAnyone) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가나건설"));
    // Switches the login before opening, so the window that follows is opened under grade B.
    app.loginAs(QStringLiteral("BEE"), GradeB());
    TFmFirmRegister *b = open();
    for (QPushButton *btn : {b->AddBtn, b->SaveBtn, b->BtnClear, b->DelBtn}) EXPECT_FALSE(btn->isEnabled());
    for (QPushButton *btn : {b->Btn_Excel, b->BtnClose}) EXPECT_TRUE(btn->isEnabled());
    // Grade B may still take a row in by double-click, as the loaded key shows.
    chooseRow(b->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("가나건설"));
    EXPECT_EQ(b->CodeEdit->text(), QStringLiteral("2024-03-05-00001"));
    // Closes the grade-B window before the grade-C login, so only the new window remains.
    windows.clear();

    app.loginAs(QStringLiteral("SEA"), GradeC());
    TFmFirmRegister *c = open();
    add(c, QStringLiteral("씨급상사"));
    // Grade C adds like grade A; the seeded row is of another day, so the new key is today's
    // first, 00001.
    EXPECT_EQ(keyOf(QStringLiteral("씨급상사")), today() + QStringLiteral("-00001"));
}

TEST_P(FirmRegisterTest, ExportIsTheListAsText) {
    store(QStringLiteral("2024-03-05-00001"), QStringLiteral("가나건설"), QStringLiteral("02-123-4567"), QStringLiteral("0012345678"));
    store(QStringLiteral("2024-03-05-00002"), QStringLiteral("나라(주)"), QString(), QStringLiteral("1234567890"));
    TFmFirmRegister *w = open();
    // The export is expected to leave the list's cursor on this row.
    selectRow(w->GridUpChe, QStringLiteral("CARNO"), QStringLiteral("나라(주)"));
    click(w->Btn_Excel);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(w->GridUpChe->currentKey(), QStringLiteral("2024-03-05-00002"));

    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    // Reads back the sheet of the recorded file; cells are addressed as (row, column) from 1, with
    // the title in row 1 and the header in row 3.
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(s.name, reg().word);
    EXPECT_EQ(s.at(1, 4).text, reg().word + QStringLiteral("리스트"));
    // Twelve header titles for columns 1 to 12, the first built from the register's noun; every
    // one of those columns must carry the text format '@'.
    const QStringList titles{reg().word + QStringLiteral("명"), QStringLiteral("전화번호"), QStringLiteral("팩스번호"),
                             QStringLiteral("대표자명"), QStringLiteral("사업자등록번호"), QStringLiteral("E-메일"),
                             QStringLiteral("업태"), QStringLiteral("종목"), QStringLiteral("기타연락처"),
                             QStringLiteral("주  소"), QStringLiteral("담당자"), QStringLiteral("비  고")};
    for (int c = 1; c <= titles.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(s.at(3, c).text, titles[c - 1]);
        EXPECT_EQ(s.columnFormats.at(c), QStringLiteral("@"));
    }
    // Title row 1, header row 3, then the two firms in rows 4 and 5 in list order.
    EXPECT_EQ(s.lastRow(), 5);
    EXPECT_EQ(s.at(4, 1).text, QStringLiteral("가나건설"));
    EXPECT_EQ(s.at(5, 1).text, QStringLiteral("나라(주)"));
    // A registration number stays text, leading zeros and all.
    EXPECT_TRUE(s.at(4, 5).isSharedString());
    EXPECT_EQ(s.at(4, 5).text, QStringLiteral("0012345678"));
    EXPECT_EQ(s.at(4, 5).numberFormat, QStringLiteral("@"));
    // The second registration number has no leading zero and is still stored as a shared string,
    // so the value is never turned into a numeric cell.
    EXPECT_TRUE(s.at(5, 5).isSharedString());
}

TEST_P(FirmRegisterTest, ExportOfAnEmptyListSaysSo) {
    TFmFirmRegister *w = open();
    click(w->Btn_Excel);
    // An empty list gives the no-data message and no file is recorded.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    EXPECT_TRUE(qz::sheet::Opener::Script::opened().isEmpty());
}

// Instantiates every test once per register; the lambda names each instance by Register::name, so
// a failure shows whether clients or partners failed.
INSTANTIATE_TEST_SUITE_P(ClientsAndPartners, FirmRegisterTest, ::testing::ValuesIn(kRegisters),
                         [](const ::testing::TestParamInfo<Register> &info) { return std::string(info.param.name); });

} // namespace
