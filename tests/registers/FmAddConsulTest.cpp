/*
 * Tests the operator register window TFmAddConsul, which keeps one operator row in CONSULTANT
 * together with detail grids whose rows go to the EDUCATION, LICENSE and CAREER tables under the
 * operator's CONSULNO. The fixture opens one window per test, seeds operators and family rows with
 * SQL, and reads them back with stored() and details(). Tests type into fields and grid cells,
 * then check what was written, what waits in a grid as pending, which message texts appeared, and
 * how the window behaves when database triggers make a write fail. Some tests add a second
 * connection or break the shared one to check other PCs and reconnects.
 */
#include "RegisterKit.h"

#include "platform/db/TableChanges.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TableWatch.h"
#include "registers/FmAddConsul.h"
#include "registers/OperatorDetails.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/SheetFile.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <optional>

#include <gtest/gtest.h>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

// Shown after a successful add; tests compare whole shown lists to it, so any extra box fails
// them.
const QString kAdded = QStringLiteral("추가하였습니다");
// Shown after a successful change of an operator.
const QString kChanged = QStringLiteral("수정하였습니다");
// Shown when the change button is pressed without an operator taken in, or with the list standing
// on another operator.
const QString kPickFirst = QStringLiteral("수정할 자료를 하단의 표에서 더블클릭하여 선택한후에 수정을 해주세요.");
// The question asked before an operator is deleted, expected once per press of the delete button.
const QString kAddConsulDeleteQuestion = QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?");

// One CONSULTANT row as stored() reads it: key is CONSULNO, code is SCODE, the employee code, and
// userNo is the user who created the row.
struct Operator {
    qint64 key = 0;
    QString name, depart, juminNo, startDay, code, userNo;
};

