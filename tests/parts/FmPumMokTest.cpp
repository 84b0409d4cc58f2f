/*
 * Drives the part register window TFmPumMok as a user would, against the temporary database that
 * PartsFixture provides, and checks both what the window shows and the Bupum, BupumOrder and
 * BupumUse rows it leaves behind. Each test seeds classes, a supplier and parts through fixture
 * helpers, opens the window with open(), and then types and clicks. Scripted message boxes record
 * every text shown and hand out Yes or No answers queued beforehand. Some tests open a second
 * Connection to the same database file to play another PC, either holding an uncommitted
 * transaction or changing rows while the window has them loaded.
 */
#include "PartsFixture.h"

#include "parts/FmCodeAdd.h"
#include "parts/FmPumMok.h"
#include "parts/PartNumberSettings.h"
#include "platform/db/Query.h"
#include "platform/db/TableChanges.h"
#include "platform/db/key/StatementKey.h"
#include "platform/os/Profile.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/TempDb.h"
#include "support/Opened.h"
#include "support/WorkWindows.h"
#include "rowedit/RowEditTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>

namespace {

using qz::test::kDay;
using qz::ui::MessageBox;

// Gives every test two part classes and one supplier before the window opens, and keeps the opened
// window in w so that the helpers and assertions can reach its widgets.
class FmPumMokTest : public qz::test::PartsFixture {
protected:
    // The fixture's own setup runs first, so the database exists before the classes and the
    // supplier are written into it.
    void SetUp() override {
        PartsFixture::SetUp();
        makeClass(QStringLiteral("엔진"));
        makeClass(QStringLiteral("제동"));
        makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("한빛부품"));
    }
    // Writes PumMokAutoNo under 품목등록 in KELM.INI as YES or NO. The first test sets it before
    // open() and finds the box ticked, so it has to be called before the window is opened.
    void autoNumbers(bool on) {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("품목등록"), QStringLiteral("PumMokAutoNo"),
                   on ? QStringLiteral("YES") : QStringLiteral("NO"));
    }
    // Stores the shown window in w, which every helper uses. A second call replaces w without
    // deleting the earlier window.
    TFmPumMok *open() {
        w = showWindow(new TFmPumMok);
        return w;
    }
    // "화면초기화", then a new part typed in.
    void typeNewPart(const QString &cls, const QString &code, const QString &name, const QString &size = QString()) {
        // Clearing first enables the class box, which stays disabled while a loaded part is shown,
        // so a class can then be chosen.
        click(w->BtnClear);
        // An empty class or code is left untyped, which lets tests reach the missing-class check
        // and the automatic-number path.
        if (!cls.isEmpty()) chooseClass(w->BunLuBox, cls);
        if (!code.isEmpty()) type(w->CodeEdit, code);
        type(w->SangPumEdit, name);
        if (!size.isEmpty()) type(w->RuleEdit, size);
    }
    // Reads every part row as pipe-joined columns in number order, so each part compares as one
    // string and an empty column shows as nothing between two pipes.
    QStringList parts() {
        return column(QStringLiteral("select SCODE, SBUNRYU, SNAME, SSIZE, MAEIPGA, GUIPCHER, INIJAEGO, PROJAEGO from Bupum "
                                     "order by SCODE"));
    }
    TFmPumMok *w = nullptr;
};

