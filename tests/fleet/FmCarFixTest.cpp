/*
 * Exercises the repair entry window through Qt test events: adding, changing, refusing and
 * deleting repairs of one day, the parts issued against them, the repair-text memo and its pick
 * lists, and the grades that limit what a user sees and writes. open() opens the window on kDay
 * and keeps a raw pointer. makeRepair writes rows directly through AddRepair, as another PC would.
 * typeRepair fills every field with values that pass the save checks. A second fixture keeps the
 * main window open, checks that each cost window's report button opens the selector on its own
 * kind, and exercises the statistics expense report and the expense-item list.
 */
#include "FleetFixture.h"

#include "fleet/FmCarFix.h"
#include "registers/VehicleLookup.h"
#include "platform/db/RowVersion.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "app/LoginState.h"
#include "platform/ui/Guarded.h"
#include "support/Fits.h"
#include "support/TempDb.h"

#include <QFrame>
#include <QSignalSpy>
#include <QToolButton>

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

namespace {

const QString kCarFixCar = QStringLiteral("경기12가3456");
// The refusal shown when the row in the fields is not the grid's current row.
const QString kNotChosen = QStringLiteral("수정할 자료를 목록에서 더블클릭하여 선택한후에 수정을 해주세요.");

class FmCarFixTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kCarFixCar, QStringLiteral("크레인"));
    }
    TFmCarFix *open(const QString &day = kDay) { return w = openWindow<TFmCarFix>(day); }

    // A repair as another PC would have written it.
    qint64 makeRepair(const QString &day, const QString &carNo, const QString &user = QStringLiteral("KIM")) {
        RepairRecord r;
        r.workDay = day;
        r.carNo = carNo;
        r.carName = QStringLiteral("크레인");
        r.mile = 1000;
        r.fixMoney = 5000;
        r.userNo = user;
        return AddRepair(conn(), r);
    }
    // Every field gets a value the save checks accept, so a test can break exactly one before
    // clicking.
    void typeRepair() {
        type(w->EdCarNo, kCarFixCar);
        type(w->EdCarName, QStringLiteral("아무이름"));   // the register's name is stored
        enter(w->CeMile, QStringLiteral("120500"));
        qz::test::typeDate(w->DeChulGoDay, QStringLiteral("2026-03-12"));
        type(w->EdSuRi, QStringLiteral("한빛정비"));
        type(w->CeSuRiBi, QStringLiteral("350000"));
        type(w->MmSuRi, QStringLiteral("엔진오일 교환"));
        type(w->EdBiGo, QStringLiteral("다음 점검 5월"));
    }

    TFmCarFix *w = nullptr;
};

TEST_F(FmCarFixTest, AddingARepairStoresItUnderTheDayWithTheRegistersName) {
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("정비 현황"));
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    EXPECT_TRUE(w->EdCarNo->text().isEmpty()) << "the hint is no text";
    EXPECT_EQ(w->EdCarNo->placeholderText(), VehicleLookup::HintText());
    typeRepair();
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(app.count(QStringLiteral("CarFix")), 1);
    // IBGODAY takes the work day and ID is empty until parts are issued. CARNAME holds the
    // register's 크레인, not the typed name.
    EXPECT_EQ(column(QStringLiteral("select WORKDAY, CARNO, CARNAME, IBGODAY, CHULGODAY, MILE, FIXCOMPANY, FIXMONEY, FIX, "
                                    "BIGO, USERNO, ID from CarFix")),
              QStringList{QStringLiteral("%1|%2|크레인|%1|2026-03-12|120500|한빛정비|350000|엔진오일 교환|다음 점검 5월|KIM|")
                              .arg(kDay, kCarFixCar)});
    const QString key = scalarOf("select FIXID from CarFix");
    // After the add, the new key is both in edSeqNo and current in the grid.
    EXPECT_EQ(w->edSeqNo->text(), key);
    EXPECT_EQ(w->GridCarFix->currentKey(), key);
    EXPECT_EQ(w->EdCarName->text(), QStringLiteral("크레인"));

    // Changed at once: the fields describe the saved row. An empty out-date is "-  -".
    w->DeChulGoDay->clearDate();
    enter(w->CeSuRiBi, QStringLiteral("400000"));
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select CHULGODAY, FIXMONEY from CarFix")), QStringList{QStringLiteral("-  -|400000")});
    EXPECT_EQ(w->GridCarFix->model()->displayText(0, 3), QStringLiteral("-  -"));
}

