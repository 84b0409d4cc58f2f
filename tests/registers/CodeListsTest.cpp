/*
 * Drives the code-list registration windows through their widgets against the fixture database.
 * Each test checks four things: the rows that land in the tables, what the grids show, which
 * message boxes appear and which table-change signals fire. The parameterised CodeListTest runs
 * the same add, change and delete scenarios over every entry of kMembers; the fixture logs in at
 * SetUp, opens a fresh window with open(), and seeds or reads the table directly with store() and
 * names(). Questions are answered from a MessageBox::Script queue, and TearDown fails any test
 * that raised a question nobody queued an answer for. Further tests cover write grades, the
 * repair-contents key label, unreadable tables and the TFmOil window.
 */
#include "RegisterKit.h"

#include "platform/db/Query.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/MessageBox.h"
#include "registers/FmCodeLists.h"
#include "registers/FmOil.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

// Expected text when an add or change is refused because another row already has the name; all
// message checks compare whole texts, so this must match exactly.
const QString kDuplicate = QStringLiteral("중복된 자료를 입력하였거나 저장중 오류가 발생하였습니다.");
const QString kChooseFirst = QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오");
const QString kDeleteQuestion = QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?");
// Expected when a change finds that its loaded row no longer exists; the two sentences are joined
// by two carriage returns, which are part of the compared text.
const QString kGoneOnSave = QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 저장할 수 없습니다.\r\r"
                                           "화면을 최근 자료로 갱신 하겠습니다.");

// The four members of the family, one design over four tables.
struct Member {
    // Used as the gtest parameter suffix and by PrintTo, so it must be a valid test-name
    // identifier.
    const char *name;
    // table and column are spliced into the SQL of store() and names(); caption and word are
    // compared with the window title and first tab text; emptyMessage is the text expected for a
    // blank name.
    QString table, column, caption, word, emptyMessage;
    // Returns a new window that nobody owns yet: the fixture frees it through w, and the grade
    // test through a unique_ptr.
    std::function<TFmCodeList *()> make;
};

// Order matters: CodeListGrades refers to members by index, 0 work times, 1 repair contents, 2
// expense items, 3 payment items.
const Member kMembers[] = {
    {"workTimes", QStringLiteral("CarGubun"), QStringLiteral("GUBUN"), QStringLiteral("작업시간 등록"),
     QStringLiteral("작업시간"), QStringLiteral("작업시간 항목을 입력하세요."), [] { return new TFmCarGubun; }},
    {"repairContents", QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"),
     QStringLiteral("수리 내용 등록"), QStringLiteral("수리내용"), QStringLiteral("수리내용을 입력하세요."), [] { return new TFmBaseSet; }},
    {"expenseItems", QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), QStringLiteral("경비 항목 등록"),
     QStringLiteral("경비항목"), QStringLiteral("경비 항목을 입력하세요."), [] { return new TFmCarFeeList; }},
    {"paymentItems", QStringLiteral("CarPayList"), QStringLiteral("FEELIST"), QStringLiteral("지급 항목 등록"),
     QStringLiteral("지급항목"), QStringLiteral("지급 항목을 입력하세요."), [] { return new TFmCarPayList; }},
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Member &m, std::ostream *os) { *os << m.name; }

class CodeListTest : public ::testing::TestWithParam<Member> {
protected:
    // Logs in before any window is opened, so each window is built under this login.
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), GradeA()); }
    void TearDown() override {
        // w is a QPointer, null when the window was already freed, and deleting a null pointer
        // does nothing.
        delete w.data();
        // A question shown without a queued answer is counted as unscripted; any such question
        // fails the test here.
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    const Member &m() const { return GetParam(); }

    // Frees any earlier window first so only one exists, builds this member's window, shows it,
    // then clears the script record so messages raised while loading do not reach later
    // assertions.
    TFmCodeList *open() {
        delete w.data();
        w = m().make();
        show(w);
        MessageBox::Script::clear();
        return w;
    }

    void store(const QString &name) {
        // Writes straight into the table, bypassing the window, so rows can be stored in forms the
        // window would refuse, such as a name with a trailing blank.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into %1 (%2) values (:N)").arg(m().table, m().column));
        q.bind(QStringLiteral("N"), name).exec();
    }

    // The names in the table, as stored, in name order.
    QStringList names() {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select %1 from %2 order by %1").arg(m().column, m().table));
        q.open();
        QStringList out;
        // Values are taken as text without trimming, so a stored trailing blank stays visible.
        for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText();
        return out;
    }

    // Reads the display text of grid column 0 for every row; the tests treat that column as the
    // name.
    QStringList shownNames() {
        QStringList out;
        for (int r = 0; r < w->Grid_BaseDocu->rowCount(); ++r) out << w->Grid_BaseDocu->model()->displayText(r, 0);
        return out;
    }

    void add(const QString &name) {
        type(w->Ed_Consul, name);
        click(w->Btn_ConSulSave);
    }

    // chooseRow loads the row into the edit as the window's choose action does, unlike selectRow,
    // which only moves the current row; ChangeWritesOnlyTheLoadedRow depends on that difference.
    void load(const QString &name) { chooseRow(w->Grid_BaseDocu, m().column, name); }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmCodeList> w;
};