class FmAddConsulTest : public ::testing::Test {
protected:
    // Logs in with grade A before the window opens; this login becomes USERNO of operators the
    // window adds, as the first test checks.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), GradeA(), QStringLiteral("김관리"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
    }

    // w is a QPointer, so when a test has already deleted the window this deletes a null pointer
    // and does nothing.
    void TearDown() override {
        delete w;
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    // Clears the message script after showing, so boxes shown while the window loads do not count
    // in the tests' comparisons.
    TFmAddConsul *open() {
        w = new TFmAddConsul;
        show(w);
        MessageBox::Script::clear();
        return w;
    }

    // Inserts an operator directly and returns the CONSULNO the database assigned through the
    // returning clause; userNo defaults to the fixture's login, so the window's own-rows list
    // shows the operator.
    qint64 store(const QString &name, const QString &code, const QString &userNo = QStringLiteral("KIM"),
                 const QString &depart = {}) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CONSULTANT (NAME, SCODE, USERNO, DEPART) "
                                                   "values (:N, :C, :U, :D) returning CONSULNO"));
        q.bind(QStringLiteral("N"), name).bind(QStringLiteral("C"), code).bind(QStringLiteral("U"), userNo);
        q.bind(QStringLiteral("D"), depart).exec();
        return q.field(0).asInt();
    }

    // Adds a family row for an operator key; NAME repeats the operator's name, as rows the window
    // writes do.
    void storeFamily(qint64 key, const QString &name, const QString &member) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into EDUCATION (CONSULNO, NAME, FAMILYNAME) values (:K, :N, :F)"));
        q.bindInt(QStringLiteral("K"), key).bind(QStringLiteral("N"), name).bind(QStringLiteral("F"), member).exec();
    }

    // Returns nullopt when no operator has the name, which lets tests check that an add was
    // refused or a delete went through.
    std::optional<Operator> stored(const QString &name) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select * from CONSULTANT where NAME=:N"));
        q.bind(QStringLiteral("N"), name);
        q.open();
        if (q.isEmpty()) return std::nullopt;
        const auto t = [&](const char *f) { return q.field(QString::fromLatin1(f)).asText(); };
        return Operator{q.field(QStringLiteral("CONSULNO")).asInt(), t("NAME"), t("DEPART"), t("JUMINNO"),
                        t("STARTDAY"), t("SCODE"), t("USERNO")};
    }

    // "CONSULNO NAME value" of every row of a detail table, in key order.
    QStringList details(const char *table, const char *column) {
        // Each entry is CONSULNO, the operator name and the given column joined by spaces, which
        // the tests compare with the expected key and names.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select CONSULNO, NAME, %1 from %2 order by SEQ_ID")
                                        .arg(QLatin1String(column), QLatin1String(table)));
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r)
            rows << QStringLiteral("%1 %2 %3").arg(q.at(r, 0).asText(), q.at(r, 1).asText(), q.at(r, 2).asText());
        return rows;
    }

    // Types into a cell of a detail grid as the user does: the first key opens the
    // cell's editor, the rest go into it, Enter ends it.
    void typeCell(DetailGrid *grid, int row, int column, const QString &text, bool enter = true) {
        // Shows the grid's page first so the grid can take focus; the keys then go to whichever
        // widget has focus, which after the first key is the cell editor.
        w->PC_SubDetail->setCurrentWidget(grid);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        for (const QChar c : text) qz::test::typeText(QApplication::focusWidget(), QString(c));
        // With enter false the text stays in the open editor, not yet written to the grid, so a
        // test can check what a save does with a cell still being edited.
        if (enter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Types only the name and, when given, the department; other fields keep what they held.
    void fill(const QString &name, const QString &depart = {}) {
        type(w->Ed_Name, name);
        if (!depart.isEmpty()) type(w->Ed_Part, depart);
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    // A QPointer becomes null when the window is destroyed, so TearDown and the loop in
    // EmployeeCodes can both delete it without deleting the same window twice.
    QPointer<TFmAddConsul> w;
};

TEST_F(FmAddConsulTest, AddingSavesTheOperatorAndHisDetailsTogether) {
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("기사 등록"));
    // Counts change notifications; one emission naming all three written tables shows the operator
    // and his details were committed together.
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    fill(QStringLiteral("홍길동"), QStringLiteral("배차팀"));
    // The blanks around the phone are expected to be trimmed when stored.
    type(w->Ed_Tel, QStringLiteral(" 031-123-4567 "));
    // The masked fields are left blank.
    typeCell(w->Grid_Education, 0, 0, QStringLiteral("홍부인"));
    // Column 5 of the family grid is the one stored in REL, as the later check of the relation
    // shows.
    typeCell(w->Grid_Education, 0, 5, QStringLiteral("처"));
    // Down on the last row of a grid adds a new row below it.
    QTest::keyClick(w->Grid_Education, Qt::Key_Down);   // a second row
    typeCell(w->Grid_Education, 1, 0, QStringLiteral("홍아들"));
    typeCell(w->Grid_License, 0, 0, QStringLiteral("굴삭기운전기능사"));
    EXPECT_EQ(app.count(QStringLiteral("EDUCATION")), 0);   // nothing written before the save

    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kAdded});
    const auto op = stored(QStringLiteral("홍길동"));
    ASSERT_TRUE(op);
    // The first operator in an empty table gets code 001.
    EXPECT_EQ(op->code, QStringLiteral("001"));
    EXPECT_EQ(op->depart, QStringLiteral("배차팀"));
    EXPECT_EQ(op->juminNo, QString());
    EXPECT_EQ(op->startDay, QString());
    EXPECT_EQ(op->userNo, QStringLiteral("KIM"));
    EXPECT_EQ(app.scalar(QStringLiteral("select TEL from CONSULTANT")), QStringLiteral("031-123-4567"));
    const QString key = QString::number(op->key);
    EXPECT_EQ(details("EDUCATION", "FAMILYNAME"),
              (QStringList{key + QStringLiteral(" 홍길동 홍부인"), key + QStringLiteral(" 홍길동 홍아들")}));
    EXPECT_EQ(app.scalar(QStringLiteral("select REL from EDUCATION where FAMILYNAME='홍부인'")), QStringLiteral("처"));
    EXPECT_EQ(details("LICENSE", "LICENSENAME"), QStringList{key + QStringLiteral(" 홍길동 굴삭기운전기능사")});
    EXPECT_EQ(app.count(QStringLiteral("CAREER")), 0);   // the blank row of an untouched page is not written
    // After the add, the new key is shown and the list stands on the new row, so the operator
    // counts as taken in.
    EXPECT_EQ(w->Lb_ConsulCode->text(), key);
    EXPECT_EQ(w->edSawonCode->text(), QStringLiteral("001"));
    EXPECT_EQ(w->Grid_Consul->currentKey(), key);
    // Rows written by the save no longer count as pending.
    EXPECT_FALSE(w->Grid_Education->rows()->hasPending());
    ASSERT_EQ(changed.count(), 1);
    // The operator and his details in one commit.
    EXPECT_EQ(changed.at(0).at(0).value<QSet<QString>>(),
              (QSet<QString>{QStringLiteral("CONSULTANT"), QStringLiteral("EDUCATION"), QStringLiteral("LICENSE")}));

    // Masked fields keep what was typed, with their separators.
    click(w->Btn_Clear);
    fill(QStringLiteral("이순신"));
    // The masked fields store the digits with the mask's separators: thirteen digits become six
    // digits, a dash and seven digits.
    qz::test::typeDate(w->Me_JuMinNo, QStringLiteral("8001011234567"));
    qz::test::typeDate(w->CBox_Sosok, QStringLiteral("2020-03-02"));
    MessageBox::Script::clear();
    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kAdded});
    EXPECT_EQ(stored(QStringLiteral("이순신"))->juminNo, QStringLiteral("800101-1234567"));
    EXPECT_EQ(stored(QStringLiteral("이순신"))->startDay, QStringLiteral("2020-03-02"));
    // The next code after 001 is 002.
    EXPECT_EQ(stored(QStringLiteral("이순신"))->code, QStringLiteral("002"));
}