// The list's dates show whole, the out-date too, in whatever font the list draws.
TEST_F(FmCarFixTest, TheListShowsItsDatesWhole) {
    // The out-date is set so both date columns hold a full date to measure.
    RepairRecord r{kDay, kCarFixCar, QStringLiteral("크레인"), QStringLiteral("2026-12-31"), 1000, QString(), 5000, QString(), QString(),
                   QStringLiteral("KIM")};
    AddRepair(conn(), r);
    open();
    ASSERT_EQ(w->GridCarFix->rowCount(), 1);
    const struct {
        const char *field;
        QString date;
    } dates[] = {{"IBGODAY", kDay}, {"CHULGODAY", QStringLiteral("2026-12-31")}};
    for (const auto &d : dates) {
        // The column is found by field name so the check does not rest on the column order. A
        // missing column returns -1, which the assert below stops.
        const int column = w->GridCarFix->model()->columnOf(QString::fromLatin1(d.field));
        ASSERT_GE(column, 0) << d.field;
        EXPECT_EQ(w->GridCarFix->model()->displayText(0, column), d.date) << d.field;
        EXPECT_TRUE(qz::test::cellShowsWhole(w->GridCarFix->view(), column, d.date))
            << d.field << ' ' << w->GridCarFix->view()->columnWidth(column);
    }
}

TEST_F(FmCarFixTest, RefusedSavesWriteNothing) {
    open();
    struct Case {
        const char *what;
        std::function<void()> prepare;
        QString message;
        QWidget *focus;
    };
    const Case cases[] = {
        {"no vehicle", [&] { w->EdCarNo->clear(); }, QStringLiteral("차량번호를 반드시 입력하세요."), w->EdCarNo},
        {"a vehicle not in the register", [&] { type(w->EdCarNo, QStringLiteral("서울99바9999")); },
         TCostDayWindow::NotRegisteredMessage(), w->EdCarNo},
        {"a day that is not a date", [&] { qz::test::typeDate(w->DeWorkDay, QStringLiteral("2026-02-30")); },
         QStringLiteral("날짜를 바르게 입력하세요"), w->DeWorkDay},
        {"a mileage from 10,000,000 on", [&] { type(w->CeMile, QStringLiteral("10000000")); },
         QStringLiteral("마일리지는 0부터 9,999,999까지 입력할 수 있습니다."), w->CeMile},
        {"an out-date that is not a date", [&] { qz::test::typeDate(w->DeChulGoDay, QStringLiteral("2026-13-01")); },
         QStringLiteral("출고일을 바르게 입력하세요"), w->DeChulGoDay},
    };
    // Each case starts from a valid repair, breaks one field and expects one message with focus on
    // that field and no row written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        typeRepair();
        c.prepare();
        MessageBox::Script::clear();
        click(w->btnASave);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(app.count(QStringLiteral("CarFix")), 0);
        // Puts back the work day and clears the out-date, the two fields the date cases may leave
        // broken.
        qz::test::typeDate(w->DeWorkDay, kDay);
        w->DeChulGoDay->clearDate();
    }

    // Text the database's code page cannot hold is named and nothing is written.
    typeRepair();
    // setText puts in an emoji without typing it. The refusal's message names that character.
    w->EdBiGo->setText(QStringLiteral("점검 🚚"));
    MessageBox::Script::clear();
    click(w->btnASave);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains(QStringLiteral("🚚"))) << shown().first().toStdString();
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 0);
}

TEST_F(FmCarFixTest, ChangingNeedsTheChosenRowAndADeletedRowIsSaidSo) {
    const qint64 first = makeRepair(kDay, kCarFixCar);
    const qint64 second = makeRepair(kDay, kCarFixCar);
    open();
    ASSERT_EQ(w->edSeqNo->text(), QString::number(first)) << "the first row is loaded";
    // The cursor moved with the arrows: not the row in the fields.
    w->GridCarFix->view()->setFocus();
    QTest::keyClick(w->GridCarFix->view(), Qt::Key_Down);
    ASSERT_EQ(w->GridCarFix->currentKey(), QString::number(second));
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{kNotChosen});

    loadRow(w->GridCarFix, second);
    EXPECT_EQ(w->edSeqNo->text(), QString::number(second));
    // The row is deleted behind the window, so the change finds it gone. The window reads the day
    // again, leaving one row.
    exec(QStringLiteral("delete from CarFix where FIXID=%1").arg(second));   // on another PC
    MessageBox::Script::clear();
    type(w->EdBiGo, QStringLiteral("수정"));
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{TCostDayWindow::RowGoneMessage()});
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 1);
    EXPECT_EQ(w->GridCarFix->rowCount(), 1) << "the day is read again";

    // A day without repairs: nothing to change.
    qz::test::typeDate(w->DeWorkDay, kOtherDay);
    click(w->BtnSearch);
    MessageBox::Script::clear();
    click(w->BtnESave);
    // A day with no repairs refuses every change with this message.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.")});
}