// Leading and trailing blanks are trimmed on add: "  1일 " is stored as "1일". Each add fires its
// own tablesChanged, so two adds give two signals.
TEST_P(CodeListTest, AddsTrimmedNamesAndTellsTheWindowsThatOfferThem) {
    open();
    EXPECT_EQ(w->windowTitle(), m().caption);
    EXPECT_EQ(w->PageControl1->tabText(0), m().word);
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);

    add(QStringLiteral("  1일 "));
    add(QStringLiteral("야간"));
    // On failure, prints every shown text joined with '|'.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1일"), QStringLiteral("야간")}));
    ASSERT_EQ(changed.size(), 2);
    // The signal carries a set of table names in upper case, e.g. "CarGubun" arrives as
    // "CARGUBUN".
    EXPECT_EQ(changed.at(0).at(0).value<QSet<QString>>(), QSet<QString>{m().table.toUpper()});
    // The edit is emptied for the next name; the list holds the new one.
    EXPECT_TRUE(w->Ed_Consul->text().isEmpty());
    EXPECT_TRUE(w->Ed_Consul->hasFocus());
    EXPECT_TRUE(shownNames().contains(QStringLiteral("야간")));
    // After an add nothing counts as loaded, so a following change is refused until a row is
    // chosen.
    EXPECT_TRUE(w->loadedKey().isEmpty());
}

// Blank names show the member's emptyMessage and return focus to the edit; "LPG" matches the
// stored "LPG " because trailing blanks are ignored, giving kDuplicate. No row is written and no
// change signal fires.
TEST_P(CodeListTest, RefusesEmptyAndDuplicateNamesAndWritesNothing) {
    store(QStringLiteral("LPG "));   // an older row with a trailing blank
    open();
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    // Both the null string and three spaces count as blank after trimming.
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        add(blank);
        // takeShown removes what it returns, so each pass of the loop sees only its own message.
        EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, m().emptyMessage);
        EXPECT_TRUE(w->Ed_Consul->hasFocus());
    }
    add(QStringLiteral("LPG"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kDuplicate});
    EXPECT_EQ(names().size(), 1);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(w->Ed_Consul->text(), QStringLiteral("LPG")) << "the refused name stays for correcting";
}

