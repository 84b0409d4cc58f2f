/*
 * Tests the vehicle register window, TFmCarAdd, by driving its widgets against a temporary
 * database that AppFixture provides, while MessageBox::Script records every message and supplies
 * queued answers to questions. Each test seeds Car and CarCheck rows with store() or raw SQL and
 * opens the window through open(). open() writes the vehicle-management INI switch before building
 * the window and then clears the messages shown while opening. The tests then click and type, and
 * check both the stored rows, through vehicle() and vehicles(), and the window's grids and fields.
 * The derived FmCarAddReportTest adds a company row for the preview, print and sheet-export
 * checks.
 */
#include "RegisterKit.h"

#include "platform/db/Query.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "registers/FmCarAdd.h"
#include "registers/CarCheckPanel.h"
#include "fleet/FmCarAlarm.h"
#include "platform/ui/DataGrid.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "support/AppFixture.h"
#include "support/SheetFile.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <ibase.h>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

// The message shown when an add or a renumber cannot be written, such as for a number that already
// exists; the tests compare shown texts against it exactly.
const QString kSaveError = QStringLiteral("중복된 차량번호를 입력하였거나 저장중 오류가 발생하였습니다.");
// The question asked before a change that alters the car number; the \r\r pairs belong to the
// expected text, so it must match character for character.
const QString kRenumber =
    QStringLiteral("차량번호가 수정됩니다. 차량번호외 다른 항목 수정은\r\r해당자료를 더블클릭한후에 이용하세요.\r\r수정하시겠습니까?");

// One Car row as vehicle() reads it back: inUse comes from CARSAYONG, userNo is the creator
// column, and fee is MANAGEBI read as money, staying 0 unless set.
struct Vehicle {
    QString carNo, boss, tel, bizNo, inUse, userNo;
    qint64 fee = 0;
};

class FmCarAddTest : public ::testing::Test {
protected:
    // Logs in as KIM with grade A, which is the USERNO an added vehicle is expected to get. It
    // also sets the EXCEL folder entry and installs the Korean font substitutes before any window
    // is built.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), GradeA(), QStringLiteral("김관리"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
        qz::ui::Fonts::installKoreanSubstitutes();
    }

    // Because w is a QPointer, a window a test already deleted leaves w null, and the delete does
    // nothing. The expectation fails a test that asked a question no queued answer covered.
    void TearDown() override {
        delete w;
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    // The CARMANAGE entry is written before the window is constructed, so each window sees the
    // mode chosen here; calling open(true) shows the inspection Periods panel.
    TFmCarAdd *open(bool vehicleManagement = false) {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"),
                   vehicleManagement ? QStringLiteral("YES") : QStringLiteral("NO"));
        // A second open() overwrites w without deleting the first window, so tests that reopen
        // delete w themselves first.
        w = new TFmCarAdd;
        show(w);
        // Messages shown while the window opens are dropped, so each check sees only what the
        // test's own steps caused; the test that needs the opening message constructs the window
        // directly.
        MessageBox::Script::clear();
        return w;
    }

    // Inserts one Car row with the number, the owner, and `more` as SANGHO. TEL is derived from
    // the last four characters: "A-1" is shorter than four, so right(4) returns it whole and TEL
    // becomes "010-A-1". USERNO and CARSAYONG stay unset, which the grade and in-use tests rely
    // on.
    void store(const QString &carNo, const QString &boss = {}, const QString &more = {}) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO, BOSS, SANGHO, TEL, CARNAME, TON) "
                                                   "values (:N, :B, :S, :T, :C, :O)"));
        q.bind(QStringLiteral("N"), carNo).bind(QStringLiteral("B"), boss).bind(QStringLiteral("S"), more);
        q.bind(QStringLiteral("T"), QStringLiteral("010-") + carNo.right(4)).bind(QStringLiteral("C"), QStringLiteral("굴삭기"));
        q.bind(QStringLiteral("O"), QStringLiteral("06W")).exec();
    }

    // Returns nullopt when no row carries the number, so tests use it both to check that a vehicle
    // exists and to read back its stored fields.
    std::optional<Vehicle> vehicle(const QString &carNo) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select * from Car where CARNO=:N"));
        q.bind(QStringLiteral("N"), carNo);
        q.open();
        if (q.isEmpty()) return std::nullopt;
        const auto t = [&](const char *f) { return q.field(QString::fromLatin1(f)).asText(); };
        return Vehicle{t("CARNO"), t("BOSS"), t("TEL"), t("BIZNO"), t("CARSAYONG"), t("USERNO"),
                       q.field(QStringLiteral("MANAGEBI")).asMoney()};
    }

    // Counts every Car row, so tests can show that a refused save or an unanswered question added
    // or removed nothing.
    int vehicles() { return app.count(QStringLiteral("Car")); }

    qz::test::AppFixture app;
    MessageBox::Script script;
    // Guarded so that TearDown and the per-case deletes stay harmless after a window is gone.
    QPointer<TFmCarAdd> w;
};

