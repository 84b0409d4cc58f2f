/*
 * Tests the record editor window, which opens one dispatch row by its ID and edits it through the
 * same entry panel type the daily window uses. Each test builds rows with the fixture's helpers,
 * opens the editor with openEditor, and drives its Panel3 fields with typed text, keys and clicks.
 * It then checks three things: the scripted message boxes collected by shown(), the stored row
 * read back with dbRow, and the widgets. Several tests open a daily window or the statistics
 * window beside the editor to show that a save reaches them only through the tables it changed,
 * and that a reconnect by the editor leaves the daily window's list alone. TearDown deletes both
 * windows through QPointer, so a window that has already deleted itself is skipped.
 */
#include "DispatchFixture.h"

#include "dispatch/FmCarRun.h"
#include "dispatch/FmCarRunEdit.h"
#include "StatisticsWindow.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "app/LoginState.h"
#include "support/Opened.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>
#include <QToolButton>

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

namespace {

// The only message a successful change save shows in the editor; comparing shown() to exactly this
// list also proves no day-change message came with it.
const QString kChanged = QStringLiteral("수정하였습니다.");

// The record editor as the statistics window opens it, over a fresh database.
class FmCarRunEditTest : public qz::test::DispatchFixture {
protected:
    // Logs in with grade HI and registers the client and two work-time classes, so the editor's
    // cbJobTime holds both items and a row whose JobTime is the second class can show it as the
    // current text.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeClient(QStringLiteral("대한건설"), QStringLiteral("2026-01-02-00001"));
        makeWorkTime(QStringLiteral("1일"));
        makeWorkTime(QStringLiteral("반일"));
    }
    // Windows are deleted before the fixture's own teardown. QPointer reads null once a window was
    // deleted on close, as after a successful save, and deleting null does nothing.
    void TearDown() override {
        delete ed.data();
        delete daily.data();
        DispatchFixture::TearDown();
    }

    // The editor is shown and made the active window, and the test waits until it is active;
    // without that, focus checks such as EdEnterName->hasFocus() and key clicks would go to no
    // window.
    void openEditor(qint64 id) {
        ed = new TFmCarRunEdit(id);
        ed->show();
        QApplication::setActiveWindow(ed);
        ASSERT_TRUE(QTest::qWaitForWindowActive(ed));
        // e is the editor's entry panel, the same type as the daily window's Panel3, so both test
        // files reach the fields by the same names; it is only valid while ed lives.
        e = ed->Panel3;
    }
    // The day is set before show, so the list the daily window shows on opening is that day's, as
    // the first assertion of the move test relies on.
    void openDaily(const QString &day) {
        daily = new TFmCarRun;
        daily->DeStartDay->setDateText(day);
        daily->show();
    }

    // Guarded pointers, because the editor deletes itself after a save and the tests then check
    // ed.isNull().
    QPointer<TFmCarRunEdit> ed;
    QPointer<TFmCarRun> daily;
    TDispatchEntry *e = nullptr;
};