TEST_F(FmCarFixTest, SavingUnderAnotherDayMovesTheListThere) {
    const qint64 id = makeRepair(kDay, kCarFixCar);
    makeRepair(kOtherDay, kCarFixCar);
    open();
    loadRow(w->GridCarFix, id);
    EXPECT_EQ(w->DeWorkDay->dateText(), kDay) << "loading takes the row's day";
    qz::test::typeDate(w->DeWorkDay, kOtherDay);
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("차량입고일 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.")});
    // WORKDAY and IBGODAY both move to the new day, so their concatenation is kOtherDay twice.
    EXPECT_EQ(app.scalar(QStringLiteral("select WORKDAY || IBGODAY from CarFix where FIXID=%1").arg(id)),
              kOtherDay + kOtherDay);
    EXPECT_EQ(w->LoadedDay(), kOtherDay);
    EXPECT_EQ(w->GridCarFix->rowCount(), 2);
    // The list follows to the new day, with both of its repairs listed and the moved repair
    // current.
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(id));
}

TEST_F(FmCarFixTest, ASearchOfAnotherDayGoesStraightToItsFirstRow) {
    // The row current in the old list is let go before the new one is read: the search
    // neither looks for it nor makes another row of the new day current on the way.
    for (int i = 0; i < 3; ++i) makeRepair(kDay, kCarFixCar);
    const qint64 first = makeRepair(kOtherDay, kCarFixCar);
    makeRepair(kOtherDay, kCarFixCar);
    open();
    w->GridCarFix->setCurrentRow(2);
    QList<int> passed;
    // Negative rows are dropped from the record. The window is the connection's context, so the
    // lambda is disconnected when the window goes.
    QObject::connect(w->GridCarFix, &qz::ui::DataGrid::currentRowChanged, w, [&](int row) {
        if (row >= 0) passed.append(row);
    });
    qz::test::typeDate(w->DeWorkDay, kOtherDay);
    click(w->BtnSearch);
    EXPECT_EQ(passed, QList<int>{0});
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(first));
    EXPECT_EQ(w->edSeqNo->text(), QString::number(first)) << "the first row is loaded into the fields";
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(FmCarFixTest, DeleteAsksAndARepairWithIssuedPartsStays) {
    const qint64 plain = makeRepair(kDay, kCarFixCar);
    const qint64 withParts = makeRepair(kDay, kCarFixCar);
    // The shared ID links the repair to one BupumUse line of 2 × 15,000 = 30,000, which blocks its
    // deletion.
    exec(QStringLiteral("update CarFix set ID='2026-03-10-00001' where FIXID=%1").arg(withParts));
    exec(QStringLiteral("insert into BupumUse (WORKDAY, ID, SNAME, SSIZE, SNUM, SDANGA, SKEUM) "
                        "values (:P1, '2026-03-10-00001', '오일필터', 'F-10', 2, 15000, 30000)"),
         {kDay});
    open();

    // The parts of the current repair show beneath the list.
    ASSERT_TRUE(w->GridCarFix->locateKey(QString::number(withParts)));
    // DBGridEh1 lists the current repair's parts: the name in column 0 and the amount in column 4.
    EXPECT_EQ(w->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(w->DBGridEh1->model()->displayText(0, 0), QStringLiteral("오일필터"));
    EXPECT_EQ(w->DBGridEh1->model()->displayText(0, 4), QStringLiteral("30,000"));

    script.queueYes();
    click(w->BtnDel);
    // The parts message lists each line as name, size, then x and count, here "오일필터 F-10 x 2".
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                    TFmCarFix::PartsIssuedMessage({QStringLiteral("오일필터 F-10 x 2")})}));
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 2);

    ASSERT_TRUE(w->GridCarFix->locateKey(QString::number(plain)));
    EXPECT_EQ(w->DBGridEh1->rowCount(), 0);
    MessageBox::Script::clear();
    script.queueNo();
    click(w->BtnDel);
    // Answering No keeps the row, and nothing is written.
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 2) << "No keeps it";
    QSignalSpy costs(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    script.queueYes();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 1);
    // Exactly one commit changing CARFIX is announced for the delete.
    EXPECT_EQ(qz::test::commitsChanging(costs, QStringLiteral("CARFIX")), 1);
    EXPECT_EQ(w->GridCarFix->rowCount(), 1);
    // The remaining repair becomes current and is loaded into the fields.
    EXPECT_EQ(w->edSeqNo->text(), QString::number(withParts)) << "the row now current is loaded";
}