TEST_F(FmCarAddTest, AddsAVehicleWithItsOwnersData) {
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("차량등록"));
    type(w->EdCarNo, QStringLiteral("서울12가3456"));
    type(w->edBoss, QStringLiteral("홍길동"));
    type(w->EdBizNo, QStringLiteral("0012345678"));
    // The spaces around the phone number are typed on purpose; the stored value is checked
    // trimmed.
    type(w->EdTel, QStringLiteral(" 010-1234-5678 "));
    type(w->CeManageBi, QStringLiteral("150000"));
    // Picks the "not in use" radio button, which is stored as its text in CARSAYONG.
    click(w->RgCarSaYongItems->button(TFmCarAdd::InUseNo));
    click(w->BtnASave2);
    // A good save shows no message at all; on failure the shown texts are printed joined by '|'.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();

    const auto v = vehicle(QStringLiteral("서울12가3456"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->boss, QStringLiteral("홍길동"));
    EXPECT_EQ(v->bizNo, QStringLiteral("0012345678"));
    EXPECT_EQ(v->tel, QStringLiteral("010-1234-5678"));   // trimmed
    EXPECT_EQ(v->fee, 150000);
    EXPECT_EQ(v->inUse, QStringLiteral("미사용"));
    // The creator column takes the logged-in user from SetUp.
    EXPECT_EQ(v->userNo, QStringLiteral("KIM"));
    // After an add the window stays on the saved vehicle, both as the grid's current row and as
    // the loaded vehicle.
    EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("서울12가3456"));
    EXPECT_EQ(w->loadedCarNo(), QStringLiteral("서울12가3456"));
    // The strips under the list show the current vehicle.
    EXPECT_EQ(w->GridJeWon->item(0, 1)->text(), QStringLiteral("150,000"));
    EXPECT_EQ(w->GridJeWon->item(0, 6)->text(), QStringLiteral("미사용"));
}

TEST_F(FmCarAddTest, NumberRequiredAndUnique) {
    store(QStringLiteral("경기01가0001"), QStringLiteral("김차주"));
    open();
    // A number of spaces only counts as empty: the save refuses and puts focus back on the number
    // field.
    type(w->EdCarNo, QStringLiteral("   "));
    click(w->BtnASave2);
    // takeShown removes the messages it returns, so the next check sees only messages shown after
    // it.
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, QStringLiteral("차량번호를 반드시 입력하세요."));
    EXPECT_TRUE(w->EdCarNo->hasFocus());

    // Reuses the stored number with a different owner: only the save error is shown, and the
    // stored owner, the row count and the grid stay as they were.
    type(w->EdCarNo, QStringLiteral("경기01가0001"));
    type(w->edBoss, QStringLiteral("다른사람"));
    click(w->BtnASave2);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kSaveError});
    EXPECT_EQ(vehicles(), 1);
    EXPECT_EQ(vehicle(QStringLiteral("경기01가0001"))->boss, QStringLiteral("김차주"));
    EXPECT_EQ(w->GridCar->rowCount(), 1);
}

TEST_F(FmCarAddTest, ChangeWritesTheLoadedVehicleNotTheCurrentOne) {
    store(QStringLiteral("A-1"), QStringLiteral("첫차주"));
    store(QStringLiteral("B-2"), QStringLiteral("둘차주"));
    open();
    // With no number typed, the change shows exactly one message, the number check, before
    // anything else.
    click(w->BtnESave2);
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 1);   // the number first

    // A typed number alone is not enough for a change; a vehicle has to be loaded from the list
    // first.
    type(w->EdCarNo, QStringLiteral("A-1"));
    click(w->BtnESave2);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오")});
    MessageBox::Script::clear();

    // chooseRow loads the vehicle into the fields, while the selectRow that follows only moves the
    // current row. The change therefore writes A-1, the loaded vehicle, leaves B-2 alone, and
    // moves the grid back to A-1.
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    EXPECT_EQ(w->edBoss->text(), QStringLiteral("첫차주"));
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    type(w->edBoss, QStringLiteral("바뀐차주"));
    click(w->BtnESave2);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(vehicle(QStringLiteral("A-1"))->boss, QStringLiteral("바뀐차주"));
    EXPECT_EQ(vehicle(QStringLiteral("B-2"))->boss, QStringLiteral("둘차주"));
    EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("A-1"));
}