// A change writes only the row last loaded by choosing it, never the grid's current row, and it is
// checked again against the table at save time.
TEST_P(CodeListTest, ChangeWritesOnlyTheLoadedRow) {
    store(QStringLiteral("가"));
    store(QStringLiteral("나"));
    store(QStringLiteral("다"));
    open();

    // Nothing loaded yet: the current row is not taken for it.
    type(w->Ed_Consul, QStringLiteral("라"));
    // BtnESave is the change button; with nothing loaded it only asks for a row to be chosen and
    // writes nothing.
    click(w->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, kChooseFirst);

    load(QStringLiteral("나"));
    EXPECT_EQ(w->Ed_Consul->text(), QStringLiteral("나"));
    // Another row clicked afterwards does not change which row is written.
    selectRow(w->Grid_BaseDocu, m().column, QStringLiteral("가"));
    // "나 " trims to the loaded row's own name; the duplicate check leaves out the row being
    // changed, so the save passes and the table is unchanged.
    type(w->Ed_Consul, QStringLiteral("나 "));   // its own name: no duplicate
    click(w->BtnESave);
    EXPECT_TRUE(MessageBox::Script::takeShown().isEmpty());
    // "가" was the current row when saving yet was not overwritten.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")}));

    load(QStringLiteral("나"));
    type(w->Ed_Consul, QStringLiteral("다"));
    click(w->BtnESave);
    // Renaming onto a name another row has is refused, and the loaded key survives the refusal, so
    // the next save with "마" renames "나" to "마".
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, kDuplicate);
    type(w->Ed_Consul, QStringLiteral("마"));
    click(w->BtnESave);
    EXPECT_TRUE(MessageBox::Script::takeShown().isEmpty());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("가"), QStringLiteral("다"), QStringLiteral("마")}));

    // The loaded row went away meanwhile: nothing is written.
    load(QStringLiteral("가"));
    // Deletes the loaded row behind the window's back, as another user would.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from %1 where %2='가'").arg(m().table, m().column));
    type(w->Ed_Consul, QStringLiteral("바"));
    click(w->BtnESave);
    // The change finds no row for the loaded key, shows kGoneOnSave and writes nothing, so "바"
    // never appears.
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, kGoneOnSave);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("다"), QStringLiteral("마")}));
    EXPECT_EQ(shownNames().size(), 2) << "the list shows what is there now";
}

// Delete acts on the current row, not a loaded one, and asks first: No leaves the table as it is,
// Yes removes the row and fires one change signal. The CarMile row carrying the same name under
// GUBUN is left in place.
TEST_P(CodeListTest, DeleteAsksAndLeavesRowsThatCarryTheName) {
    store(QStringLiteral("1일"));
    store(QStringLiteral("반일"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarMile (STARTDAY, CARNO, GUBUN, USERNO) values ('2024-05-01', 'A-1', '1일', 'KIM')"));
    open();
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);

    selectRow(w->Grid_BaseDocu, m().column, QStringLiteral("1일"));
    // The next question is answered No.
    MessageBox::Script::queueNo();
    click(w->Btn_ConSulDel);
    EXPECT_EQ(names().size(), 2);

    MessageBox::Script::queueYes();
    click(w->Btn_ConSulDel);
    // Two questions were recorded: the first from the click answered No, the second from the one
    // answered Yes.
    const QList<MessageBox::Shown> asked = MessageBox::Script::takeShown();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text, kDeleteQuestion);
    EXPECT_EQ(asked[1].caption, QStringLiteral("질문"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("반일")});
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("반일")});
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(app.count(QStringLiteral("CarMile"), QStringLiteral("GUBUN='1일'")), 1);

    // Empties the table and reopens, so the grid has no rows at all.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from %1").arg(m().table));
    open();
    MessageBox::Script::queueYes();
    // With an empty list the question still comes first; after Yes a second message says there is
    // nothing to delete.
    click(w->Btn_ConSulDel);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{kDeleteQuestion, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다.")}));
}

// One instantiation per member, named by Member::name, e.g.
// Family/CodeListTest.AddsTrimmedNamesAndTellsTheWindowsThatOfferThem/workTimes.
INSTANTIATE_TEST_SUITE_P(Family, CodeListTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member> &i) { return std::string(i.param.name); });

// Builds each window without showing it under a sequence of logins; the three write buttons must
// follow the case's writes flag, while clear and close stay enabled in every case.
TEST(CodeListGrades, WhoMayWrite) {
    struct Case {
        int member;
        QString grade;
        bool writes;
    };
    const QString hi = QStringLiteral("HI");
    // Work times, repair contents, expense items: all but grade B; payment items: all who see every row.
    const Case cases[] = {
        {0, hi, true}, {0, GradeA(), true}, {0, GradeB(), false}, {0, GradeC(), true},
        {1, hi, true}, {1, GradeB(), false}, {1, GradeC(), true},
        {2, GradeA(), true}, {2, GradeB(), false}, {2, GradeC(), true},
        {3, hi, true}, {3, GradeA(), true}, {3, GradeB(), true}, {3, GradeC(), false},
    };
    qz::test::AppFixture app;
    MessageBox::Script script;
    // Each of the 14 cases logs in under its own user name, U1 to U14.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(kMembers[c.member].name) + " " + c.grade.toStdString());
        app.loginAs(QStringLiteral("U%1").arg(++n), c.grade);
        // The window is freed at the end of each pass, before the next login.
        std::unique_ptr<TFmCodeList> w(kMembers[c.member].make());
        for (QPushButton *b : {w->Btn_ConSulSave, w->BtnESave, w->Btn_ConSulDel}) EXPECT_EQ(b->isEnabled(), c.writes);
        for (QPushButton *b : {w->BtnClear_Fix, w->BtnClose}) EXPECT_TRUE(b->isEnabled());
    }
}