TEST_F(FmCarFixTest, ADeleteOfARepairAnotherPCIsSavingSaysAnotherPCIsUsingIt) {
    const qint64 id = makeRepair(kDay, kCarFixCar);
    open();
    ASSERT_EQ(w->GridCarFix->rowCount(), 1);
    // Another PC in the middle of saving a change to the same repair.
    qz::db::Connection other;
    other.setParams(conn().params());
    other.connect();
    other.startTransaction();
    // The update on the second connection stays uncommitted, holding the row while the delete
    // below is tried.
    qz::db::Query change(other, qz::db::kStatementKey, QStringLiteral("update CarFix set FIXMONEY=7000 where FIXID=:K"));
    change.bindInt(QStringLiteral("K"), id);
    change.exec();

    script.queueYes();
    click(w->BtnDel);
    // The held row refuses the delete with the locked message and nothing is deleted.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), qz::ui::Guarded::DeleteLockedText()}));
    other.commit();
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 1);

    // Its save done, the repair is no longer the one listed: not deleted unseen.
    MessageBox::Script::clear();
    script.queueYes();
    click(w->BtnDel);
    // After the other commit the row's version no longer matches the loaded one, so the delete is
    // refused as changed.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                    qz::db::RowChangedText(qz::db::RowPurpose::Delete)}));
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 1);

    // Searched again, the delete goes through.
    click(w->BtnSearch);
    MessageBox::Script::clear();
    script.queueYes();
    click(w->BtnDel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?")});
    EXPECT_EQ(app.count(QStringLiteral("CarFix")), 0);
}

// The parts issue of this PC holds the repair it serves and gives it its parts link:
// the repair in the fields is still the one loaded, since none of its own columns
// changed. A change of them on another PC still counts, whatever this PC commits after;
// the row's last write being this PC's parts issue, the refusal names this program's
// other window (a row's version tells only its last writer).
TEST_F(FmCarFixTest, PartsIssuedToTheLoadedRepairOnThisPcAreNotAnotherPcsChange) {
    const qint64 id = makeRepair(kDay, kCarFixCar);
    open();
    ASSERT_EQ(w->edSeqNo->text(), QString::number(id));
    // Issues parts as this PC does: the row is locked in one transaction, given the parts link and
    // a BupumUse line, then committed. settle() lets the window handle the change before the next
    // step.
    const auto issueParts = [&] {
        qz::db::Transaction t(conn());
        qz::db::Query held(conn(), qz::db::kStatementKey, QStringLiteral("select ID from CarFix where FIXID=:K with lock"));
        held.bindInt(QStringLiteral("K"), id).open();
        exec(QStringLiteral("update CarFix set ID='2026-03-10-00001' where FIXID=%1").arg(id));
        exec(QStringLiteral("insert into BupumUse (WORKDAY, ID, SNAME, SNUM, SDANGA, SKEUM) "
                            "values (:P1, '2026-03-10-00001', '오일필터', 1, 15000, 15000)"),
             {kDay});
        t.commit();
        qz::test::settle();
    };
    issueParts();
    type(w->EdBiGo, QStringLiteral("부품 출고 후"));
    click(w->BtnESave);
    // A save after this PC's own issue is accepted, and it keeps the parts link written by the
    // issue.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(scalarOf("select BIGO || '|' || ID from CarFix"), QStringLiteral("부품 출고 후|2026-03-10-00001"));

    qz::db::Connection other;
    other.setParams(conn().params());
    other.connect();
    // A change from another connection, followed by this PC's issue. The save is refused even
    // though this PC wrote last.
    qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update CarFix set FIXMONEY=7777 where FIXID=%1").arg(id)).exec();
    issueParts();
    MessageBox::Script::clear();
    type(w->EdBiGo, QStringLiteral("다시"));
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{qz::db::RowChangedText(qz::db::RowPurpose::Change, qz::db::ChangedBy::ThisProgram)});
    // FIXMONEY keeps the other change, and BIGO keeps the earlier saved text, not "다시".
    EXPECT_EQ(column(QStringLiteral("select FIXMONEY, BIGO from CarFix")), QStringList{QStringLiteral("7777|부품 출고 후")});
}