TEST_F(FmCarAddTest, RenumberingAsksAndLeavesOtherRecordsUnderTheOldNumber) {
    store(QStringLiteral("A-1"), QStringLiteral("첫차주"));
    store(QStringLiteral("B-2"));
    // An inspection period stored under A-1, so the renumber can show that dependent rows keep the
    // old number.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY) values (7, 'A-1', '2024-01-01', '2024-12-31')"));
    open(true);
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    EXPECT_EQ(w->Periods->GridCheck->rowCount(), 1);

    type(w->EdCarNo, QStringLiteral("A-9"));
    // Answering no to the renumber question leaves A-1 in place.
    MessageBox::Script::queueNo();
    click(w->BtnESave2);
    EXPECT_EQ(MessageBox::Script::shown().first().text, kRenumber);
    EXPECT_EQ(MessageBox::Script::shown().first().caption, QStringLiteral("질문"));
    EXPECT_TRUE(vehicle(QStringLiteral("A-1")));

    // Answering yes moves the row to A-9 and keeps its owner. The CarCheck row still says A-1, so
    // the panel under A-9 is empty.
    MessageBox::Script::queueYes();
    click(w->BtnESave2);
    EXPECT_FALSE(vehicle(QStringLiteral("A-1")));
    EXPECT_EQ(vehicle(QStringLiteral("A-9"))->boss, QStringLiteral("첫차주"));
    EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("A-9"));
    // The periods keep the old number, so they no longer show under the vehicle.
    EXPECT_EQ(w->Periods->GridCheck->rowCount(), 0);
    EXPECT_EQ(app.count(QStringLiteral("CarCheck"), QStringLiteral("CARNO='A-1'")), 1);

    // Renumbering onto another vehicle's number is refused whole.
    MessageBox::Script::clear();
    // The renumber question is answered yes, yet the write fails on the existing B-2. The save
    // error is the last message, and A-9 and the count of two survive.
    type(w->EdCarNo, QStringLiteral("B-2"));
    MessageBox::Script::queueYes();
    click(w->BtnESave2);
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), kSaveError);
    EXPECT_TRUE(vehicle(QStringLiteral("A-9")));
    EXPECT_EQ(vehicles(), 2);
}

TEST_F(FmCarAddTest, DeleteQuestionSaysWhatStays) {
    const struct {
        bool management;
        QString question;
    } cases[] = {
        {false, QStringLiteral("지금 차량을 삭제하시겠습니까?")},
        {true, QStringLiteral("지금 차량을 삭제하시겠습니까?\r\r이 차량의 이미 저장된 정비,주유,기타경비,보험 등의 자료는 "
                              "삭제되지 않고 그대로 남습니다.")},
    };
    // Each case seeds three vehicles and a period and then empties both tables and the messages at
    // its end, so the second case starts from the same state as the first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.management);
        store(QStringLiteral("A-1"));
        store(QStringLiteral("B-2"), QStringLiteral("둘차주"));
        store(QStringLiteral("C-3"));
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY) values (7, 'A-1', '2024-01-01', '2024-12-31')"));
        open(c.management);
        // The inspection panel shows only in vehicle-management mode, and only that mode's
        // question mentions the kept records.
        EXPECT_EQ(w->Periods->isVisible(), c.management);

        selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
        MessageBox::Script::queueNo();
        click(w->BtnDel2);
        // The only message is the question; answering no deletes nothing.
        ASSERT_EQ(MessageBox::Script::shown().size(), 1);
        EXPECT_EQ(MessageBox::Script::shown().first().text, c.question);
        EXPECT_EQ(vehicles(), 3);

        MessageBox::Script::queueYes();
        click(w->BtnDel2);
        EXPECT_FALSE(vehicle(QStringLiteral("A-1")));
        // After yes, the second message is the repeated question, so a successful delete adds no
        // confirmation or other message.
        EXPECT_EQ(MessageBox::Script::shown().size(), 2) << MessageBox::Script::shownTexts().join(u'|').toStdString();
        EXPECT_EQ(app.count(QStringLiteral("CarCheck")), 1);   // as the question says
        // The vehicle now in its place is loaded.
        EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("B-2"));
        EXPECT_EQ(w->EdCarNo->text(), QStringLiteral("B-2"));
        EXPECT_EQ(w->edBoss->text(), QStringLiteral("둘차주"));

        delete w;
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from Car"));
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CarCheck"));
        MessageBox::Script::clear();
    }
}