TEST_F(FmCarRunEditTest, LoadsTheRowWithItsDayIntoTheSharedFields) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    // Bound parameters carry the paid mark and a remark with a CR LF pair, so the load is checked
    // with a line break and a non-default payment mark in the row.
    exec(QStringLiteral("update CarMile set JobTime='반일', PayYN=:P1, SuDay='2026-03-20', Bigo=:P2 where ID=%1").arg(id),
         {PaidMark(), QStringLiteral("첫 줄\r\n둘째 줄")});
    openEditor(id);
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("배차 현황"));
    EXPECT_EQ(e->host(), EntryHost::RecordEditor);
    EXPECT_EQ(e->DeStartDay->dateText(), kDay);
    EXPECT_EQ(e->EdEnterName->text(), QStringLiteral("대한건설"));
    EXPECT_EQ(e->ceReqKeum->value(), 1000);
    // The row was made with VAT charged, so 1000 billed shows 100 of VAT (a tenth) and the VAT box
    // is ticked.
    EXPECT_EQ(e->ceVat->value(), 100);
    EXPECT_TRUE(e->cbVat->isChecked());
    EXPECT_EQ(e->cbJobTime->currentText(), QStringLiteral("반일"));
    EXPECT_EQ(e->cbPayKeumYN->currentText(), PaidMark());
    EXPECT_EQ(e->deSuday->dateText(), QStringLiteral("2026-03-20"));
    // No payment date was stored, so the payment date field loads empty.
    EXPECT_TRUE(e->dePayDay->isEmpty());
    EXPECT_EQ(e->LoadedId(), id);
    // On opening, the cursor stands in the client name field.
    EXPECT_TRUE(e->EdEnterName->hasFocus());
    // Only the change button: the editor adds no rows.
    EXPECT_TRUE(e->BtnESave->isVisible());
    EXPECT_FALSE(e->btnASave->isVisible());
    EXPECT_FALSE(e->BtnClear->isVisible());
    EXPECT_FALSE(e->CbMiSaYong->isVisible());
    // Loading an existing row raises no message.
    EXPECT_TRUE(shown().isEmpty());

    // The same amount rules as the daily window.
    enter(e->ceReqKeum, QStringLiteral("-15"));
    // A tenth of -15 is -1.5, shown as -2; the receivable is billed + VAT - collected = -15 - 2 -
    // 0 = -17, the same figures the daily window's rules give.
    EXPECT_EQ(e->ceVat->value(), -2);
    EXPECT_EQ(e->ceMisuKeum->value(), -17);

    // Esc does not throw the changes away; F12 closes.
    QTest::keyClick(e->edTon, Qt::Key_Escape);
    EXPECT_TRUE(ed->isVisible());
    QTest::keyClick(e->edTon, Qt::Key_F12);
    // F12 closes the editor without saving, so the stored bill is still the 1000 it was made with,
    // not the -15 typed.
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(dbRow(id)->ReqKeum, 1000);
}

TEST_F(FmCarRunEditTest, SavingMovesTheRowToAnotherDayAndTheDailyListFollows) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 stays = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    openDaily(kDay);
    // Both rows are on the daily window's day before the editor moves one of them away.
    ASSERT_EQ(gridIds(daily->GridCarFix), (QList<qint64>{id, stays}));

    openEditor(id);
    // Typing the day as eight digits gives kOtherDay, the day the stored row is checked against
    // below.
    type(e->DeStartDay, QStringLiteral("20260311"));
    type(e->EdJobSpot, QStringLiteral("수원 현장"));
    enter(e->ceReqKeum, QStringLiteral("3000"));
    click(e->BtnESave);
    // Unlike a change save in the daily window, the editor raises no day-change message when the
    // row moves to another day.
    EXPECT_EQ(shown(), QStringList{kChanged});   // and no day-change message
    const CarMileRow r = *dbRow(id);
    EXPECT_EQ(r.StartDay, kOtherDay);
    EXPECT_EQ(r.JobSpot, QStringLiteral("수원 현장"));
    EXPECT_EQ(r.ReqKeum, 3000);
    // 3000 billed with VAT charged: VAT 300, receivable 3000 + 300 - 0 = 3300.
    EXPECT_EQ(r.VatKeum, 300);
    EXPECT_EQ(r.MisuKeum, 3300);
    // The row is written under the logged-in user's ID.
    EXPECT_EQ(r.UserNo, QStringLiteral("KIM"));
    EXPECT_EQ(idsOn(kOtherDay), QList<qint64>{id});
    // After a successful save the editor closes and, once deferred deletes run, is gone, which the
    // null QPointer shows.
    EXPECT_FALSE(ed->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ed.isNull());
    // Lets the daily window handle the table-change notice from the save before its list is
    // checked.
    qz::test::settle();

    // The daily window read its own day again.
    EXPECT_EQ(daily->SearchedDay(), kDay);
    // The daily window read kDay again, so the moved row left its list and only the other row
    // remains, now loaded in its panel.
    EXPECT_EQ(gridIds(daily->GridCarFix), QList<qint64>{stays});
    EXPECT_EQ(daily->Panel3->LoadedId(), stays);
}