TEST_F(FmPumMokTest, NewPartsTakeTheNextAutomaticNumber) {
    autoNumbers(true);
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("품목 등록"));
    EXPECT_TRUE(w->Cb_PumAutoNo->isChecked());
    EXPECT_TRUE(w->PlDisplay->isVisible()) << "the notice shows when the window opens";
    // The filter box starts with the all-parts entry and then each class.
    EXPECT_EQ(w->NaNumBox->items(), (QStringList{TFmPumMok::AllParts(), QStringLiteral("엔진"), QStringLiteral("제동")}));
    EXPECT_FALSE(w->BunLuBox->isEnabled());

    // Checks before anything is written.
    click(w->Btn_Insert);
    // Before any clear, the missing-class message also tells the user to press 화면초기화. After a
    // clear the same check gives only its first sentence.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품분류명이 누락 되어 있습니다. 화면초기화 버튼을 클릭하셔서\r"
                                                  "부품분류명을 입력하세요.")});
    // Empties the record of shown messages, so the next shown() sees only what follows.
    MessageBox::Script::clear();
    click(w->BtnClear);
    EXPECT_TRUE(w->BunLuBox->isEnabled());
    EXPECT_FALSE(w->PlDisplay->isVisible());
    EXPECT_TRUE(w->BunLuBox->hasFocus()) << "no class yet";
    click(w->Btn_Insert);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품분류명이 누락 되어 있습니다.")});

    // "수정저장" with an empty list adds, with the automatic number.
    MessageBox::Script::clear();
    // No code is typed: with automatic numbering on, the save fills it in.
    typeNewPart(QStringLiteral("엔진"), {}, QStringLiteral("오일필터"), QStringLiteral("F-10"));
    type(w->JaeKoEdit, QStringLiteral("12"));
    type(w->JaekoEdit2, QStringLiteral("5"));
    type(w->MaeIbEdit, QStringLiteral("15000"));
    w->CbBuyer->setFocus();
    // The supplier is typed into the combo box's own line edit after it takes focus, and GUIPCHER
    // stores that text.
    qz::test::typeText(w->CbBuyer->lineEdit(), QStringLiteral("한빛부품"));
    // The spy is created just before the save, so it counts only that save's change notice: one
    // signal naming the BUPUM table.
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    // Btn_Edit is pressed with no part loaded, so the save adds a row instead of changing one.
    click(w->Btn_Edit);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // The 12 typed in JaeKoEdit is stored in INIJAEGO and the 5 typed in JaekoEdit2 in PROJAEGO.
    // The first automatic number is 90000.
    EXPECT_EQ(parts(), QStringList{QStringLiteral("90000|엔진|오일필터|F-10|15000|한빛부품|12|5")});
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("90000"));
    EXPECT_EQ(w->SangPumGrid->currentKey(), QStringLiteral("90000"));
    // After the add, the class box is locked again and the count shows the single part.
    EXPECT_FALSE(w->BunLuBox->isEnabled());
    EXPECT_EQ(w->RecHapEdit->text(), QStringLiteral("1"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QSet<QString>>(), QSet<QString>{QStringLiteral("BUPUM")});

    // A code, TYPED, is typed, but with automatic numbering on the insert takes the next number
    // instead: 90001, after 90000.
    typeNewPart(QStringLiteral("엔진"), QStringLiteral("TYPED"), QStringLiteral("점화플러그"));
    click(w->Btn_Insert);
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("90001")) << "a typed number gives way to the automatic one";

    // A figure past its column is refused as it is typed, with the message the save would give.
    typeNewPart(QStringLiteral("엔진"), {}, QStringLiteral("와이퍼"));
    // 3000000000 is past 2,147,483,647, the largest value an int holds. The field keeps the first
    // nine digits, 300000000, shows the message and keeps focus.
    type(w->JaeKoEdit, QStringLiteral("3000000000"));
    // The refusal comes through the event loop, so pending events are processed before the message
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("초기재고수량이 너무 큽니다. 2,147,483,647 이하로 입력하세요.")});
    EXPECT_TRUE(w->JaeKoEdit->hasFocus());
    EXPECT_EQ(w->JaeKoEdit->value(), 300000000) << "the digit past the column was not taken";
    // Still only the two parts saved earlier: the refused figure wrote nothing.
    EXPECT_EQ(parts().size(), 2);

    // Unticked by the user: typed numbers, and the setting follows.
    MessageBox::Script::clear();
    // A real mouse click is used rather than setChecked, so the change arrives as the user's own
    // toggle. PartAutoNumbering() then reads false.
    QTest::mouseClick(w->Cb_PumAutoNo, Qt::LeftButton, {}, QPoint(6, w->Cb_PumAutoNo->height() / 2));
    EXPECT_FALSE(PartAutoNumbering());
    typeNewPart(QStringLiteral("제동"), {}, QStringLiteral("패드"));
    click(w->Btn_Insert);
    // Without automatic numbering, an empty code is refused and focus goes to the code field.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품번호가 누락 되어 있습니다.")});
    EXPECT_TRUE(w->CodeEdit->hasFocus());
    MessageBox::Script::clear();
    // The field upper-cases as it is typed, so bp-1 becomes BP-1.
    type(w->CodeEdit, QStringLiteral("bp-1"));
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("BP-1")) << "part numbers are upper case";
    click(w->Btn_Insert);
    // Fields that were not typed are stored empty for size and supplier, and as 0 for price and
    // both stock figures.
    EXPECT_EQ(parts().last(), QStringLiteral("BP-1|제동|패드||0||0|0"));
    // After the add, the filter switches to the new part's class, so the count covers only the 제동
    // parts: 1.
    EXPECT_EQ(w->NaNumBox->chosenText(), QStringLiteral("제동")) << "the class of the new part narrows the list";
    EXPECT_EQ(w->RecHapEdit->text(), QStringLiteral("1"));
}