// Choosing a repair-contents row puts its AUTOINC key in Lb_DocuCode; a change rewrites DOCUMENT
// in place, keeps one row and empties the label. With its table dropped, TFmCarFeeList opens
// silently while TFmCarGubun shows a database error.
TEST(CodeListDetails, RepairContentsShowTheirKeyAndTheWorkTimeListSaysWhenItCannotRead) {
    qz::test::AppFixture app;
    MessageBox::Script script;
    app.loginAs(QStringLiteral("KIM"), GradeA());
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarRepair (DOCUMENT) values ('엔진오일 교환')"));
    {
        std::unique_ptr<TFmBaseSet> w(new TFmBaseSet);
        show(w.get());
        // The delete caption is compared verbatim, including the blank between its two characters.
        EXPECT_EQ(w->Btn_ConSulDel->text(), QStringLiteral("삭 제"));
        chooseRow(w->Grid_BaseDocu, QStringLiteral("DOCUMENT"), QStringLiteral("엔진오일 교환"));
        // The label holds the key as text, compared with the AUTOINC value read as text.
        EXPECT_EQ(w->Lb_DocuCode->text(), app.scalar(QStringLiteral("select AUTOINC from CarRepair")));
        type(w->Ed_Consul, QStringLiteral("엔진오일 및 필터 교환"));
        click(w->BtnESave);
        EXPECT_TRUE(w->Lb_DocuCode->text().isEmpty());
        EXPECT_EQ(app.scalar(QStringLiteral("select DOCUMENT from CarRepair")), QStringLiteral("엔진오일 및 필터 교환"));
        EXPECT_EQ(app.count(QStringLiteral("CarRepair")), 1);
    }
    // Checked after the block, so nothing was shown from construction to destruction of the
    // window.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    // A list that cannot be read: the work time list says so, the others open empty.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table CARGUBUN"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table CARFEELIST"));
    { std::unique_ptr<TFmCarFeeList> quiet(new TFmCarFeeList); }
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    { std::unique_ptr<TFmCarGubun> told(new TFmCarGubun); }
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    // Only the opening sentence of the error text is compared; the full text is printed on
    // failure.
    EXPECT_TRUE(MessageBox::Script::shownTexts().first().startsWith(QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다.")))
        << MessageBox::Script::shownTexts().first().toStdString();
}

// ---------------------------------------------------------------- repair shops, stations, fuel prices

class FmOilTest : public ::testing::Test {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), GradeA()); }
    void TearDown() override {
        delete w.data();
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }
    // Same pattern as CodeListTest::open: one window at a time, script record cleared after
    // loading.
    TFmOil *open() {
        delete w.data();
        w = new TFmOil;
        show(w);
        MessageBox::Script::clear();
        return w;
    }
    QString priceOf(const QString &oil) {
        // The stored amount exactly, in hundredths.
        return scalar(app.conn(), QStringLiteral("select cast(DANGA * 100 as bigint) from Oil where OIL=:P"), oil);
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmOil> w;
};