TEST_F(FmCarFixTest, TheRepairTextHoldsThreeLinesOfFiftyBytesAsStored) {
    const qint64 id = makeRepair(kDay, kCarFixCar);
    const QString line(50, u'a');
    // Counting each 가 as two bytes: 50 + 2 + 25 × 2 + 2 + 50 = 154, three lines of 50 bytes and
    // two line breaks.
    const QString full = line + QStringLiteral("\r\n") + QString(25, u'가') + QStringLiteral("\r\n") + line;
    exec(QStringLiteral("update CarFix set FIX=:P1 where FIXID=%1").arg(id), {full});
    open();
    EXPECT_EQ(w->MmSuRi->text(), full);
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(scalarOf("select FIX from CarFix"), full) << "154 bytes load and save unchanged";

    // A longer text put in by the program is cut to three lines.
    w->MmSuRi->setText(full + QStringLiteral("\r\n넷째 줄"));
    // The fourth line is dropped, leaving exactly the three stored lines.
    EXPECT_EQ(w->MmSuRi->text(), full);
    // Enter breaks a line only while there are fewer than three.
    w->MmSuRi->setText(QString());
    w->MmSuRi->setFocus();
    for (const QString &line : {QStringLiteral("첫 줄"), QStringLiteral("둘째 줄"), QStringLiteral("셋째 줄")}) {
        qz::test::typeText(w->MmSuRi, line);
        QTest::keyClick(w->MmSuRi, Qt::Key_Return);
    }
    EXPECT_EQ(w->MmSuRi->text(), QStringLiteral("첫 줄\r\n둘째 줄\r\n셋째 줄"));
    // Three Returns: the first two break lines, and the third moves focus to the next field.
    EXPECT_TRUE(w->EdBiGo->hasFocus()) << "Enter on the third line goes on";
}