TEST_F(FmAddConsulTest, AFailingDetailRowUndoesTheWholeSave) {
    // The trigger divides by zero on any CAREER insert whose UPCHE is 'FAIL', so the save fails
    // partway through its details.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TRIGGER CAREER_FAILS FOR CAREER BEFORE INSERT AS BEGIN "
                                         "IF (NEW.UPCHE = 'FAIL') THEN NEW.SEQ_ID = 1/0; END"));
    open();
    fill(QStringLiteral("홍길동"));
    typeCell(w->Grid_Education, 0, 0, QStringLiteral("홍부인"));
    typeCell(w->Grid_Career, 0, 0, QStringLiteral("FAIL"));
    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("경력사항 자료를 저장하는 중 오류가 발생하여 저장하지 못했습니다. 다시 시도하세요")});
    // Neither the operator nor his family row remains, so the failed save wrote nothing at all.
    EXPECT_EQ(app.count(QStringLiteral("CONSULTANT")), 0);
    EXPECT_EQ(app.count(QStringLiteral("EDUCATION")), 0);
    // No key or code is shown, since nothing was saved.
    EXPECT_TRUE(w->Lb_ConsulCode->text().isEmpty());
    EXPECT_TRUE(w->edSawonCode->text().isEmpty());
    // What was typed waits for the next try, as rows not written yet.
    EXPECT_TRUE(w->Grid_Education->rows()->isPending(0));
    EXPECT_FALSE(w->Grid_Education->rows()->isStored(0));

    // The cause mended, the same save goes through once, with every row.
    MessageBox::Script::clear();
    w->PC_SubDetail->setCurrentWidget(w->Grid_Career);
    // Replaces the failing value; the retried save then writes the operator once, with code 001,
    // since the failed attempt kept no code.
    typeCell(w->Grid_Career, 0, 0, QStringLiteral("대한중기"));
    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kAdded});
    const QString key = QString::number(stored(QStringLiteral("홍길동"))->key);
    EXPECT_EQ(details("EDUCATION", "FAMILYNAME"), QStringList{key + QStringLiteral(" 홍길동 홍부인")});
    EXPECT_EQ(details("CAREER", "UPCHE"), QStringList{key + QStringLiteral(" 홍길동 대한중기")});
    EXPECT_EQ(stored(QStringLiteral("홍길동"))->code, QStringLiteral("001"));
}

TEST_F(FmAddConsulTest, DetailsBelongToTheOperatorTakenInNotToTheListsCursor) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("001"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김부인"));
    open();
    // The list stands on 김기사, but nobody is taken in: a new operator is being entered.
    ASSERT_EQ(w->Grid_Consul->currentRow(), 0);
    // Nothing loaded into the family grid although the list's cursor stands on an operator who has
    // a family row.
    EXPECT_EQ(w->Grid_Education->rows()->storedCount(), 0);

    // Double-click takes him in: the fields, his code and key, and his family rows are loaded.
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    EXPECT_EQ(w->Ed_Name->text(), QStringLiteral("김기사"));
    EXPECT_EQ(w->edSawonCode->text(), QStringLiteral("001"));
    EXPECT_EQ(w->Lb_ConsulCode->text(), QString::number(kim));
    ASSERT_EQ(w->Grid_Education->rows()->rowCount(), 1);
    EXPECT_EQ(w->Grid_Education->rows()->value(0, 0), QStringLiteral("김부인"));

    // Clear lets go of him: fields and key empty, grid without stored rows, focus on the name
    // field.
    click(w->Btn_Clear);
    EXPECT_TRUE(w->Ed_Name->text().isEmpty());
    EXPECT_TRUE(w->Lb_ConsulCode->text().isEmpty());
    EXPECT_EQ(w->Grid_Education->rows()->storedCount(), 0);
    EXPECT_TRUE(w->Ed_Name->hasFocus());

    fill(QStringLiteral("박기사"));
    typeCell(w->Grid_Education, 0, 0, QStringLiteral("박아들"));
    // Saved as a new operator, so the family row typed goes under the new key while the first
    // operator's row keeps his.
    click(w->Btn_Save);
    const qint64 park = stored(QStringLiteral("박기사"))->key;
    EXPECT_EQ(details("EDUCATION", "FAMILYNAME"),
              (QStringList{QString::number(kim) + QStringLiteral(" 김기사 김부인"),
                           QString::number(park) + QStringLiteral(" 박기사 박아들")}));

    // A search lets go of the operator taken in; so do its details.
    click(w->BtnSearch);
    EXPECT_TRUE(w->Lb_ConsulCode->text().isEmpty());
    EXPECT_EQ(w->Grid_Education->rows()->storedCount(), 0);
}