// A series length of 25 under 옵션 is reported when the window opens, with a message naming 20자리.
// The automatic insert is then refused with the same warning and no row is written.
TEST_F(FmPumMokTest, SettingsThatMakeNoSeriesAreToldAndRefused) {
    autoNumbers(true);
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("옵션"), QStringLiteral("PUMMOKJARISU"), QStringLiteral("25"));
    open();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("20자리"))) << shown()[0].toStdString();
    MessageBox::Script::clear();
    typeNewPart(QStringLiteral("엔진"), {}, QStringLiteral("오일필터"));
    click(w->Btn_Insert);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("20자리")));
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 0);
}

TEST_F(FmPumMokTest, ANewNumberTravelsIntoPurchasesAndIssues) {
    // A-1 has one purchase and one issue. A-2 has neither and only serves as an existing number
    // for the duplicate check.
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"));
    makePart(QStringLiteral("A-2"), QStringLiteral("엔진"), QStringLiteral("점화플러그"));
    makePurchase(kDay, QStringLiteral("A-1"), 3);
    makeIssue(kDay, kDay + QStringLiteral("-00001"), QStringLiteral("A-1"), 1);
    open();
    // Moving the list to A-1 loads that part into the fields, which is the state every save below
    // starts from.
    ASSERT_TRUE(w->SangPumGrid->locateKey(QStringLiteral("A-1")));
    EXPECT_EQ(w->SangPumEdit->text(), QStringLiteral("오일필터")) << "moving in the list loads the part";

    // Only the name: the purchase and the issue keep theirs.
    type(w->SangPumEdit, QStringLiteral("오일필터 신형"));
    // A save that changes only the name leaves the name stored on the purchase and on the issue as
    // it was.
    click(w->Btn_Edit);
    EXPECT_EQ(column(QStringLiteral("select SNAME from BupumOrder union all select SNAME from BupumUse")),
              (QStringList{QStringLiteral("오일필터"), QStringLiteral("오일필터")}));

    // Padded, lower-case input is trimmed and upper-cased to A-100 before it is stored and carried
    // over.
    type(w->CodeEdit, QStringLiteral(" a-100 "));
    type(w->RuleEdit, QStringLiteral("F-12"));
    // With the number changed as well, the save rewrites number, current name and size on both the
    // purchase and the issue, and the list follows the part to A-100.
    click(w->Btn_Edit);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select SCODE, SNAME, SSIZE from BupumOrder union all select SCODE, SNAME, SSIZE from BupumUse")),
              (QStringList{QStringLiteral("A-100|오일필터 신형|F-12"), QStringLiteral("A-100|오일필터 신형|F-12")}));
    EXPECT_EQ(w->SangPumGrid->currentKey(), QStringLiteral("A-100"));

    // The number of another part: refused whole.
    type(w->CodeEdit, QStringLiteral("A-2"));
    // A-2 already exists, so the save fails as a whole: the movements keep A-100 and the part
    // count stays at 2.
    click(w->Btn_Edit);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("중복된 부품번호가 존재하거나 저장중 오류가 발생하였습니다.")});
    EXPECT_EQ(column(QStringLiteral("select SCODE from BupumOrder union all select SCODE from BupumUse")),
              (QStringList{QStringLiteral("A-100"), QStringLiteral("A-100")}));
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 2);
}