// The cases run in order on one window, so each starts from where the previous one left the list.
// Matching is by part of the text: "서울" stops on the first of two matches, "0003" on a trailing
// part. A name with no match stays on the vehicle the case before left, and shows no message.
TEST_F(FmCarAddTest, FindsByNumberOrOwnerInTheLoadedList) {
    store(QStringLiteral("경기01가0001"), QStringLiteral("김철수"));
    store(QStringLiteral("서울02나0002"), QStringLiteral("이영희"));
    store(QStringLiteral("서울03다0003"), QStringLiteral("박영희"));
    open();
    const struct {
        int by;
        const char *typed;
        const char *expected;   // the current vehicle afterwards
    } cases[] = {
        {TFmCarAdd::FindByCarNo, "서울", "서울02나0002"},
        {TFmCarAdd::FindByCarNo, "0003", "서울03다0003"},
        {TFmCarAdd::FindByBoss, "영희", "서울02나0002"},
        {TFmCarAdd::FindByBoss, "김철수", "경기01가0001"},
        {TFmCarAdd::FindByBoss, "없는사람", "경기01가0001"},   // no match: stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        click(w->rgFindItems->button(c.by));
        type(w->CarNoBox, QString::fromUtf8(c.typed));
        // Return in the find box runs the find.
        QTest::keyClick(w->CarNoBox, Qt::Key_Return);
        EXPECT_EQ(w->GridCar->currentKey(), QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    // "재검색" starts over, the find box included.
    click(w->BtnSearch);
    EXPECT_TRUE(w->CarNoBox->text().isEmpty());
}

TEST_F(FmCarAddTest, ChangingAVehicleDeletedMeanwhileWritesNothingAndShowsTheListAsItIs) {
    store(QStringLiteral("A-1"), QStringLiteral("첫차주"));
    store(QStringLiteral("B-2"), QStringLiteral("둘차주"));
    open();
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    {
        // Another PC deletes it.
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("delete from Car where CarNo='A-1'"));
        q.exec();
    }
    type(w->edBoss, QStringLiteral("바뀐차주"));
    click(w->BtnESave2);
    // The change shows one message and does not recreate the row, and the list is read again,
    // dropping A-1.
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.")});
    EXPECT_FALSE(vehicle(QStringLiteral("A-1")));
    EXPECT_EQ(w->GridCar->rowCount(), 1) << "the list was read again";
}

TEST_F(FmCarAddTest, AnEmptyInUseFlagLoadsAsInUse) {
    store(QStringLiteral("A-1"));
    // B-2 has the flag set explicitly, while A-1, stored through store(), has it empty; the empty
    // flag loads as in use, and the strip shows the matching text.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO, CARSAYONG) values ('B-2', '미사용')"));
    open();
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    EXPECT_EQ(w->inUseItem(), TFmCarAdd::InUseNo);
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    EXPECT_EQ(w->inUseItem(), TFmCarAdd::InUseYes);
    EXPECT_EQ(w->GridJeWon->item(0, 6)->text(), QStringLiteral("사용"));
}

TEST_F(FmCarAddTest, GradeBOnlyLooksGradeCChangesAnyVehicle) {
    store(QStringLiteral("A-1"));
    app.loginAs(QStringLiteral("BEE"), GradeB());
    open(true);
    // Grade B: the add, change, delete and clear buttons are disabled, while searching, printing,
    // previewing, exporting and the inspection button stay enabled.
    for (QPushButton *b : {w->BtnASave2, w->BtnESave2, w->BtnDel2, w->BtnClear2}) EXPECT_FALSE(b->isEnabled());
    for (QPushButton *b : {w->BtnSearch, w->BtnPrint, w->btnPreview, w->BtnExcel, w->Periods->btnGumsaSt}) EXPECT_TRUE(b->isEnabled());
    delete w;

    // The register is not filtered by owner: a C user changes a vehicle someone else added.
    app.loginAs(QStringLiteral("SEA"), GradeC());
    open();
    EXPECT_EQ(w->GridCar->rowCount(), 1);
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    type(w->edBoss, QStringLiteral("씨급"));
    click(w->BtnESave2);
    EXPECT_EQ(vehicle(QStringLiteral("A-1"))->boss, QStringLiteral("씨급"));
    EXPECT_TRUE(vehicle(QStringLiteral("A-1"))->userNo.isEmpty());   // the creator stays as stored
}

TEST_F(FmCarAddTest, SearchErrorsAreShownOnceAndALostConnectionIsReopened) {
    store(QStringLiteral("A-1"));
    open();
    // Another PC added a vehicle: the search shows it and empties the fields.
    store(QStringLiteral("B-2"));
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    // F2 searches: the list grows to two rows, and the fields and the loaded vehicle are cleared.
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(w->GridCar->rowCount(), 2);
    EXPECT_TRUE(w->EdCarNo->text().isEmpty());
    EXPECT_TRUE(w->loadedCarNo().isEmpty());

    // A dropped connection is opened again and the search goes through; the other
    // windows read their lists again.
    QWidget other;
    int otherReads = 0;
    // A watcher owned by `other` counts each time that widget is told to reread the CONSULTANT
    // table.
    new qz::ui::TableWatch(&other, {u"CONSULTANT"}, [&] { ++otherReads; });
    other.show();
    // Pending refreshes are drained first, so the count starts from the reconnect alone.
    qz::test::settle();   // the refresh the vehicle stored above asked for is done
    // With the connection dropped, the search reopens it silently, shows no message and lists both
    // rows.
    DM->AdoConnR.disconnect();
    click(w->BtnSearch);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(DM->AdoConnR.isConnected());
    EXPECT_EQ(w->GridCar->rowCount(), 2);
    // Another PC's vehicle, added after that search: only another read would show it.
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    // C-3 is added after the reconnect. The other widget was told to reread exactly once, and the
    // register still lists two rows, so its only read was its own search.
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO) values ('C-3')"));
    qz::test::settle();
    EXPECT_EQ(otherReads, 1);
    EXPECT_EQ(w->GridCar->rowCount(), 2) << "the window that reopened read its list once, by its own search";

    // A connection that cannot come back: one message.
    MessageBox::Script::clear();
    // Pointing the data path at a missing folder keeps the reconnect from succeeding, so the
    // search shows the single network message.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    click(w->BtnSearch);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"재검색\"을 눌러 다시 자료를 불러오세요.")});
}