// Neither window includes the other: the editor's save reaches both by the tables it changed.
TEST_F(FmCarRunEditTest, ASaveShowsInTheOpenDailyAndStatisticsWindows) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    openDaily(kDay);
    // The statistics window covers kDay through kOtherDay, so it lists the one row before the
    // editor changes it.
    QPointer<TFmFixPrint> stats = qz::test::openStatisticsWindow();
    qz::test::typeDate(stats->Form->DeGiGan1, kDay);
    qz::test::typeDate(stats->Form->DeGiGan2, kOtherDay);
    QTest::mouseClick(stats->Form->btnPreview, Qt::LeftButton);
    ASSERT_EQ(stats->Form->GridCarFix->rowCount(), 1);

    openEditor(id);
    enter(e->ceReqKeum, QStringLiteral("4000"));
    click(e->BtnESave);
    qz::test::settle();
    EXPECT_EQ(shown(), QStringList{kChanged});
    // Row 0 of each grid shows the new bill after settle, though the editor called neither window:
    // each read again because of the table the save changed.
    EXPECT_EQ(stats->Form->GridCarFix->model()->field(0, QStringLiteral("REQKEUM")).asMoney(), 4000);
    EXPECT_EQ(daily->GridCarFix->model()->field(0, QStringLiteral("REQKEUM")).asMoney(), 4000);
    delete stats.data();
}

TEST_F(FmCarRunEditTest, ADailyWindowBeingTypedInKeepsItsFields) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    openDaily(kDay);
    // The daily panel now has unsaved typing, which is what decides that the save below must not
    // replace its fields.
    type(daily->Panel3->EdJobDetail, QStringLiteral("입력 중인 내용"));

    openEditor(id);
    enter(e->ceReqKeum, QStringLiteral("5000"));
    click(e->BtnESave);
    qz::test::settle();
    EXPECT_EQ(shown(), QStringList{kChanged});
    // The daily list shows the new bill, while the panel keeps both the typed text and the bill it
    // had loaded before.
    EXPECT_EQ(daily->GridCarFix->model()->field(0, QStringLiteral("REQKEUM")).asMoney(), 5000);
    EXPECT_EQ(daily->Panel3->EdJobDetail->text(), QStringLiteral("입력 중인 내용"));
    EXPECT_EQ(daily->Panel3->ceReqKeum->value(), 1000);
}

// The editor speaks for the daily window's rows: its reconnect has the other windows
// read again, but not the daily window, whose list and fields stay as they are.
TEST_F(FmCarRunEditTest, AReconnectOfTheEditorDoesNotSearchTheDailyWindowAgain) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    openDaily(kDay);
    ASSERT_EQ(gridIds(daily->GridCarFix), QList<qint64>{id});
    // A row another PC adds: only a search of the daily window's own would show it.
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    other.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarMile (StartDay, EnterName, ReqKeum, UserNo) "
                                    "values ('%1', '대한건설', 2000, 'KIM')").arg(kDay));
    openEditor(id);
    // Another window that shows dispatch rows reads them again.
    QWidget lister;
    int listed = 0;
    // A bare widget with a TableWatch on CARMILE stands for another window that lists dispatch
    // rows; listed counts how often it is told to read again.
    new qz::ui::TableWatch(&lister, {u"CARMILE"}, [&] { ++listed; });
    lister.show();
    type(daily->Panel3->EdJobDetail, QStringLiteral("입력 중인 내용"));
    // The connection's generation is noted so the test can prove below that the editor really
    // opened the connection again.
    const unsigned generation = conn().generation();
    qz::test::breakConnection(conn());   // the editor's next search opens it again
    // F2 in the editor reads its row again through the broken connection, which opens it anew.
    QTest::keyClick(e->edTon, Qt::Key_F2);
    qz::test::settle();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(e->LoadedId(), id);
    // A changed generation shows the reconnect happened; without it the counts below would prove
    // nothing, so the test stops there.
    ASSERT_NE(conn().generation(), generation) << "the editor reopened the connection";
    // The other listing window read again exactly once.
    EXPECT_EQ(listed, 1);
    // The daily window kept its one row and its typed text: the reconnect did not make it search
    // again.
    EXPECT_EQ(daily->GridCarFix->rowCount(), 1) << "the daily window did not search again";
    EXPECT_EQ(daily->Panel3->EdJobDetail->text(), QStringLiteral("입력 중인 내용"));
    // Its own search still finds what is there.
    click(daily->BtnSearch);
    // The daily window's own search reaches the row the other connection added.
    EXPECT_EQ(daily->GridCarFix->rowCount(), 2);
}