TEST_F(FmAddConsulTest, EmployeeCodes) {
    struct Case {
        QStringList codes;   // already taken
        QString next;        // empty: refused
    };
    // The next code is one above the highest taken, in three digits: 001 and 007 give 008, 998
    // gives 999, and once 999 is taken the add is refused even though 001 to 004 are free.
    const Case cases[] = {
        {{}, QStringLiteral("001")},
        {{QStringLiteral("001"), QStringLiteral("007")}, QStringLiteral("008")},
        {{QStringLiteral("998")}, QStringLiteral("999")},
        {{QStringLiteral("005"), QStringLiteral("999")}, QString()},   // lower codes free, still full
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.join(u',').toStdString());
        // Each case starts from an empty CONSULTANT table on the same connection.
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CONSULTANT"));
        for (const QString &code : c.codes) store(QStringLiteral("기사") + code, code);
        // ReadNextOperatorCode is checked on its own first, then through a save by a fresh window.
        EXPECT_EQ(ReadNextOperatorCode(app.conn()), c.next);
        open();
        fill(QStringLiteral("새기사"));
        click(w->Btn_Save);
        // An empty expected code means the window refuses the add with its message and writes no
        // row.
        if (c.next.isEmpty()) {
            EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("더이상 사원을 추가할 수 없습니다")});
            EXPECT_FALSE(stored(QStringLiteral("새기사")));
        } else {
            EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kAdded});
            EXPECT_EQ(stored(QStringLiteral("새기사"))->code, c.next);
        }
        // Deleted every round so the next open() makes a new window; the QPointer becomes null, so
        // TearDown deletes nothing twice.
        delete w;
    }
}

TEST_F(FmAddConsulTest, ACodeTakenByAnotherPcMeanwhileIsTakenAfreshOnce) {
    store(QStringLiteral("김기사"), QStringLiteral("001"));
    // Another PC adds an operator between this save's reading of the codes and its insert.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "CREATE TRIGGER CONSULTANT_RACE FOR CONSULTANT BEFORE INSERT AS BEGIN "
        "IF (NEW.NAME <> 'OTHER PC' AND NOT EXISTS (SELECT 1 FROM CONSULTANT WHERE NAME = 'OTHER PC')) THEN "
        "IN AUTONOMOUS TRANSACTION DO INSERT INTO CONSULTANT (NAME, SCODE) VALUES ('OTHER PC', NEW.SCODE); END"));
    open();
    fill(QStringLiteral("박기사"));
    click(w->Btn_Save);
    // The window's first try would use 002, which the other row now holds; it takes a fresh code
    // once and saves with 003, showing only the add message.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kAdded});
    EXPECT_EQ(stored(QStringLiteral("OTHER PC"))->code, QStringLiteral("002"));
    EXPECT_EQ(stored(QStringLiteral("박기사"))->code, QStringLiteral("003"));
    EXPECT_EQ(w->edSawonCode->text(), QStringLiteral("003"));
}