// The register shows its own save itself: it reads its list once, after the commit, and
// stays on the saved vehicle with its fields as they were saved. Another window that lists
// the vehicles reads them again by itself. A vehicle another PC adds the moment after the
// save tells the reads apart: only a read after the save shows it.
TEST_F(FmCarAddTest, ItsOwnSaveIsShownByItselfWhileAnotherWindowReadsItsListAgain) {
    store(QStringLiteral("A-1"));
    open();
    // The unique_ptr deletes the alarm window when the test ends, since it is not the fixture's w.
    auto *alarms = new TFmCarAlarm;   // lists the vehicles too, and watches them
    const std::unique_ptr<QWidget> closeAlarms(alarms);
    show(alarms);
    qz::test::settle();
    // Joins the trimmed numbers of every grid row with commas, so one comparison checks both the
    // order and the contents.
    const auto listed = [](const qz::ui::DataGrid *grid) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->model()->field(r, QStringLiteral("CARNO")).asText().trimmed();
        return out.join(u',').toStdString();
    };
    ASSERT_EQ(listed(alarms->GridCar), "A-1");

    type(w->EdCarNo, QStringLiteral("B-2"));
    type(w->edBoss, QStringLiteral("홍길동"));
    click(w->BtnASave2);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    // C-3 is added by a second connection after the save and before the watchers run; settle then
    // lets the alarm window reread, so its list shows C-3 while the register's does not.
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO) values ('C-3')"));
    qz::test::settle();

    EXPECT_EQ(listed(alarms->GridCar), "A-1,B-2,C-3") << "the other window read the vehicles again";
    EXPECT_EQ(listed(w->GridCar), "A-1,B-2") << "the register read its list once, by its own save";
    EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("B-2"));
    EXPECT_EQ(w->EdCarNo->text(), QStringLiteral("B-2"));
    EXPECT_EQ(w->edBoss->text(), QStringLiteral("홍길동"));
    EXPECT_EQ(w->loadedCarNo(), QStringLiteral("B-2"));
}