// CeDanGa's value counts tenths: 16505 shows as "1,650.5", is stored as 1650.5 and reads back as
// 16505. Enter in the price edit moves focus to the add button, and a name differing only by a
// trailing blank is a duplicate.
TEST_F(FmOilTest, FuelPriceKeepsItsDecimalThroughSaveLoadAndChange) {
    open();
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    // The price is filled before any name, so the first save fails on the empty name alone.
    w->CeDanGa->setValue(16505);
    click(w->btnASave);
    EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, QStringLiteral("연료명을 입력하세요."));
    EXPECT_TRUE(w->EdOil->hasFocus());
    EXPECT_EQ(app.count(QStringLiteral("Oil")), 0);
    type(w->EdOil, QStringLiteral("경유"));
    w->CeDanGa->setFocus();
    w->CeDanGa->selectAll();
    // Typing replaces the selected text, leaving exactly "1650.5".
    qz::test::typeText(w->CeDanGa, QStringLiteral("1650.5"));
    // Enter in the price goes to "추가저장(&S)".
    QTest::keyClick(w->CeDanGa, Qt::Key_Return);
    EXPECT_TRUE(w->btnASave->hasFocus());
    click(w->btnASave);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(priceOf(QStringLiteral("경유")), QStringLiteral("165050"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QSet<QString>>(), QSet<QString>{QStringLiteral("OIL")});
    const int row = rowOf(w->GridOil, QStringLiteral("OIL"), QStringLiteral("경유"));
    ASSERT_GE(row, 0);
    // Grid column 1 shows the price with a thousands separator and one decimal.
    EXPECT_EQ(w->GridOil->model()->displayText(row, 1), QStringLiteral("1,650.5"));
    // The edits keep what was saved.
    EXPECT_EQ(w->EdOil->text(), QStringLiteral("경유"));

    // Loaded in another window and saved unchanged: the same amount.
    open();
    chooseRow(w->GridOil, QStringLiteral("OIL"), QStringLiteral("경유"));
    EXPECT_EQ(w->CeDanGa->value(), 16505);
    EXPECT_EQ(w->CeDanGa->text(), QStringLiteral("1,650.5"));
    click(w->BtnESave);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    EXPECT_EQ(priceOf(QStringLiteral("경유")), QStringLiteral("165050"));
    EXPECT_EQ(app.count(QStringLiteral("Oil")), 1);

    // A second change of the same row, renamed, new price.
    type(w->EdOil, QStringLiteral("경유(저유황)"));
    // 17000 tenths is 1700.0, read back by priceOf as "170000".
    w->CeDanGa->setValue(17000);
    click(w->BtnESave);
    EXPECT_EQ(priceOf(QStringLiteral("경유(저유황)")), QStringLiteral("170000"));
    // Still one row: the renamed row was changed in place.
    EXPECT_EQ(app.count(QStringLiteral("Oil")), 1);

    // "LPG " is "LPG".
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Oil (OIL, DANGA) values ('LPG ', 980)"));
    // Clearing resets the price to 0 and puts focus on the fuel name edit.
    click(w->BtnClear);
    EXPECT_EQ(w->CeDanGa->value(), 0);
    EXPECT_TRUE(w->EdOil->hasFocus());
    type(w->EdOil, QStringLiteral("LPG"));
    click(w->btnASave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("중복된 연료명을 입력하였거나 저장중 오류가 발생하였습니다.")});
    // Two rows remain: the renamed one and the raw "LPG " row; the refused add wrote nothing.
    EXPECT_EQ(app.count(QStringLiteral("Oil")), 2);
}