TEST_F(FmCarRunEditTest, ARowDeletedMeanwhileIsNotWritten) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    openEditor(id);
    // The row is deleted behind the open editor's back.
    exec(QStringLiteral("delete from CarMile where ID=%1").arg(id));
    enter(e->ceReqKeum, QStringLiteral("5000"));
    click(e->BtnESave);
    qz::test::settle();
    EXPECT_EQ(shown(), QStringList{TDispatchEntry::RowGoneMessage()});
    // The change save wrote nothing and did not insert a new row in place of the missing one; the
    // editor stays open with its fields.
    EXPECT_EQ(app.count(QStringLiteral("CarMile")), 0);
    EXPECT_TRUE(ed->isVisible());

    // Gone before the editor opened: the fields stay empty and a save finds nothing.
    delete ed.data();
    // Clears the recorded messages so the next check sees only what the second attempt shows.
    MessageBox::Script::clear();
    openEditor(id);
    // With no row behind the ID, the panel loads nothing and stays empty.
    EXPECT_TRUE(e->EdEnterName->text().isEmpty());
    click(e->BtnESave);
    EXPECT_EQ(shown(), QStringList{TDispatchEntry::RowGoneMessage()});
    EXPECT_EQ(app.count(QStringLiteral("CarMile")), 0);
}

TEST_F(FmCarRunEditTest, GradesDecideWhoMaySave) {
    // The row belongs to user KIM; the grades below decide what other users may do with it.
    const qint64 kims = makeDispatch(kDay, QStringLiteral("대한건설"), 1000, QStringLiteral("KIM"));

    // B sees the row but cannot save it.
    app.loginAs(QStringLiteral("BEE"), GradeB());
    openEditor(kims);
    EXPECT_EQ(e->ceReqKeum->value(), 1000);
    // Grade B loads the row but cannot press the change button.
    EXPECT_FALSE(e->BtnESave->isEnabled());
    delete ed.data();

    // C neither sees nor changes another user's row, whatever ID he is given.
    app.loginAs(QStringLiteral("CEE"), GradeC());
    openEditor(kims);
    // Grade C gets no values from another user's row, yet the button stays enabled; the refusal
    // comes at save time.
    EXPECT_TRUE(e->EdEnterName->text().isEmpty());
    EXPECT_TRUE(e->BtnESave->isEnabled());
    type(e->DeStartDay, QStringLiteral("20260310"));
    type(e->EdEnterName, QStringLiteral("대한건설"));
    enter(e->ceReqKeum, QStringLiteral("9"));
    click(e->BtnESave);
    // A full entry typed over the foreign ID is refused with the own-rows message, and the stored
    // bill stays 1000.
    EXPECT_EQ(shown(), QStringList{TDispatchEntry::OwnRowsMessage()});
    EXPECT_EQ(dbRow(kims)->ReqKeum, 1000);
    delete ed.data();

    // His own row he changes.
    MessageBox::Script::clear();
    // A row made under grade C's own ID, which the same user may change.
    const qint64 own = makeDispatch(kDay, QStringLiteral("대한건설"), 2000, QStringLiteral("CEE"));
    openEditor(own);
    enter(e->ceReqKeum, QStringLiteral("2500"));
    click(e->BtnESave);
    EXPECT_EQ(shown(), QStringList{kChanged});
    EXPECT_EQ(dbRow(own)->ReqKeum, 2500);
}