TEST_F(FmAddConsulTest, NamesAndChanges) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("001"), QStringLiteral("LEE"));
    store(QStringLiteral("박기사"), QStringLiteral("002"));
    open();
    // A save with no name asks for one and puts focus on the name field.
    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, QStringLiteral("이름을 입력하세요"));
    EXPECT_TRUE(w->Ed_Name->hasFocus());
    // Another user's operator of the same name: refused with the stored name.
    fill(QStringLiteral(" 김기사 "));
    click(w->Btn_Save);
    // The duplicate check covers operators of any user, and the message shows the stored name
    // without the typed blanks.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("동일한 이름이 이미 등록되어 있습니다.\r\r이름:김기사")});
    // Still only the two seeded operators.
    EXPECT_EQ(app.count(QStringLiteral("CONSULTANT")), 2);

    // A change needs the operator taken in and the list standing on him.
    MessageBox::Script::clear();
    click(w->Btn_Clear);
    fill(QStringLiteral("김기사"));
    // BtnESave is the change button; with nobody taken in it refuses.
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, kPickFirst);
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    // The operator is taken in but the list now stands on another one: the change is refused with
    // the same message.
    selectRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("박기사"));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, kPickFirst);

    selectRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    type(w->Ed_Part, QStringLiteral("배차팀"));
    type(w->Ed_Name, QStringLiteral("김영수"));
    // A changed name asks first; with No nothing is written, not even the new department.
    MessageBox::Script::queueNo();
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, QStringLiteral("성명이 수정됩니다. 수정하시겠습니까?"));
    EXPECT_TRUE(stored(QStringLiteral("김기사")));

    MessageBox::Script::queueYes();
    typeCell(w->Grid_Career, 0, 0, QStringLiteral("대한중기"), false);   // left in its cell: written by the save
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), kChanged);
    // Looked up by the new name: the same key, the new department, the code and the creator
    // unchanged.
    const auto op = stored(QStringLiteral("김영수"));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->key, kim);
    EXPECT_EQ(op->depart, QStringLiteral("배차팀"));
    EXPECT_EQ(op->code, QStringLiteral("001"));       // never changes
    EXPECT_EQ(op->userNo, QStringLiteral("LEE"));     // the creator stays
    // The career cell left open in its editor is written by the change, under the operator's key
    // and his new name.
    EXPECT_EQ(details("CAREER", "UPCHE"), QStringList{QString::number(kim) + QStringLiteral(" 김영수 대한중기")});
    EXPECT_EQ(w->Grid_Consul->currentKey(), QString::number(kim));

    // Deleted on another PC meanwhile: said so, nothing written.
    MessageBox::Script::clear();
    // The operator is deleted behind the window's back, on the app's own connection.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CONSULTANT where CONSULNO=%1").arg(kim));
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.")});
    // The change writes nothing and the list is read again, holding only the other operator.
    EXPECT_EQ(w->Grid_Consul->rowCount(), 1);
}

TEST_F(FmAddConsulTest, EnterInADetailGridWritesTheTakenOperatorsRowAtOnce) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("001"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김부인"));
    open();
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    // Enter writes the changed row and moves to the next column, from the last to the first.
    typeCell(w->Grid_Education, 0, 1, QStringLiteral("45"));
    EXPECT_EQ(app.scalar(QStringLiteral("select AGE from EDUCATION")), QStringLiteral("45"));
    EXPECT_EQ(w->Grid_Education->currentIndex().column(), 2);
    w->Grid_Education->setCurrentIndex(w->Grid_Education->model()->index(0, 5));
    // From the last column, 5, Enter wraps to column 0 of the grid.
    QTest::keyClick(w->Grid_Education, Qt::Key_Return);
    EXPECT_EQ(w->Grid_Education->currentIndex().column(), 0);
    // Down on the last row adds one; a second Down adds no second blank row.
    QTest::keyClick(w->Grid_Education, Qt::Key_Down);
    QTest::keyClick(w->Grid_Education, Qt::Key_Down);
    // One stored row plus one new row; the second Down added nothing more.
    EXPECT_EQ(w->Grid_Education->rows()->rowCount(), 2);
    typeCell(w->Grid_Education, 1, 0, QStringLiteral("김딸"));
    EXPECT_EQ(details("EDUCATION", "FAMILYNAME"),
              (QStringList{QString::number(kim) + QStringLiteral(" 김기사 김부인"), QString::number(kim) + QStringLiteral(" 김기사 김딸")}));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();

    // A write that fails is said, and the row waits for the next Enter or save.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TRIGGER EDUCATION_FAILS FOR EDUCATION BEFORE UPDATE AS BEGIN "
                                         "IF (NEW.JOB = 'FAIL') THEN NEW.SEQ_ID = 1/0; END"));
    // The immediate update of the stored row fails on the trigger: the save-failed text is shown,
    // the row stays pending, and the table keeps its empty JOB.
    typeCell(w->Grid_Education, 0, 3, QStringLiteral("FAIL"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{qz::ui::Guarded::SaveFailedText()});
    EXPECT_TRUE(w->Grid_Education->rows()->isPending(0));
    EXPECT_TRUE(app.scalar(QStringLiteral("select JOB from EDUCATION where FAMILYNAME='김부인'")).isEmpty());
}