TEST_F(FmCarFixTest, ARepairContentsSearchThatFailsSaysSoAndKeepsTheMemo) {
    makeCode(QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"), QStringLiteral("엔진오일 교환"));
    open();
    type(w->MmSuRi, QStringLiteral("점검"));
    w->Sb_AsGoJang->click();
    ASSERT_FALSE(w->PlCar->isHidden());
    ASSERT_EQ(w->GridSuri->rowCount(), 1);
    MessageBox::Script::clear();
    // The connection is broken after the list has been read, so only the filtered search that
    // follows fails.
    qz::test::breakConnection(conn());
    type(w->UpCherEdit, QStringLiteral("타이어"));
    QTest::keyClick(w->UpCherEdit, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요.")});
    // The failed search leaves the memo's text as it was.
    EXPECT_EQ(w->MmSuRi->text(), QStringLiteral("점검"));
}

TEST_F(FmCarFixTest, RepairContentsAndShopsArePickedIntoTheFields) {
    makeCode(QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"), QStringLiteral("한빛정비"));
    makeCode(QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"), QStringLiteral("두리정비"));
    open();
    // Nothing registered yet.
    click(w->BtnClear);
    // No CarRepair codes exist yet: the button shows the message and leaves the panel hidden.
    w->Sb_AsGoJang->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 수리내용 없습니다. 기초자료 -> 수리내용등록 메뉴에서 자료를 먼저 등록하세요.")});
    EXPECT_TRUE(w->PlCar->isHidden());

    makeCode(QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"), QStringLiteral("엔진오일 교환"));
    makeCode(QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"), QStringLiteral("타이어 교체"));
    MessageBox::Script::clear();
    w->Sb_AsGoJang->click();
    ASSERT_FALSE(w->PlCar->isHidden());
    type(w->UpCherEdit, QStringLiteral("타이어"));
    // The filter leaves one row. Return puts its text in the memo, hides the panel and gives the
    // memo focus.
    QTest::keyClick(w->UpCherEdit, Qt::Key_Return);
    ASSERT_EQ(w->GridSuri->rowCount(), 1);
    QTest::keyClick(w->GridSuri->view(), Qt::Key_Return);
    EXPECT_TRUE(w->PlCar->isHidden());
    EXPECT_EQ(w->MmSuRi->text(), QStringLiteral("타이어 교체"));
    EXPECT_TRUE(w->MmSuRi->hasFocus());

    // A second content is appended after a comma, the line breaks taken out.
    QTest::keyClick(w->MmSuRi, Qt::Key_Return);
    qz::test::typeText(w->MmSuRi, QStringLiteral("점검"));
    w->Sb_AsGoJang->click();
    type(w->UpCherEdit, QStringLiteral("없는내용"));
    QTest::keyClick(w->UpCherEdit, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("\"없는내용\"가 포함된 수리내용이 없습니다.")}) << shown().join(u'|').toStdString();
    // A filter with no match says so and lists both contents again.
    EXPECT_EQ(w->GridSuri->rowCount(), 2) << "every content is offered again";
    w->GridSuri->setCurrentRow(0);
    QTest::keyClick(w->GridSuri->view(), Qt::Key_Return);
    // Row 0 here is 엔진오일 교환, appended after a comma to the memo text with its line break gone.
    EXPECT_EQ(w->MmSuRi->text(), QStringLiteral("타이어 교체점검,엔진오일 교환"));

    // Esc closes the contents and goes back to the memo.
    w->Sb_AsGoJang->click();
    ASSERT_TRUE(w->GridSuri->view()->hasFocus());
    QTest::keyClick(w->GridSuri->view(), Qt::Key_Escape);
    EXPECT_TRUE(w->PlCar->isHidden());
    EXPECT_TRUE(w->MmSuRi->hasFocus());

    // The shop list.
    type(w->EdSuRi, QStringLiteral("한빛"));
    // Return on a partial shop name opens the shop list. The pick fills the shop edit and moves
    // focus to the amount.
    QTest::keyClick(w->EdSuRi, Qt::Key_Return);
    ASSERT_TRUE(w->ShopList->isOpen());
    QTest::keyClick(w->ShopList->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdSuRi->text(), QStringLiteral("한빛정비"));
    EXPECT_TRUE(w->CeSuRiBi->hasFocus());
}

TEST_F(FmCarFixTest, GradesDecideWhatIsShownAndWritten) {
    makeCar(QStringLiteral("경기34나5678"), QStringLiteral("굴삭기"), QString(), QStringLiteral("PARK"));
    makeRepair(kDay, kCarFixCar, QStringLiteral("KIM"));
    makeRepair(kDay, QStringLiteral("경기34나5678"), QStringLiteral("PARK"));

    app.loginAs(QStringLiteral("PARK"), GradeC());
    open();
    // Grade C sees only PARK's repairs, one of the two seeded.
    EXPECT_EQ(w->GridCarFix->rowCount(), 1) << "his own rows only";
    // The owner filter holds after a save reloads the list.
    type(w->EdCarNo, QStringLiteral("경기34나5678"));
    // The save stores a second PARK repair. The list reloaded after it still lists only PARK's
    // rows.
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->GridCarFix->rowCount(), 2);
    EXPECT_EQ(scalarOf("select count(*) from CarFix where USERNO='PARK'"), QStringLiteral("2"));
    // The window is deleted so the next open() makes a new one under the new login.
    delete w;

    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    // Grade B sees all three repairs but may only search and open parts issues.
    EXPECT_EQ(w->GridCarFix->rowCount(), 3);
    for (QPushButton *b : {w->btnASave, w->BtnESave, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->BtnSearch->isEnabled());
    EXPECT_TRUE(w->Btn_SoBunLyu->isEnabled());
}

TEST_F(FmCarFixTest, TheVehicleLookupFillsNumberAndNameAndGoesOnToTheMileage) {
    // The third argument registers the vehicle as 미사용, which the lookup leaves out while
    // CbMiSaYong is ticked.
    makeCar(QStringLiteral("경기99다0001"), QStringLiteral("덤프"), QStringLiteral("미사용"));
    open();
    ASSERT_TRUE(w->CbMiSaYong->isChecked()) << "the setting's default";
    w->EdCarNo->setFocus();
    // Return on the empty number edit opens the lookup and clears the hint.
    QTest::keyClick(w->EdCarNo, Qt::Key_Return);
    EXPECT_TRUE(w->EdCarNo->placeholderText().isEmpty()) << "a key removes the hint";
    ASSERT_TRUE(w->Lookup->isOpen());
    EXPECT_EQ(w->Lookup->numberList()->grid()->rowCount(), 1) << "the vehicle out of use stays out";
    QTest::keyClick(w->Lookup->numberList()->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdCarNo->text(), kCarFixCar);
    EXPECT_EQ(w->EdCarName->text(), QStringLiteral("크레인"));
    EXPECT_TRUE(w->CeMile->hasFocus());
}

} // namespace

#include "fleet/FmCarFee.h"
#include "fleet/FmCarFeeCalc.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/StatisticsForm.h"
#include "platform/report/preview/Preview.h"
#include "app/WindowOpen.h"
#include "fleet/FmCarOil.h"
#include "platform/ui/RadioGroup.h"
#include "shell/FmMain.h"
#include "platform/ui/ItemCombo.h"
#include "registers/FmCodeLists.h"
#include "support/Opened.h"
#include "support/MainEntry.h"
#include "platform/db/key/StatementKey.h"

namespace {

// The cost windows in the main window: their report button opens the cost report
// selector on their own kind, and the repair window's parts button the parts issue.
class CostWindowsInMainTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kCarFixCar, QStringLiteral("크레인"));
        // The main window is made and kept for the whole test. A failed exposure stops the test in
        // SetUp.
        main = new TFmMain;
        main->resize(1400, 800);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        // The guarded pointer is null if the window is already gone, so the delete is skipped.
        delete main.data();
        FleetFixture::TearDown();
    }
    // Clicks a button that opens a modal window; its class (and the report selector's print kind).
    QString modalOpenedBy(QPushButton *button, int *printKind = nullptr) {
        QString seen;
        qz::test::whenModal<QDialog>([&](QDialog *m) {
            seen = QString::fromLatin1(m->metaObject()->className());
            if (auto *calc = qobject_cast<TFmCarFeeCalc *>(m); calc && printKind) *printKind = calc->RgPrint->itemIndex();
            m->close();
        });
        click(button);
        return seen;
    }

    QPointer<TFmMain> main;
};

TEST_F(CostWindowsInMainTest, ReportsOpenOnTheirKindAndTheRepairOpensItsPartsIssue) {
    struct Case {
        std::function<void()> open;
        std::function<TCostDayWindow *()> window;
        int kind;
    };
    // Each entry opens its cost window. Its report button must open the selector on 0, 2 or 4, the
    // first kind of each pair.
    const Case cases[] = {
        {[&] { qz::test::chooseEntry(main, QStringLiteral("SbFix")); }, [] { return static_cast<TCostDayWindow *>(qz::test::opened<TFmCarFix>().data()); }, 0},
        {[&] { qz::test::chooseEntry(main, QStringLiteral("SbCarOil")); }, [] { return static_cast<TCostDayWindow *>(qz::test::opened<TFmCarOil>().data()); }, 2},
        {[&] { qz::test::chooseEntry(main, QStringLiteral("sbCarFee")); }, [] { return static_cast<TCostDayWindow *>(qz::test::opened<TFmCarFee>().data()); }, 4},
    };
    for (const Case &c : cases) {
        c.open();
        TCostDayWindow *w = c.window();
        ASSERT_NE(w, nullptr);
        int kind = -1;
        EXPECT_EQ(modalOpenedBy(w->BtnPrint, &kind), QStringLiteral("TFmCarFeeCalc"));
        EXPECT_EQ(kind, c.kind);
    }

    // Without repairs the parts issue has nothing to serve.
    click(qz::test::opened<TFmCarFix>()->Btn_SoBunLyu);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 정비내역이 없습니다. 정비내역을 등록후에 사용하십시오.")});
    type(qz::test::opened<TFmCarFix>()->EdCarNo, kCarFixCar);
    click(qz::test::opened<TFmCarFix>()->btnASave);
    // After one repair is saved the same button opens the parts issue window.
    EXPECT_EQ(modalOpenedBy(qz::test::opened<TFmCarFix>()->Btn_SoBunLyu), QStringLiteral("TFMBupum"));
}


// The dispatch statistics window's expense kinds hand their rows to the expense report,
// which prints them at once, grouped by day or by vehicle.
TEST_F(CostWindowsInMainTest, TheStatisticsWindowsExpenseKindsPrintTheExpenseReport) {
    // Three fees fall in March: 5,000 on 03-03, and 3,000 + 2,000 on 03-04. The 9,000 of April is
    // left out of the period.
    for (const auto &[day, item, fee] : {std::tuple{"2024-03-03", "주차비", "5000"}, std::tuple{"2024-03-04", "통행료", "3000"},
                                         std::tuple{"2024-03-04", "주차비", "2000"}, std::tuple{"2024-04-01", "주차비", "9000"}})
        exec(QStringLiteral("insert into CarFee (WorkDay, CarNo, CarName, FeeList, Fee, UserNo) values (:P1, :P2, '크레인', :P3, :P4, 'KIM')"),
             {QString::fromLatin1(day), kCarFixCar, QString::fromUtf8(item), QString::fromLatin1(fee)});
    qz::report::PreviewScript previews;
    ASSERT_TRUE(qz::app::OpenWindow(QStringLiteral("TFmFixPrint")));
    ASSERT_TRUE(qz::test::opened<TFmFixPrint>());
    TFmFixPrint *f = qz::test::opened<TFmFixPrint>();
    struct Case {
        int kind;
        QStringList subtotals;
    };
    // Kind 3 groups by day, giving 5,000 and 5,000. Kind 4 groups by vehicle, giving one subtotal
    // of 10,000 for the single vehicle.
    const Case cases[] = {{3, {QStringLiteral("5,000"), QStringLiteral("5,000")}}, {4, {QStringLiteral("10,000")}}};
    for (const Case &c : cases) {
        f->SetRgPrintItemIndex(c.kind);
        qz::test::typeDate(f->Form->DeGiGan1, QStringLiteral("2024-03-01"));
        qz::test::typeDate(f->Form->DeGiGan2, QStringLiteral("2024-03-31"));
        click(f->Form->BtnPrint);
        EXPECT_EQ(shown(), QStringList()) << c.kind;
        ASSERT_FALSE(qz::report::PreviewScript::printed().isEmpty()) << c.kind;
        const qz::report::Document doc = qz::report::PreviewScript::printed().last();
        // Cleared so the next case's last() is its own printed document.
        qz::report::PreviewScript::clear();
        EXPECT_EQ(doc.title, QStringLiteral("차량 기타경비 현황"));
        EXPECT_EQ(doc.textsNamed(u"SubFee"), c.subtotals) << c.kind;
        EXPECT_EQ(doc.textsNamed(u"SumFee"), QStringList{QStringLiteral("10,000")});
        EXPECT_EQ(doc.textsNamed(u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31")});
        EXPECT_EQ(doc.textsNamed(u"QrLbCar"), QStringList{QStringLiteral("차량 : 전체")});
    }
}

// The expense-item list opened from the other-expense window: the item box follows
// each save, keeps the item chosen before, and loses it when that item was renamed.
TEST_F(CostWindowsInMainTest, TheExpenseItemListRefillsTheItemBox) {
    makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), QStringLiteral("세차"));
    makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), QStringLiteral("주차"));
    qz::test::chooseEntry(main, QStringLiteral("sbCarFee"));
    ASSERT_FALSE(qz::test::opened<TFmCarFee>().isNull());
    qz::ui::ItemCombo *box = qz::test::opened<TFmCarFee>()->CbFeeList;
    ASSERT_TRUE(box->chooseText(QStringLiteral("주차")));

    // Runs work inside the item list opened from the fee window, then closes it with Esc. ran
    // proves the handler ran at all.
    const auto inList = [](const std::function<void(TFmCarFeeList *)> &work) {
        bool ran = false;
        qz::test::whenModal<TFmCarFeeList>([&](TFmCarFeeList *list) {
            QApplication::setActiveWindow(list);
            ASSERT_TRUE(QTest::qWaitForWindowActive(list));
            work(list);
            ran = true;
            QTest::keyClick(list->Ed_Consul, Qt::Key_Escape);
        });
        qz::test::opened<TFmCarFee>()->Sb_AsGoJang->click();
        EXPECT_TRUE(ran);
        qz::test::settle();   // the box refills on the next turn of the event loop
    };
    inList([](TFmCarFeeList *list) {
        type(list->Ed_Consul, QStringLiteral("통행료"));
        click(list->Btn_ConSulSave);
    });
    // The new item joins the box in sorted place, and the choice made before stays 주차.
    EXPECT_EQ(box->items(), (QStringList{QStringLiteral("세차"), QStringLiteral("주차"), QStringLiteral("통행료")}));
    EXPECT_EQ(box->chosenText(), QStringLiteral("주차"));

    inList([](TFmCarFeeList *list) {
        qz::ui::DataGrid *grid = list->Grid_BaseDocu;
        // The row holding 주차 is found by its FEELIST value and loaded with Return, then renamed
        // 주차비.
        grid->setCurrentRow(grid->model()->findRow(
            [grid](int r) { return grid->model()->field(r, QStringLiteral("FEELIST")).asText() == QStringLiteral("주차"); }));
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_Return);
        type(list->Ed_Consul, QStringLiteral("주차비"));
        click(list->BtnESave);
    });
    EXPECT_EQ(box->items(), (QStringList{QStringLiteral("세차"), QStringLiteral("주차비"), QStringLiteral("통행료")}));
    // The chosen item was renamed, so the box no longer holds a choice.
    EXPECT_EQ(box->chosenIndex(), -1);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

} // namespace