// The editor carries the same hidden panels; with no list, no loaded row is checked.
TEST_F(FmCarRunEditTest, HiddenPanelsWorkWithoutAListAndHoldTheSave) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    // A stored payable amount makes the loaded row come with the payment-done choice set.
    exec(QStringLiteral("update CarMile set PayKeum=70000 where ID=%1").arg(id));
    openEditor(id);
    // The collection button is hidden in normal use; the test clicks it directly as a user would
    // if it were shown.
    EXPECT_FALSE(e->sbSuKeum->isVisible());
    EXPECT_TRUE(e->rbPayDone->isChecked());

    // A client name of one blank counts as empty: the payment panel refuses to open with its
    // message and stays hidden.
    type(e->EdEnterName, QStringLiteral(" "));
    e->sbPay->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("거래처명이 비어있습니다.")});
    EXPECT_FALSE(e->plPay->isVisible());
    type(e->EdEnterName, QStringLiteral("대한건설"));

    e->sbPay->click();
    ASSERT_TRUE(e->plPay->isVisible());
    QTest::mouseClick(e->rbPayCancel, Qt::LeftButton);
    click(e->btnPayOk);
    EXPECT_EQ(e->cePayKeum->value(), 0);
    // Choosing cancel moves the 70000 payable into the unpaid part and leaves the payable at 0.
    EXPECT_EQ(e->ceUnpayKeum->value(), 70000);

    type(e->deSuday, QStringLiteral("20260320"));
    e->sbSuKeum->click();
    ASSERT_TRUE(e->plSuKeum->isVisible());
    QTest::mouseClick(e->rbSuKeumDone, Qt::LeftButton);
    type(e->ceSuMoney, QStringLiteral("600"));
    click(e->btnSuKeumOk);
    EXPECT_EQ(e->ceSuKeum->value(), 600);
    // 600 collected against 1000 billed and 100 of VAT leaves a receivable of 1100 - 600 = 500.
    EXPECT_EQ(e->ceMisuKeum->value(), 500);

    // While it is open, neither the save nor F2 goes on; Esc closes it, not the editor.
    e->sbSuKeum->click();
    ASSERT_TRUE(e->plSuKeum->isVisible());
    MessageBox::Script::clear();
    click(e->BtnESave);
    QTest::keyClick(e->edTon, Qt::Key_F2);
    // With the collection panel open, both the save and F2 are refused with the same
    // close-the-panel message, and nothing is written.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("수금창을 닫아주세요."), QStringLiteral("수금창을 닫아주세요.")}));
    EXPECT_EQ(e->ceSuKeum->value(), 600);
    EXPECT_EQ(dbRow(id)->SuKeum, 0);
    // Esc closes only the open panel; the editor stays open.
    QTest::keyClick(e->edTon, Qt::Key_Escape);
    EXPECT_FALSE(e->plSuKeum->isVisible());
    EXPECT_TRUE(ed->isVisible());

    MessageBox::Script::clear();
    click(e->BtnESave);
    EXPECT_EQ(shown(), QStringList{kChanged});
    const CarMileRow r = *dbRow(id);
    // The save stores the collection and payment values the panels set, together with the
    // collection date typed before.
    EXPECT_EQ(r.SuKeum, 600);
    EXPECT_EQ(r.MisuKeum, 500);
    EXPECT_EQ(r.SuDay, QStringLiteral("2026-03-20"));
    EXPECT_EQ(r.PayKeum, 0);
    EXPECT_EQ(r.UnpayKeum, 70000);
}

} // namespace