// Runs one add, duplicate, change and delete scenario over the shop and station groups of TFmOil,
// each described by accessor lambdas for its edits, buttons and grid.
TEST_F(FmOilTest, ShopsAndStationsAreAddedChangedAndDeletedEachInItsGroup) {
    struct Group {
        const char *name;
        QString table, emptyMessage, duplicateMessage;
        // Accessors take the window as argument because open() replaces it on every pass.
        std::function<QLineEdit *(TFmOil *)> nameEdit, tel, addr;
        std::function<QPushButton *(TFmOil *)> add, change, del;
        std::function<qz::ui::DataGrid *(TFmOil *)> grid;
    };
    const Group groups[] = {
        {"shops", QStringLiteral("CarFixCom"), QStringLiteral("수리업체명을 입력하세요."),
         QStringLiteral("중복된 수리업체명을 입력하였거나 저장중 오류가 발생하였습니다."), [](TFmOil *o) { return o->EdFixCom; },
         [](TFmOil *o) { return o->EdFixTel; }, [](TFmOil *o) { return o->EdFixAddr; },
         [](TFmOil *o) { return o->btnASave_Fix; }, [](TFmOil *o) { return o->BtnESave_Fix; },
         [](TFmOil *o) { return o->BtnDel_Fix; }, [](TFmOil *o) { return o->GridFixCom; }},
        {"stations", QStringLiteral("CarOilCom"), QStringLiteral("주유소명을 입력하세요."),
         QStringLiteral("중복된 주유소명을 입력하였거나 저장중 오류가 발생하였습니다."), [](TFmOil *o) { return o->EdOilCom; },
         [](TFmOil *o) { return o->EdOilTel; }, [](TFmOil *o) { return o->EdOilAddr; },
         [](TFmOil *o) { return o->btnASave_Oil; }, [](TFmOil *o) { return o->BtnESave_Oil; },
         [](TFmOil *o) { return o->BtnDel_Oil; }, [](TFmOil *o) { return o->GridOilCom; }},
    };
    for (const Group &g : groups) {
        SCOPED_TRACE(g.name);
        open();
        const auto row = [&](const QString &name) {
            // Reads a row's name, phone and address joined with '|', with NULL phone or address
            // shown as empty.
            return scalar(app.conn(), QStringLiteral("select DOCUMENT || '|' || coalesce(TEL, '') || '|' || coalesce(ADDR, '') from %1 "
                                                     "where DOCUMENT=:P")
                                          .arg(g.table),
                          name);
        };
        click(g.add(w));
        EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, g.emptyMessage);
        EXPECT_TRUE(g.nameEdit(w)->hasFocus());

        type(g.nameEdit(w), QStringLiteral("한국정비 "));
        type(g.tel(w), QStringLiteral("02-555-1234"));
        type(g.addr(w), QStringLiteral("서울 중구"));
        click(g.add(w));
        // The phone and address edits are not emptied by the first add, so the second row gets the
        // same phone and address; the later check on "대한정비" relies on this.
        type(g.nameEdit(w), QStringLiteral("대한정비"));
        click(g.add(w));
        EXPECT_TRUE(MessageBox::Script::takeShown().isEmpty());
        EXPECT_EQ(row(QStringLiteral("한국정비")), QStringLiteral("한국정비|02-555-1234|서울 중구"));

        // The name edit still holds the name just added, so this add is a duplicate.
        click(g.add(w));   // the same name again
        EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, g.duplicateMessage);
        EXPECT_EQ(app.count(g.table), 2);

        chooseRow(g.grid(w), QStringLiteral("DOCUMENT"), QStringLiteral("한국정비"));
        EXPECT_EQ(g.tel(w)->text(), QStringLiteral("02-555-1234"));
        type(g.addr(w), QStringLiteral("서울 종로구"));
        click(g.change(w));
        EXPECT_EQ(row(QStringLiteral("한국정비")), QStringLiteral("한국정비|02-555-1234|서울 종로구"));
        // The other row, which shares the old phone and address, is untouched by the change.
        EXPECT_EQ(row(QStringLiteral("대한정비")), QStringLiteral("대한정비|02-555-1234|서울 중구"));

        // The delete targets the current row, moved here without loading it.
        selectRow(g.grid(w), QStringLiteral("DOCUMENT"), QStringLiteral("대한정비"));
        MessageBox::Script::queueYes();
        click(g.del(w));
        EXPECT_EQ(MessageBox::Script::takeShown().value(0).text, kDeleteQuestion);
        EXPECT_EQ(app.count(g.table), 1);
        EXPECT_EQ(g.grid(w)->rowCount(), 1);
    }
}

// At grade B all nine write buttons are disabled and every clear and close button enabled. At
// grade A, once the shop query is closed, deleting a shop is refused with a request to search
// first.
TEST_F(FmOilTest, GradeBReadsOnlyAndAnUnreadListRefusesTheDelete) {
    app.loginAs(QStringLiteral("BEE"), GradeB());
    open();
    for (QPushButton *b : {w->btnASave_Fix, w->BtnESave_Fix, w->BtnDel_Fix, w->btnASave_Oil, w->BtnESave_Oil, w->BtnDel_Oil,
                           w->btnASave, w->BtnESave, w->BtnDel})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton *b : {w->BtnClear_Fix, w->BtnClose_Fix, w->BtnClear_Oil, w->BtnClose_Oil, w->BtnClear, w->BtnClose})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    app.loginAs(QStringLiteral("LEE"), GradeA());
    open();
    // Closes the query behind the shop grid, so the window has no read list to delete from.
    w->QyFixCom.close();
    click(w->BtnDel_Fix);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("자료를 먼저 검색하세요.")});
    click(w->BtnClose);
    // Closing frees the window through a deferred delete; sending the posted DeferredDelete events
    // carries it out now, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "closing frees the window";
}

} // namespace