TEST_F(FmAddConsulTest, AddingWhileAnotherOperatorIsTakenLeavesHisDetailsWithHim) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("001"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김부인"));
    open();
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    // A change of his row that could not be written waits in the grid.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TRIGGER EDUCATION_FAILS FOR EDUCATION BEFORE UPDATE AS BEGIN "
                                         "IF (NEW.JOB = 'FAIL') THEN NEW.SEQ_ID = 1/0; END"));
    // Makes the taken operator's stored row pending by a failed immediate write.
    typeCell(w->Grid_Education, 0, 3, QStringLiteral("FAIL"));
    ASSERT_TRUE(w->Grid_Education->rows()->isPending(0));
    // The trigger is dropped so the pending row can be written later.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP TRIGGER EDUCATION_FAILS"));
    // A new row typed into the grid goes with the operator being added.
    QTest::keyClick(w->Grid_Education, Qt::Key_Down);
    // A new row typed and left in its editor, not yet written.
    typeCell(w->Grid_Education, 1, 0, QStringLiteral("박아들"), false);
    w->Grid_Education->setFocus();

    // The fields turned into a new operator, saved as an add.
    w->Ed_Name->clear();
    fill(QStringLiteral("박기사"));
    MessageBox::Script::clear();
    click(w->Btn_Save);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kAdded});
    const qint64 park = stored(QStringLiteral("박기사"))->key;
    // The new family row goes under the new key, while the old operator's pending change is
    // written under his own key, as the JOB check shows.
    EXPECT_EQ(details("EDUCATION", "FAMILYNAME"),
              (QStringList{QString::number(kim) + QStringLiteral(" 김기사 김부인"),
                           QString::number(park) + QStringLiteral(" 박기사 박아들")}));
    EXPECT_EQ(app.scalar(QStringLiteral("select JOB from EDUCATION where FAMILYNAME='김부인'")), QStringLiteral("FAIL"));

    // The grids now show the new operator's rows only, so Enter there cannot touch his.
    EXPECT_EQ(w->Lb_ConsulCode->text(), QString::number(park));
    ASSERT_EQ(w->Grid_Education->rows()->storedCount(), 1);
    EXPECT_EQ(w->Grid_Education->rows()->value(0, 0), QStringLiteral("박아들"));
    // Enter now writes only the new operator's row; the old operator's row keeps his key.
    typeCell(w->Grid_Education, 0, 1, QStringLiteral("12"));
    EXPECT_EQ(app.scalar(QStringLiteral("select CONSULNO from EDUCATION where FAMILYNAME='김부인'")), QString::number(kim));
    EXPECT_EQ(app.scalar(QStringLiteral("select AGE from EDUCATION where FAMILYNAME='박아들'")), QStringLiteral("12"));
}