TEST_F(FmPumMokTest, APartWithPurchasesOrIssuesStaysAndOthersGo) {
    // The names begin with 가, 나 and 다, so the list, which orders by name, has A-3 straight after
    // A-2.
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("가 오일필터"));
    makePart(QStringLiteral("A-2"), QStringLiteral("엔진"), QStringLiteral("나 점화플러그"));
    makePart(QStringLiteral("A-3"), QStringLiteral("엔진"), QStringLiteral("다 와이퍼"));
    makePurchase(kDay, QStringLiteral("A-1"), 3);
    makeIssue(kDay, kDay + QStringLiteral("-00001"), QStringLiteral("A-1"), 1);
    open();
    ASSERT_TRUE(w->SangPumGrid->locateKey(QStringLiteral("A-1")));
    // The queued Yes answers the confirmation. For A-1 the refusal then follows as the second
    // message, built from its one purchase and one issue.
    script.queueYes();
    click(w->Btn_Del);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                    PartInUseMessage(PartMovements{1, 1})}));
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 3);

    ASSERT_TRUE(w->SangPumGrid->locateKey(QStringLiteral("A-2")));
    script.queueYes();
    click(w->Btn_Del);
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 2);
    // After a delete, the row that followed in the list is loaded and the count drops to 2.
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("A-3")) << "the following part takes its place";
    EXPECT_EQ(w->RecHapEdit->text(), QStringLiteral("2"));
}

// Another PC is writing a purchase of the part and has not committed yet: the delete
// fails whole instead of leaving that purchase without its part.
TEST_F(FmPumMokTest, APartBeingBoughtOnAnotherPcIsNotDeleted) {
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"));
    open();
    ASSERT_TRUE(w->SangPumGrid->locateKey(QStringLiteral("A-1")));
    // A second connection to the same database file plays the other PC.
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    {
        // The transaction stays open while the delete is tried, so the purchase is written but not
        // yet committed.
        qz::db::Transaction t(other);
        QString refusal;
        PurchaseLine l;
        l.day = kDay;
        l.part = *FindPickedPart(other, QStringLiteral("A-1"), QString(), &refusal);
        l.values = {1, 1000, 1000};
        AddPurchase(other, l);
        script.queueYes();
        // The delete runs while the other transaction is still open. It fails after the question,
        // and nothing is removed.
        click(w->Btn_Del);
        EXPECT_EQ(shown().size(), 2) << "the question, then the failure";
        // The commit after the failed delete leaves both the part and its purchase in place.
        t.commit();
    }
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 1);
    EXPECT_EQ(app.count(QStringLiteral("BupumOrder")), 1);
}

TEST_F(FmPumMokTest, FindLoadsThePartOfExactlyThatNumber) {
    // A-10 sorts before A-1 by name: the number found must not be taken as a beginning.
    makePart(QStringLiteral("A-10"), QStringLiteral("엔진"), QStringLiteral("가 필터"));
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("나 필터"));
    makePart(QStringLiteral("B-1"), QStringLiteral("제동"), QStringLiteral("패드"));
    open();
    // Selects the number search before typing; Return in the search field then opens GridFind with
    // the matches.
    w->RadioGroup1->setItemIndex(1);   // 부품번호
    type(w->SearchEdit, QStringLiteral("A-1"));
    QTest::keyClick(w->SearchEdit, Qt::Key_Return);
    ASSERT_TRUE(w->GridFind->isVisible());
    // A-1 taken as a beginning matches both A-1 and A-10, so the row is picked by its exact SCODE
    // rather than by its position.
    ASSERT_EQ(w->GridFind->rowCount(), 2);
    const int row = w->GridFind->model()->findRow(
        [&](int r) { return w->GridFind->model()->field(r, QStringLiteral("SCODE")).asText() == QLatin1String("A-1"); });
    w->GridFind->setCurrentRow(row);
    // Return in the found list hides it, narrows the filter to the part's class (two 엔진 parts, so
    // the count is 2) and loads exactly that part.
    QTest::keyClick(w->GridFind->view(), Qt::Key_Return);
    EXPECT_FALSE(w->GridFind->isVisible());
    EXPECT_EQ(w->NaNumBox->chosenText(), QStringLiteral("엔진"));
    EXPECT_EQ(w->RecHapEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(w->SangPumGrid->currentKey(), QStringLiteral("A-1"));
    EXPECT_EQ(w->SangPumEdit->text(), QStringLiteral("나 필터"));

    // Title clicks sort by the number; other titles do nothing.
    w->SangPumGrid->model()->sort(1);
    EXPECT_EQ(w->SangPumGrid->model()->key(0), QStringLiteral("A-1"));
    EXPECT_EQ(w->SangPumGrid->currentKey(), QStringLiteral("A-1"));
    // After sort(2), A-10 is first again, which is the order by name.
    w->SangPumGrid->model()->sort(2);
    EXPECT_EQ(w->SangPumGrid->model()->key(0), QStringLiteral("A-10"));
}