// Another window reopened the lost connection: the list is read again on the vehicle
// it stood on, and what is typed into the fields stays.
TEST_F(FmCarAddTest, AnotherWindowsReconnectReadsTheListAgainAndKeepsWhatIsTyped) {
    store(QStringLiteral("A-1"));
    store(QStringLiteral("B-2"));
    open();
    chooseRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    ASSERT_EQ(w->loadedCarNo(), QStringLiteral("B-2"));
    type(w->edBoss, QStringLiteral("입력 중"));
    // A vehicle another PC added while the link was down.
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO) values ('C-3')"));

    QWidget other;
    DM->AdoConnR.disconnect();
    // Another widget reconnects with an empty search. The register then rereads its list to three
    // rows, stays on B-2, keeps the typed owner and the loaded vehicle, and shows no message.
    ASSERT_TRUE(qz::ui::searchWithReconnect(&other, DM->AdoConnR, [] {}, QString()).reconnected);
    qz::test::settle();
    EXPECT_EQ(w->GridCar->rowCount(), 3);
    EXPECT_EQ(w->GridCar->currentField(QStringLiteral("CARNO")).asText(), QStringLiteral("B-2"));
    EXPECT_EQ(w->edBoss->text(), QStringLiteral("입력 중"));
    EXPECT_EQ(w->loadedCarNo(), QStringLiteral("B-2"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
}

TEST_F(FmCarAddTest, ASearchErrorThatIsNoLostConnectionIsShownOnceWithoutReconnecting) {
    store(QStringLiteral("A-1"));
    // A computed column that divides by zero makes reading the Car table fail with
    // isc_arith_except, which is not a lost connection.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CAR add BROKEN computed by (1/0)"));
    // The connection's generation is recorded so the test can show that neither failure reopened
    // the connection.
    const unsigned generation = DM->AdoConnR.generation();
    // Built directly instead of through open(), so the error from the opening search stays in the
    // script.
    w = new TFmCarAdd;   // the opening search fails
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown().first().kind, MessageBox::Kind::Error);
    EXPECT_EQ(MessageBox::Script::shown().first().text,
              QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다. (오류 번호 %1)").arg(isc_arith_except));
    EXPECT_EQ(DM->AdoConnR.generation(), generation);
    EXPECT_TRUE(DM->AdoConnR.isConnected());

    MessageBox::Script::clear();
    // A later search fails again with exactly one message and still no reconnect.
    click(w->BtnSearch);
    EXPECT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(DM->AdoConnR.generation(), generation);
}

TEST_F(FmCarAddTest, InspectionPeriodsFollowTheVehicleOnlyWithVehicleManagement) {
    store(QStringLiteral("A-1"));
    store(QStringLiteral("B-2"));
    // Two periods for B-2 and none for A-1, so moving between the rows shows the panel following
    // the current vehicle.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) values "
                                         "(7, 'B-2', '2023-01-01', '2023-12-31', '안산')"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) values "
                                         "(7, 'B-2', '2024-01-01', '2024-12-31', '수원')"));
    open(true);
    EXPECT_TRUE(w->Periods->isVisible());
    // selectRow alone is enough for the panel to follow; no loading by chooseRow is needed.
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    EXPECT_EQ(w->Periods->GridCheck->rowCount(), 0);
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    ASSERT_EQ(w->Periods->GridCheck->rowCount(), 2);
    EXPECT_EQ(w->Periods->GridCheck->model()->displayText(0, 2), QStringLiteral("수원"));   // the newest first
    delete w;

    open(false);
    EXPECT_FALSE(w->Periods->isVisible());
    EXPECT_EQ(w->PCJeWon->height(), 106);
}

TEST_F(FmCarAddTest, HiddenPhotoButtonsAndThePhotoFolder) {
    open();
    // The photo controls and the second strip tab are hidden, but click() still runs the handler,
    // which needs a loaded vehicle.
    EXPECT_FALSE(w->BtnPicture->isVisible());
    EXPECT_FALSE(w->SbYeonBi->isVisible());
    EXPECT_FALSE(w->PCJeWon->isTabVisible(1));
    w->BtnPicture->click();
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("차량을 먼저 등록하세요.")});
    delete w;

    // Front view 001 in the vehicle's own folder, the back view in a folder named apart.
    store(QStringLiteral("A-1"));
    // A-1 names a front view with a file and a back view whose file is never written; B-2 names
    // its own folder, OLD, instead of its number.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update Car set FRONTIMG='001', BACKIMG='002' where CARNO='A-1'"));
    store(QStringLiteral("B-2"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update Car set SAJINDIR='OLD', RIGHTSIDEIMG='003' where CARNO='B-2'"));
    QDir(app.dir()).mkpath(QStringLiteral("DATA/PIC/A-1"));
    QDir(app.dir()).mkpath(QStringLiteral("DATA/PIC/OLD"));
    // A small JPEG is enough for the view to hold a non-null pixmap.
    QImage photo(32, 24, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(app.file(QStringLiteral("DATA/PIC/A-1/001.JPG")), "JPG"));
    ASSERT_TRUE(photo.save(app.file(QStringLiteral("DATA/PIC/OLD/003.JPG")), "JPG"));
    open();
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("A-1"));
    EXPECT_EQ(QFileInfo(w->PhotoFolder()).fileName(), QStringLiteral("A-1"));
    EXPECT_FALSE(w->ImgFront->pixmap().isNull());
    EXPECT_TRUE(w->ImgBack->pixmap().isNull());   // no such file
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    EXPECT_EQ(QFileInfo(w->PhotoFolder()).fileName(), QStringLiteral("OLD"));
    EXPECT_TRUE(w->ImgFront->pixmap().isNull());
    EXPECT_FALSE(w->ImgRight->pixmap().isNull());

    // The photo manager lives above the registers: the window opener opens it with the
    // vehicle and its caption, and the list comes back on the vehicle.
    qz::app::WindowArgs asked;
    qz::app::RegisterWindow(QStringLiteral("TFmThumbs"), [&](const qz::app::WindowArgs &args) { asked = args; });
    w->BtnPicture->click();
    qz::app::UnregisterWindows();
    // The caption joins the photo window's title with the current vehicle's number.
    EXPECT_EQ(asked.value(QStringLiteral("caption")).toString(), QStringLiteral("사진관리 - B-2"));
    EXPECT_EQ(asked.value(QStringLiteral("carNo")).toString(), QStringLiteral("B-2"));
    EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("B-2"));
}