TEST_F(FmAddConsulTest, DeletingOperatorsAndDetailRows) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("001"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김부인"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김아들"));
    store(QStringLiteral("박기사"), QStringLiteral("002"));
    open();
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));

    // A stored detail row goes from the table; a row only typed goes from the grid.
    w->Grid_Education->setCurrentIndex(w->Grid_Education->model()->index(0, 0));
    MessageBox::Script::queueYes();
    click(w->Btn_SubDel);
    EXPECT_EQ(details("EDUCATION", "FAMILYNAME"), QStringList{QString::number(kim) + QStringLiteral(" 김기사 김아들")});
    QTest::keyClick(w->Grid_Education, Qt::Key_Down);
    // A row only typed and never written is removed from the grid, and the table still holds one
    // row.
    typeCell(w->Grid_Education, 1, 0, QStringLiteral("미정"), false);
    MessageBox::Script::queueYes();
    click(w->Btn_SubDel);
    EXPECT_EQ(w->Grid_Education->rows()->rowCount(), 1);
    EXPECT_EQ(app.count(QStringLiteral("EDUCATION")), 1);
    // An empty page has nothing to delete.
    w->PC_SubDetail->setCurrentWidget(w->Grid_License);
    MessageBox::Script::queueYes();
    click(w->Btn_SubDel);
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));

    // The operator goes; his detail rows stay in their tables.
    MessageBox::Script::clear();
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    selectRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    MessageBox::Script::queueNo();
    // No deletes nothing; both operators remain.
    click(w->Btn_Del);
    EXPECT_EQ(app.count(QStringLiteral("CONSULTANT")), 2);
    MessageBox::Script::queueYes();
    click(w->Btn_Del);
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kAddConsulDeleteQuestion, kAddConsulDeleteQuestion}));
    EXPECT_FALSE(stored(QStringLiteral("김기사")));
    // The family row count stays 1: his details are not deleted with him.
    EXPECT_EQ(app.count(QStringLiteral("EDUCATION")), 1);
    EXPECT_EQ(w->Grid_Consul->rowCount(), 1);
    EXPECT_TRUE(w->Lb_ConsulCode->text().isEmpty());
    // One change notification for the delete; the refused attempt sent none.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FmAddConsulTest, OwnRowsInTheListAndTheNameSearchOverAll) {
    // Three operators, two of them created by the user logged in next; the list shows only those
    // two.
    store(QStringLiteral("김기사"), QStringLiteral("001"), QStringLiteral("LEE"));
    store(QStringLiteral("김철수"), QStringLiteral("002"), QStringLiteral("SEA"));
    store(QStringLiteral("박기사"), QStringLiteral("003"), QStringLiteral("SEA"));
    app.loginAs(QStringLiteral("SEA"), GradeC());
    open();
    EXPECT_EQ(w->Grid_Consul->rowCount(), 2);

    // One operator whose name is exactly the text: taken in at once.
    type(w->Ed_SeName, QStringLiteral("박기사"));
    QTest::keyClick(w->Ed_SeName, Qt::Key_Return);
    EXPECT_EQ(w->Ed_Name->text(), QStringLiteral("박기사"));
    EXPECT_FALSE(w->NameLookup->isOpen());

    // Several: the list opens, over every user's operators; a pick takes him in when the
    // register's own list holds him.
    type(w->Ed_SeName, QStringLiteral("김"));
    QTest::keyClick(w->Ed_SeName, Qt::Key_Return);
    ASSERT_TRUE(w->NameLookup->isOpen());
    EXPECT_EQ(w->NameLookup->grid()->objectName(), QStringLiteral("Grid_Search"));
    EXPECT_EQ(w->NameLookup->grid()->rowCount(), 2);
    // Picks the operator created by another user; he is not in this window's list, so nothing is
    // taken in and the fields keep the previous operator.
    w->NameLookup->grid()->setCurrentRow(rowOf(w->NameLookup->grid(), QStringLiteral("NAME"), QStringLiteral("김기사")));
    QTest::keyClick(w->NameLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->Ed_Name->text(), QStringLiteral("박기사"));   // not his: nothing happens
    type(w->Ed_SeName, QStringLiteral("김"));
    QTest::keyClick(w->Ed_SeName, Qt::Key_Return);
    w->NameLookup->grid()->setCurrentRow(rowOf(w->NameLookup->grid(), QStringLiteral("NAME"), QStringLiteral("김철수")));
    QTest::keyClick(w->NameLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->Ed_Name->text(), QStringLiteral("김철수"));
    // The pick moved the register's list onto the chosen operator as well.
    EXPECT_EQ(w->Grid_Consul->currentField(QStringLiteral("NAME")).asText(), QStringLiteral("김철수"));

    // Nothing found; '%' typed is looked for as itself.
    type(w->Ed_SeName, QStringLiteral("%"));
    QTest::keyClick(w->Ed_SeName, Qt::Key_Return);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    // After the no-data message focus returns to the search field.
    EXPECT_TRUE(w->Ed_SeName->hasFocus());
}

TEST_F(FmAddConsulTest, BReadsOnly) {
    store(QStringLiteral("김기사"), QStringLiteral("001"));
    app.loginAs(QStringLiteral("BEE"), GradeB());
    open();
    // Grade B: every button that writes is disabled, while search, both exports and close stay
    // enabled.
    for (QPushButton *b : {w->Btn_Save, w->BtnESave, w->Btn_Del, w->Btn_SubDel, w->Btn_Clear}) EXPECT_FALSE(b->isEnabled());
    for (QPushButton *b : {w->BtnSearch, w->Btn_Excel, w->Btn_SubExcel, w->Btn_Close}) EXPECT_TRUE(b->isEnabled());
    // Each of the three detail pages is disabled and its rows are not editable.
    for (int page = 0; page < 3; ++page) {
        EXPECT_FALSE(w->detailGrid(page)->isEnabled());
        EXPECT_FALSE(w->detailGrid(page)->rows()->isEditable());
    }
    // The list is still read under grade B.
    EXPECT_EQ(w->Grid_Consul->rowCount(), 1);
}