TEST_F(FmPumMokTest, ASupplierOutsideTheListIsKeptAndClassesMoveParts) {
    // A-1 carries a supplier name that is not in the supplier list. The buyer box shows it, and a
    // save writes it back unchanged.
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), {}, 0, QStringLiteral("동네철물점"));
    open();
    EXPECT_EQ(w->CbBuyer->currentText(), QStringLiteral("동네철물점"));
    type(w->RuleEdit, QStringLiteral("F-20"));
    click(w->Btn_Edit);
    EXPECT_EQ(parts(), QStringList{QStringLiteral("A-1|엔진|오일필터|F-20|0|동네철물점|0|0")});

    // The supplier register adds one: the box offers it, the typed text stays.
    makeSupplier(QStringLiteral("2026-03-02-00001"), QStringLiteral("가나상사"));
    // settle() lets the table-change notice arrive before the box is checked: two entries, and the
    // current text is still the part's own.
    qz::test::settle();
    EXPECT_EQ(w->CbBuyer->count(), 2);
    EXPECT_EQ(w->CbBuyer->currentText(), QStringLiteral("동네철물점"));

    // The class change panel moves the current part to another class.
    click(w->Btn_SoBunLyu);
    // The panel lists classes in GridWonJaJae. The class it stands on is where Btn_Replace moves
    // the current part.
    ASSERT_TRUE(w->Pl_Replace->isVisible());
    ASSERT_TRUE(w->GridWonJaJae->locateKey(QStringLiteral("제동")));
    click(w->Btn_Replace);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("정상적으로 변경 하였습니다.")});
    EXPECT_EQ(app.scalar(QStringLiteral("select SBUNRYU from Bupum")), QStringLiteral("제동"));
    EXPECT_TRUE(w->Pl_Replace->isVisible()) << "the panel stays for further changes";
    click(w->Btn_Cancel);
    EXPECT_FALSE(w->Pl_Replace->isVisible());

    // A class renamed in the class window: the filter on it goes back to every part.
    w->NaNumBox->chooseText(QStringLiteral("제동"));
    EXPECT_EQ(w->RecHapEdit->text(), QStringLiteral("1"));
    // The rename is made with raw SQL, outside the class window. Once settled, the box lists the
    // new name, and the filter falls back to all parts because its class no longer exists.
    exec(QStringLiteral("update BupumClass set BupumClass='브레이크' where BupumClass='제동'"));
    qz::test::settle();
    EXPECT_EQ(w->NaNumBox->items(), (QStringList{TFmPumMok::AllParts(), QStringLiteral("브레이크"), QStringLiteral("엔진")}));
    EXPECT_EQ(w->NaNumBox->chosenText(), TFmPumMok::AllParts());
}