// The report keeps the list as the user left it.
class FmCarAddReportTest : public FmCarAddTest {
protected:
    void SetUp() override {
        FmCarAddTest::SetUp();
        // Every report page shows this company row's SANGHO in its user label.
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarUser (SANGHO, SAUPNO) values ('한빛중기', '1')"));
    }
    qz::report::PreviewScript previews;
};

TEST_F(FmCarAddReportTest, TwentyRuledRowsAPageWithRunningNumbers) {
    const struct {
        int vehicles, pages, fillOnLast;
    } cases[] = {{3, 1, 17}, {20, 1, 0}, {21, 2, 19}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vehicles);
        app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from Car"));
        // Numbers are zero-padded to three digits (V001, V002, …), so list order matches the
        // running number checked on each page.
        for (int i = 1; i <= c.vehicles; ++i) store(QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("차주%1").arg(i));
        open();
        selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("V002"));
        qz::report::PreviewScript::clear();
        click(w->btnPreview);
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
        ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
        const qz::report::Document &doc = qz::report::PreviewScript::previewed().first();
        ASSERT_EQ(doc.pageCount(), c.pages);
        // The running number carries on across pages; after the last page it has to equal the
        // vehicle count.
        int number = 0;
        for (const qz::report::Page &page : doc.pages) {
            SCOPED_TRACE(page.number);
            EXPECT_EQ(page.orientation, QPageLayout::Landscape);
            EXPECT_EQ(page.detailCount(), 20);
            EXPECT_EQ(page.find(u"QrLbTitle")->text, QStringLiteral("차량 등록 현황"));
            EXPECT_EQ(page.find(u"QrLbUser")->text, QStringLiteral("한빛중기"));
            EXPECT_EQ(page.find(u"QrPageNo")->text, QString::number(page.number));
            // Every filled row: its running number, the vehicle and its owner.
            const auto numbers = page.findAll(u"lblCnt");
            const auto carNos = page.findAll(u"CARNO");
            const auto bosses = page.findAll(u"BOSS");
            ASSERT_EQ(numbers.size(), carNos.size());
            ASSERT_EQ(bosses.size(), carNos.size());
            for (size_t i = 0; i < numbers.size(); ++i) {
                ++number;
                EXPECT_EQ(numbers[i]->text, QString::number(number));
                EXPECT_EQ(carNos[i]->text, QStringLiteral("V%1").arg(number, 3, 10, QLatin1Char('0')));
                EXPECT_EQ(bosses[i]->text, QStringLiteral("차주%1").arg(number));
                // A row's running number and its vehicle share the same top, to within 0.01.
                EXPECT_NEAR(numbers[i]->rect.top(), carNos[i]->rect.top(), 0.01);
            }
        }
        EXPECT_EQ(number, c.vehicles);
        EXPECT_EQ(doc.pages.back().detailCount(true), c.fillOnLast);
        // The selection is where it was.
        EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("V002"));
        // Previewing leaves the query's record on the row under the grid's current row, not just
        // the grid's selection.
        EXPECT_EQ(w->QyCar.recNo(), w->GridCar->model()->queryRow(w->GridCar->currentRow()));
        delete w;
    }
}