TEST_F(FmAddConsulTest, ExportsOfTheListAndOfTheShownDetails) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("007"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김부인"));
    // Sets the registration number directly, to check it is exported as stored, separator
    // included.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update CONSULTANT set JUMINNO='800101-1234567' where CONSULNO=%1").arg(kim));
    qz::sheet::Opener::Script opener(true);
    open();
    // The list export writes a sheet whose title is in row 1 and headers in row 3, up to column
    // 13.
    click(w->Btn_Excel);
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent list = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(list.name, QStringLiteral("사원"));
    EXPECT_EQ(list.at(1, 4).text, QStringLiteral("사원리스트"));
    EXPECT_EQ(list.at(3, 1).text, QStringLiteral("성명"));
    EXPECT_EQ(list.at(3, 13).text, QStringLiteral("기타사항"));
    EXPECT_EQ(list.at(4, 1).text, QStringLiteral("김기사"));
    EXPECT_EQ(list.at(4, 4).text, QStringLiteral("800101-1234567"));
    EXPECT_EQ(list.at(4, 11).text, QStringLiteral("007"));   // text, as typed
    EXPECT_FALSE(list.at(4, 11).isNumber());

    // The page shown, as a spreadsheet file through the same export.
    click(w->Btn_SubExcel);
    // With nobody taken in, the page export shows the no-data message and records no file.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    // A new name typed and not saved does not name the file.
    w->Ed_Name->setText(QStringLiteral("이기사"));
    click(w->Btn_SubExcel);
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 2);
    const QString file = qz::sheet::Opener::Script::opened().last();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".xlsx")));
    const qz::test::SheetContent family = qz::test::SheetFile::read(file).sheet();
    // The sheet name joins the stored name of the operator taken in with the page's name, so the
    // unsaved name in the field is ignored.
    EXPECT_EQ(family.name, QStringLiteral("김기사_가족사항"));
    EXPECT_EQ(family.at(3, 1).text, QStringLiteral("성명"));
    EXPECT_EQ(family.at(3, 6).text, QStringLiteral("관계"));
    EXPECT_EQ(family.at(4, 1).text, QStringLiteral("김부인"));
    // Only one family row, in row 4.
    EXPECT_FALSE(family.has(5, 1));
}

TEST_F(FmAddConsulTest, SearchesAgainAfterAReconnect) {
    const qint64 kim = store(QStringLiteral("김기사"), QStringLiteral("001"));
    storeFamily(kim, QStringLiteral("김기사"), QStringLiteral("김부인"));
    open();
    chooseRow(w->Grid_Consul, QStringLiteral("NAME"), QStringLiteral("김기사"));
    // takenKey reports the operator taken in, which must survive the reconnect below.
    ASSERT_EQ(w->takenKey(), kim);
    type(w->Ed_Tel, QStringLiteral("입력 중"));
    // An operator another PC added while the link was down.
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    // Written on a second connection, so the window sees it only when it reads its list again.
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CONSULTANT (NAME, SCODE, USERNO) values ('이기사', '002', 'KIM')"));

    // Another window reopened the connection: the list is read again on the operator it
    // stood on; the fields, the operator taken in and his details stay.
    QWidget other;
    // Breaking the shared DM connection and having another widget search with reconnect lets the
    // window react to a reconnect it did not start.
    DM->AdoConnR.disconnect();
    ASSERT_TRUE(qz::ui::searchWithReconnect(&other, DM->AdoConnR, [] {}, QString()).reconnected);
    // Runs pending events so the window's reaction to the reconnect happens before the checks.
    qz::test::settle();
    // The list was read again, now holding the added operator, and stays on the operator it stood
    // on.
    EXPECT_EQ(w->Grid_Consul->rowCount(), 2);
    EXPECT_EQ(w->Grid_Consul->currentField(QStringLiteral("NAME")).asText().trimmed(), QStringLiteral("김기사"));
    EXPECT_EQ(w->takenKey(), kim);
    EXPECT_EQ(w->Ed_Tel->text(), QStringLiteral("입력 중"));
    ASSERT_GT(w->Grid_Education->rows()->rowCount(), 0);
    EXPECT_FALSE(w->Grid_Education->rows()->isBlank(0)) << "the family of the operator taken in";

    // Its own search reopened it: the other windows read their lists again.
    QWidget lister;
    int reads = 0;
    // Watches another widget's table name; the counter shows how many times a reconnect asks other
    // windows to read again.
    new qz::ui::TableWatch(&lister, {u"CAR"}, [&] { ++reads; });
    lister.show();
    DM->AdoConnR.disconnect();
    click(w->BtnSearch);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    const int found = w->Grid_Consul->rowCount();
    // Added after the window's own search; the window's count staying as its search found it shows
    // it did not read again on its own reconnect.
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CONSULTANT (NAME, SCODE, USERNO) values ('박기사', '003', 'KIM')"));
    qz::test::settle();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(w->Grid_Consul->rowCount(), found) << "the window that reopened read its list once, by its own search";
    // A connection that cannot come back: one message.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    click(w->BtnSearch);
    // A single message tells the user to check the network and search again.
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"재검색\"을 눌러 다시 자료를 불러오세요.")});
}

} // namespace