// The class change of a part another PC deleted meanwhile changes nothing and says
// so, instead of telling of a change that never was.
TEST_F(FmPumMokTest, AClassChangeOfAPartDeletedOnAnotherPcSaysItIsGone) {
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"));
    open();
    click(w->Btn_SoBunLyu);
    ASSERT_TRUE(w->Pl_Replace->isVisible());
    ASSERT_TRUE(w->GridWonJaJae->locateKey(QStringLiteral("제동")));
    // The part is removed after the panel has opened, so Btn_Replace finds no row to change.
    exec(QStringLiteral("delete from Bupum where SCODE='A-1'"));
    click(w->Btn_Replace);
    // The message is NoRowToChangeText rather than the success text, and the list is read again as
    // empty.
    EXPECT_EQ(shown(), QStringList{NoRowToChangeText()});
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 0);
    EXPECT_EQ(w->SangPumGrid->rowCount(), 0) << "the list shows the part gone";
}

// A click in the list, or a key let go in it, loads the part the list stands on, also
// when it is already the current one: what was typed over it is given up for the part
// as the list shows it (after a refused save, as another PC left it).
TEST_F(FmPumMokTest, AClickOrAKeyInTheListLoadsTheCurrentPartAgain) {
    // A buying price of 1200 is what each reload has to bring back.
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QString(), 1200);
    open();
    ASSERT_EQ(w->SangPumGrid->currentKey(), QStringLiteral("A-1"));
    ASSERT_EQ(w->MaeIbEdit->value(), 1200);

    type(w->MaeIbEdit, QStringLiteral("999"));
    QTableView *view = w->SangPumGrid->view();
    // A click on column 2 of the current row, which is already A-1, still reloads it and drops the
    // typed 999.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 2)).center());
    EXPECT_EQ(w->MaeIbEdit->value(), 1200);

    type(w->MaeIbEdit, QStringLiteral("999"));
    view->setFocus();
    // Return with the list focused does the same, and no message is shown for the edit that was
    // dropped.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(w->MaeIbEdit->value(), 1200);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(FmPumMokTest, TheClassWindowOpensFromTheRegisterAndItsClassesAreOfferedAtOnce) {
    // The WorkWindows object lives for the whole test. The class window is modal, so whenModal
    // scripts it: a class is typed and saved, then the window is closed.
    const qz::test::WorkWindows windows;
    open();
    bool opened = false;
    qz::test::whenModal<TFmCodeAdd>([&](TFmCodeAdd *m) {
        opened = true;
        type(m->EdBupumClass, QStringLiteral("타이어"));
        click(m->BtnSave);
        m->close();
    });
    // On return from the class window, the new class is offered at once and focus sits on the
    // list.
    click(w->BitBtn1);
    ASSERT_TRUE(opened);
    qz::test::settle();
    EXPECT_FALSE(qz::test::opened<TFmCodeAdd>());
    EXPECT_EQ(w->NaNumBox->items(),
              (QStringList{TFmPumMok::AllParts(), QStringLiteral("엔진"), QStringLiteral("제동"), QStringLiteral("타이어")}));
    EXPECT_EQ(w->focusWidget(), w->SangPumGrid->view()) << "back from the class window, at the list";
    // A clear enables the class box, and the new class can be chosen there.
    click(w->BtnClear);
    chooseClass(w->BunLuBox, QStringLiteral("타이어"));
    EXPECT_EQ(w->BunLuBox->chosenText(), QStringLiteral("타이어"));
}