TEST_F(FmCarAddReportTest, OnePageAsLaidOut) {
    store(QStringLiteral("서울12가3456"), QStringLiteral("홍길동"), QStringLiteral("길동건기"));
    open();
    click(w->btnPreview);
    ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
    QFile expected(QStringLiteral(QZ_REGISTERS_TEST_DIR "/expected/CarListOneVehicle.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
    // The whole one-vehicle page is compared as text against the expected file.
    EXPECT_EQ(qz::report::PreviewScript::previewed().first().describeTexts(), QString::fromUtf8(expected.readAll()));
}

TEST_F(FmCarAddReportTest, NothingToPrintOrNoConnection) {
    open();
    // With no vehicles, preview and print each show the no-data message once.
    click(w->btnPreview);
    click(w->BtnPrint);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{QStringLiteral("등록된 자료가 없습니다."), QStringLiteral("등록된 자료가 없습니다.")}));
    MessageBox::Script::clear();
    // Print, preview and export check the connection and do not reconnect.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    // Preview and export each show the lost-connection message, neither reconnects, and nothing is
    // previewed.
    click(w->btnPreview);
    click(w->BtnExcel);
    const QString lost = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단 우편의 \"재검색\"을 눌러 재접속 하신후 다시 시도하세요.");
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{lost, lost}));
    EXPECT_TRUE(qz::report::PreviewScript::previewed().isEmpty());
}

TEST_F(FmCarAddReportTest, ExportHasEveryColumnOfTheThreeGrids) {
    store(QStringLiteral("A-1"), QStringLiteral("첫차주"));
    // BIZNO has a leading zero and LOAD is text, so the export must keep both as text; MANAGEBI is
    // the only number.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("update Car set BIZNO='0012345678', MANAGEBI=150000, LOAD='1.5', USEJUSO1='수원시' "
                                         "where CARNO='A-1'"));
    store(QStringLiteral("B-2"), QStringLiteral("둘차주"));
    // The sheet opener is scripted to record the written file instead of opening it.
    qz::sheet::Opener::Script opener(true);
    open();
    selectRow(w->GridCar, QStringLiteral("CARNO"), QStringLiteral("B-2"));
    click(w->BtnExcel);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(w->GridCar->currentKey(), QStringLiteral("B-2"));
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();

    EXPECT_EQ(s.name, QStringLiteral("차량 등록 현황"));
    // The title sits in row 1, column 6, and column 4 of that row stays empty.
    EXPECT_EQ(s.at(1, 6).text, QStringLiteral("차량 등록 현황"));
    EXPECT_FALSE(s.has(1, 4));
    const QStringList titles{
        QStringLiteral("차량번호"), QStringLiteral("근무지"), QStringLiteral("상호"), QStringLiteral("대표자"),
        QStringLiteral("사업자번호"), QStringLiteral("업태"), QStringLiteral("종목"), QStringLiteral("전화번호"),
        QStringLiteral("주민번호"), QStringLiteral("차명"), QStringLiteral("적재"), QStringLiteral("톤수"),
        QStringLiteral("연식"), QStringLiteral("사업장주소"), QStringLiteral("우편주소"), QStringLiteral("기타"),
        QStringLiteral("차대번호"), QStringLiteral("관리비"), QStringLiteral("신고여부"), QStringLiteral("기사"),
        QStringLiteral("홈택스"), QStringLiteral("납부서발송"), QStringLiteral("사용여부")};
    ASSERT_EQ(titles.size(), 23);
    // Row 3 holds the 23 column titles. Column 18, the fee, is formatted as "#,##0"; every other
    // column is text ("@").
    for (int c = 1; c <= 23; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(s.at(3, c).text, titles[c - 1]);
        EXPECT_EQ(s.columnFormats.at(c), c == 18 ? QStringLiteral("#,##0") : QStringLiteral("@"));
    }
    // Rows 4 and 5 hold A-1 and B-2. B-2's unset fee is still exported as the number 0.
    EXPECT_EQ(s.lastRow(), 5);
    EXPECT_EQ(s.at(4, 1).text, QStringLiteral("A-1"));
    EXPECT_EQ(s.at(4, 5).text, QStringLiteral("0012345678"));   // text, leading zeros kept
    EXPECT_TRUE(s.at(4, 5).isSharedString());
    EXPECT_EQ(s.at(4, 11).text, QStringLiteral("1.5"));         // load is text
    EXPECT_TRUE(s.at(4, 11).isSharedString());
    EXPECT_EQ(s.at(4, 14).text, QStringLiteral("수원시"));
    const qz::test::SheetCell &fee = s.at(4, 18);
    EXPECT_TRUE(fee.isNumber());
    EXPECT_DOUBLE_EQ(fee.number(), 150000);
    EXPECT_EQ(fee.numberFormat, QStringLiteral("#,##0"));
    EXPECT_TRUE(s.at(5, 18).isNumber());
    EXPECT_DOUBLE_EQ(s.at(5, 18).number(), 0);
    EXPECT_EQ(s.at(5, 1).text, QStringLiteral("B-2"));
}

} // namespace