TEST_F(FmPumMokTest, AGradeBUserLooksButChangesNothing) {
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"));
    // A grade B login disables all five change buttons.
    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    for (QPushButton *b : {w->Btn_Insert, w->Btn_Edit, w->Btn_Del, w->BtnClear, w->Btn_SoBunLyu}) EXPECT_FALSE(b->isEnabled());
    // F3 and a right click in the list are tried as well. Neither shows the class change panel or
    // a message, and the one part remains.
    QTest::keyClick(w->SangPumGrid->view(), Qt::Key_F3);
    QTest::mouseClick(w->SangPumGrid->view()->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_FALSE(w->Pl_Replace->isVisible());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(app.count(QStringLiteral("Bupum")), 1);
}

// The register open behind the window the user works in, when its classes change
// elsewhere: it offers them as they are now, but stays behind, takes no focus, and
// keeps what the user left in it (a find typed, a new part half entered).
TEST_F(FmPumMokTest, ClassesChangedElsewhereReachTheRegisterBehindWithoutBringingItForward) {
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"));
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    // Each case has a description, a flag saying whether a new part is half entered, a change made
    // elsewhere (given the working window), and a class that should appear or vanish; the other of
    // those two is null.
    struct Case {
        const char *what;
        bool entering;   // a new part of class "엔진" half entered in the register; else a find typed
        std::function<void(QWidget *worked)> change;
        const char16_t *added;
        const char16_t *gone;
    };
    const Case cases[] = {
        {"another PC added a class and the connection came back", false,
         [&](QWidget *worked) {
             // The other connection inserts a class. AdoConnR is then disconnected, and
             // searchWithReconnect from the working window has to report a reconnect.
             otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into BupumClass (BupumClass) values ('타이어')"));
             DM->AdoConnR.disconnect();
             ASSERT_TRUE(qz::ui::searchWithReconnect(worked, DM->AdoConnR, [] {}, QString()).reconnected);
         },
         u"타이어", nullptr},
        {"another window saved a class", false, [&](QWidget *) { makeClass(QStringLiteral("냉각")); }, u"냉각", nullptr},
        {"a class added while a part is entered", true, [&](QWidget *) { makeClass(QStringLiteral("조향")); }, u"조향", nullptr},
        {"the class of the part entered was deleted", true,
         [&](QWidget *) { exec(QStringLiteral("delete from BupumClass where BupumClass='엔진'")); }, nullptr, u"엔진"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh MDI area with the register added first and a plain working
        // window second.
        QMdiArea area;
        area.resize(1300, 800);
        auto *worked = new QWidget;
        auto *edit = new QLineEdit(worked);
        w = new TFmPumMok;
        QMdiSubWindow *registerChild = area.addSubWindow(w);
        QMdiSubWindow *workedChild = area.addSubWindow(worked);
        area.show();
        registerChild->show();
        workedChild->show();
        // The area is made active and exposed before any focus is tested, and then the register is
        // activated so it can take input.
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(registerChild);
        if (c.entering) {
            click(w->BtnClear);
            chooseClass(w->BunLuBox, QStringLiteral("엔진"));
            type(w->SangPumEdit, QStringLiteral("새 부품"));
        } else {
            type(w->SearchEdit, QStringLiteral("필터"));
        }
        // The name field is remembered so the case can check that it survives the reload.
        const QString entered = w->SangPumEdit->text();

        // Over to the other window, typing there.
        area.setActiveSubWindow(workedChild);
        // Seven characters are typed, then one Left, leaving the cursor at 6; a refocus or a
        // select-all would move it.
        edit->setFocus(Qt::MouseFocusReason);
        qz::test::typeText(edit, QStringLiteral("작업 중입니다"));
        QTest::keyClick(edit, Qt::Key_Left);
        ASSERT_EQ(QApplication::focusWidget(), edit);

        // Nothing moves the focus meanwhile, not even for a moment (the field would hear it left).
        QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
        // settle() delivers the table-change notices, so the register reloads its classes inside
        // this block.
        c.change(worked);
        qz::test::settle();
        EXPECT_EQ(focusMoves.count(), 0);
        EXPECT_EQ(area.activeSubWindow(), workedChild);
        EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), workedChild);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), QStringLiteral("작업 중입니다"));
        EXPECT_EQ(edit->cursorPosition(), 6);
        // Where 엔진 was deleted, the box loses it and the filter goes back to all parts.
        if (c.added) {
            EXPECT_TRUE(w->NaNumBox->items().contains(QString::fromUtf16(c.added)));
        }
        if (c.gone) {
            EXPECT_FALSE(w->NaNumBox->items().contains(QString::fromUtf16(c.gone)));
            EXPECT_EQ(w->NaNumBox->chosenText(), TFmPumMok::AllParts()) << "the list is no longer narrowed to it";
        }
        EXPECT_EQ(w->SangPumEdit->text(), entered);
        // The class box stays enabled only where a new part was being entered.
        EXPECT_EQ(w->BunLuBox->isEnabled(), c.entering);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        // w is deleted before the next case so that its register does not carry over. The area is
        // local and goes at the end of the iteration.
        delete w;
        w = nullptr;
    }
}

} // namespace
