/*
 * Tests drive the TFmCarPay window through a DeductionsFixture. Each test seeds CarPay rows and
 * pay items, opens the window with open(), then works its fields and buttons. It then checks three
 * things: the messages the scripted MessageBox recorded in shown(), the stored rows, and the
 * grid's keys through listed(). SetUp logs in as KIM and registers one vehicle and three pay items
 * before any window exists, so the item combo is already filled on open. Many steps rely on order:
 * a row must be loaded before BtnESave, and a Yes or No answer must be queued before BtnDel.
 */
#include "DeductionsFixture.h"

#include "data/accounts/CarPay.h"
#include "accounts/FmCarPay.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Schema.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/MoneyEdit.h"
#include "app/LoginState.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>
#include <QTabWidget>

using qz::ui::MessageBox;

namespace {

// Registered in SetUp. kOther is never registered, so rows for it exist only through addPay.
const QString kCarPayCar = QStringLiteral("경기12가3456");
const QString kOther = QStringLiteral("서울34나5678");

// The window lives in a QPointer. TearDown and a test that deletes the window early can then both
// call delete: once the window is gone the pointer is null, and deleting null does nothing.
class FmCarPayTest : public qz::test::DeductionsFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        addCar({.carNo = kCarPayCar});
        // The items go in an order that differs from the combo's sorted order checked in the first
        // test, so that check shows the combo does not keep insertion order.
        for (const char16_t *item : {u"기사급여", u"유류대", u"보험료"}) addPayItem(QString::fromUtf16(item));
    }
    void TearDown() override {
        delete w.data();
        DeductionsFixture::TearDown();
    }
    // show() returns the window, and it is kept in w so every helper below reaches the same
    // instance.
    TFmCarPay *open() { return w = show(new TFmCarPay); }
    // Reads the FIXID of each grid row in display order, so comparisons check both which rows are
    // listed and in what order.
    QList<qint64> listed() {
        QList<qint64> keys;
        for (int r = 0; r < w->GridCarFix->rowCount(); ++r)
            keys << w->GridCarFix->model()->field(r, QStringLiteral("FIXID")).asInt();
        return keys;
    }
    // A failed ASSERT inside this void helper only leaves the helper; the calling test carries on
    // with its later checks.
    void fillEntry(const QString &carNo, const QString &item, const QString &amount) {
        type(w->EdCarNo, carNo);
        type(w->EdCarName, QStringLiteral("크레인"));
        ASSERT_TRUE(w->CbFeeList->chooseText(item));
        type(w->CeFee, amount);
    }

    QPointer<TFmCarPay> w;
};

TEST_F(FmCarPayTest, AddChangeAndDeleteARowOfTheMonth) {
    // Three rows: one by KIM this month, one by LEE this month, and one in 2020-01 that must stay
    // out of this month's list.
    const qint64 mine = addPay(kCarPayCar, thisMonth(), QStringLiteral("유류대"), 300000);
    const qint64 others = addPay(kOther, thisMonth(), QStringLiteral("기사급여"), 2000000, QStringLiteral("LEE"));
    addPay(kCarPayCar, QStringLiteral("2020-01"), QStringLiteral("유류대"), 1);
    // The window opens on the current month.
    open();
    EXPECT_EQ(w->CbFeeList->items(), (QStringList{QStringLiteral("기사급여"), QStringLiteral("보험료"), QStringLiteral("유류대")}));
    EXPECT_EQ(listed(), (QList<qint64>{mine, others})) << "the month's rows of every user, by vehicle";
    EXPECT_EQ(w->EdCarNo->text(), kCarPayCar) << "the first row is loaded";
    EXPECT_EQ(w->CeFee->value(), 300000);

    // A new row for next month's settlement.
    fillEntry(kCarPayCar, QStringLiteral("보험료"), QStringLiteral("150000"));
    // Both boxes are set from the same shifted date because the year can roll over too: 2024-12-15
    // plus one month gives 2025-01-15, so the year box shows 2025 and the month box "01".
    const QDate next = qz::os::today().addMonths(1);
    w->cbBalyear1->setCurrentIndex(w->cbBalyear1->findText(QString::number(next.year())));
    w->cbBalmonth1->setCurrentIndex(w->cbBalmonth1->findText(next.toString(QStringLiteral("MM"))));
    type(w->EdFeeContent, QStringLiteral("5월분"));
    type(w->EdMemo, QStringLiteral("선지급"));
    click(w->btnASave);
    // An empty shown() means the save raised no message at all.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    const QString nextMonth = next.toString(QStringLiteral("yyyy-MM"));
    // NAPBUYN comes back as '-' without being typed, and USERNO is the logged-in KIM.
    EXPECT_EQ(rowsOf(QStringLiteral("select CARNO, CARNAME, FEELIST, BALMONTH, FEE, NAPBUYN, FEECONTENT, FEEMEMO, USERNO "
                                    "from CarPay where FeeList='보험료'")),
              QStringList{QStringLiteral("%1|크레인|보험료|%2|150000|-|5월분|선지급|KIM").arg(kCarPayCar, nextMonth)});
    EXPECT_EQ(listed(), (QList<qint64>{mine, others})) << "saved for another month: not listed, the list on its first row";
    EXPECT_EQ(w->GridCarFix->currentRow(), 0);

    // Changing the first row: only after it was loaded.
    click(w->BtnESave);
    // After the add, no row counts as loaded even though the grid has a current row, so a change
    // is refused.
    EXPECT_EQ(shown(), QStringList{TFmCarPay::NotLoadedMessage()});
    MessageBox::Script::clear();
    loadRow(w->GridCarFix, others);
    type(w->CeFee, QStringLiteral("2100000"));
    // The loaded row and the grid's current row no longer match. The save is refused, and the
    // stored Fee stays at 2000000.
    w->GridCarFix->setCurrentRow(0);   // the list moved on to another row
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{TFmCarPay::NotLoadedMessage()});
    EXPECT_EQ(app.scalar(QStringLiteral("select Fee from CarPay where FixID=%1").arg(others)), QStringLiteral("2000000"));
    MessageBox::Script::clear();
    loadRow(w->GridCarFix, others);
    type(w->CeFee, QStringLiteral("2100000"));
    // Loaded, typed and still current: this save goes through. USERNO stays LEE although KIM
    // saves.
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("select FEE, NAPBUYN, USERNO from CarPay where FixID=%1").arg(others)),
              QStringList{QStringLiteral("2100000|-|LEE")}) << "the creator stays";
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(others));

    // Deleted on another PC meanwhile: nothing is written, the list is read again.
    exec(QStringLiteral("delete from CarPay where FixID=%1").arg(others));
    // The row the window loaded no longer exists. The count of 3 is the four rows written so far
    // minus the one just deleted.
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{TFmCarPay::RowGoneMessage()});
    EXPECT_EQ(listed(), QList<qint64>{mine});
    EXPECT_EQ(app.count(QStringLiteral("CarPay")), 3);

    // Delete, asked first.
    MessageBox::Script::clear();
    // Answering No to the confirmation leaves all 3 rows. The Yes queued next lets the following
    // click delete mine.
    MessageBox::Script::queueNo();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("CarPay")), 3);
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("CarPay"), QStringLiteral("FixID=%1").arg(mine)), 0);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(w->EdCarNo->text().isEmpty()) << "an empty list clears the fields";
    // With the list empty, a change is refused with a message of its own, distinct from
    // NotLoadedMessage.
    fillEntry(kCarPayCar, QStringLiteral("유류대"), QStringLiteral("1"));
    MessageBox::Script::clear();
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.")});
}

// Two PCs load the same payment item; a save or delete over what the other one
// committed since is refused, nothing is written and the fields keep what was typed.
// The window's own saves never count as another PC's.
TEST_F(FmCarPayTest, ASaveOrDeleteOverARowAnotherPcChangedSinceItWasLoadedIsRefused) {
    // One row for a test that mimics two PCs.
    const qint64 key = addPay(kCarPayCar, thisMonth(), QStringLiteral("유류대"), 300000);
    open();
    loadRow(w->GridCarFix, key);
    const auto memo = [&] { return app.scalar(QStringLiteral("select FeeMemo from CarPay where FixID=%1").arg(key)); };
    // Two saves in a row both succeed, so the window's own save must refresh what it compares
    // against; otherwise the second save would look like another PC's change.
    for (const QString &typed : {QStringLiteral("첫째"), QStringLiteral("둘째")}) {
        type(w->EdMemo, typed);
        click(w->BtnESave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(memo(), typed);
    }

    // A second connection to the same database file stands in for the other PC.
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update CarPay set Fee=5000 where FixID=%1").arg(key)).exec();

    type(w->EdMemo, QStringLiteral("셋째"));
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{qz::db::RowChangedText(qz::db::RowPurpose::Change)});
    EXPECT_EQ(memo(), QStringLiteral("둘째")) << "nothing written";
    EXPECT_EQ(app.scalar(QStringLiteral("select Fee from CarPay")), QStringLiteral("5000")) << "the other PC's amount stays";
    EXPECT_EQ(w->EdMemo->text(), QStringLiteral("셋째")) << "what was typed stays";
    // The field keeps the amount it was loaded with, although the database now holds 5000.
    EXPECT_EQ(w->CeFee->value(), 300000);
    // The list was read again: it stands on the row and shows the other PC's amount.
    ASSERT_TRUE(w->GridCarFix->hasCurrentRow());
    EXPECT_EQ(w->GridCarFix->currentField(QStringLiteral("FIXID")).asInt(), key);
    EXPECT_EQ(w->GridCarFix->currentField(QStringLiteral("FEE")).asMoney(), 5000);

    // Changed once more on the other PC: the delete of the row as the list shows it is refused.
    qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update CarPay set Fee=6000 where FixID=%1").arg(key)).exec();
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_TRUE(shown().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete))) << shown().join(u'|').toStdString();
    EXPECT_EQ(app.count(QStringLiteral("CarPay")), 1);

    // Loaded again, the row shows the other PC's amount and saves over it.
    MessageBox::Script::clear();
    // Loading again picks up 6000 and the current row version, so the next save is accepted.
    loadRow(w->GridCarFix, key);
    EXPECT_EQ(w->CeFee->value(), 6000);
    type(w->EdMemo, QStringLiteral("넷째"));
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(memo(), QStringLiteral("넷째"));
    EXPECT_EQ(app.scalar(QStringLiteral("select Fee from CarPay")), QStringLiteral("6000"));
}

// Each case repairs the field that failed before and breaks the next one. Each message therefore
// also shows that every earlier check passed, and nothing is written along the way.
TEST_F(FmCarPayTest, SaveChecksInTheirOrder) {
    open();
    struct Case {
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {[&] { w->EdCarNo->clear(); }, QStringLiteral("차량번호를 반드시 입력하세요.")},
        {[&] {
             type(w->EdCarNo, kCarPayCar);
             w->CbFeeList->choose(-1);
         },
         QStringLiteral("지급항목을 입력하세요.")},
        {[&] {
             w->CbFeeList->chooseText(QStringLiteral("유류대"));
             w->cbBalyear1->setCurrentIndex(-1);
         },
         QStringLiteral("지급년도가 선택되지 않았습니다.")},
        {[&] {
             w->cbBalyear1->setCurrentIndex(0);
             w->cbBalmonth1->setCurrentIndex(-1);
         },
         QStringLiteral("지급월이 선택되지 않았습니다.")},
        {[&] {
             w->cbBalmonth1->setCurrentIndex(0);
             // A start date after the period's end; the year and month boxes are valid again by
             // now.
             qz::test::typeDate(w->DeGiGan1, QStringLiteral("2030-01-01"));
         },
         QStringLiteral("뒤의 날짜가 앞의 날짜보다 이후에 와야 합니다.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        MessageBox::Script::clear();
        c.arrange();
        click(w->btnASave);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(app.count(QStringLiteral("CarPay")), 0);
    }
    // An amount left at 0 is saved as 0, for the first year and month of the boxes.
    qz::test::typeDate(w->DeGiGan1, QStringLiteral("2020-01-01"));
    MessageBox::Script::clear();
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("select BALMONTH, FEE from CarPay")), QStringList{QStringLiteral("2014-01|0")});
}

TEST_F(FmCarPayTest, ASaveThatMeetsTheServersLossSaysSoKeepsTheEntryAndTheNextSaveWritesOnce) {
    const qint64 mine = addPay(kCarPayCar, thisMonth(), QStringLiteral("유류대"), 300000);
    open();
    fillEntry(kCarPayCar, QStringLiteral("보험료"), QStringLiteral("150000"));
    MessageBox::Script::clear();

    // The connection is cut before the click, so the add meets a lost server.
    qz::test::breakConnection(conn());
    click(w->btnASave);
    // The window's own network message, alone; nothing was written, and what was typed
    // and the list stay as they were.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.")});
    EXPECT_EQ(listed(), QList<qint64>{mine});
    EXPECT_EQ(w->CeFee->value(), 150000);
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("보험료"));

    // The user does as told: the same entry goes in, once (the cut save left nothing).
    MessageBox::Script::clear();
    // The retry writes the entry exactly once. Ordered by FixID, the seeded row comes first and
    // the new one follows.
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("select CARNO, FEELIST, FEE from CarPay order by FixID")),
              (QStringList{QStringLiteral("%1|유류대|300000").arg(kCarPayCar), QStringLiteral("%1|보험료|150000").arg(kCarPayCar)}));
}

// The last addPay argument is the work date. The period 06-03 to 06-30 takes in the rows dated
// 06-10 and 06-11 and leaves out the one dated 06-02.
TEST_F(FmCarPayTest, ThePeriodTabAndTheVehicleFilter) {
    addPay(kCarPayCar, QStringLiteral("2024-05"), QStringLiteral("유류대"), 10, QStringLiteral("KIM"), QStringLiteral("2024-06-02"));
    const qint64 inPeriod =
        addPay(kCarPayCar, QStringLiteral("2024-06"), QStringLiteral("유류대"), 20, QStringLiteral("KIM"), QStringLiteral("2024-06-10"));
    addPay(kCarPayCar + u'0', QStringLiteral("2024-06"), QStringLiteral("유류대"), 30, QStringLiteral("KIM"), QStringLiteral("2024-06-11"));
    open();
    qz::test::typeDate(w->DeGiGan1, QStringLiteral("2024-06-03"));
    qz::test::typeDate(w->DeGiGan2, QStringLiteral("2024-06-30"));
    w->PageControl1->setCurrentIndex(1);   // the tab change searches
    EXPECT_EQ(listed().size(), 2);
    // The row for the number with a '0' appended also falls in the period. It drops out here,
    // which shows the trimmed number must match in full, not as a prefix.
    type(w->EdCarNumber, QStringLiteral(" ") + kCarPayCar + QStringLiteral(" "));
    click(w->BtnSearch);
    EXPECT_EQ(listed(), QList<qint64>{inPeriod}) << "the number matches exactly, blanks around it ignored";

    // A row dated outside the period is saved and said so.
    fillEntry(kCarPayCar, QStringLiteral("유류대"), QStringLiteral("40"));
    // 2024-07-01 lies past the period's end of 06-30. The save still happens (count 4) but warns
    // that the row falls outside the search.
    qz::test::typeDate(w->DeWorkDay, QStringLiteral("2024-07-01"));
    click(w->btnASave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("현재 입력하는 자료의 날짜는 조회일자 범위를 넘어섰습니다.\r\r입력한 자료를 확인하려면 "
                                                  "상단의 일자별에서 날짜의 기간을 조절하여 '검색'을 눌러주세요.")});
    EXPECT_EQ(app.count(QStringLiteral("CarPay")), 4);
    EXPECT_EQ(w->LoadedKey(), -1) << "the saved row is not in the list";

    // A delete of a row that another PC deleted meanwhile says so and reads the list again.
    exec(QStringLiteral("delete from CarPay where FixID=%1").arg(inPeriod));
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), TFmCarPay::RowGoneMessage()}));
    EXPECT_TRUE(listed().isEmpty());
}

// The only row is in 2024-05, so nothing is listed for the current month.
TEST_F(FmCarPayTest, ChoosingAnotherMonthSearchesIt) {
    const qint64 may = addPay(kCarPayCar, QStringLiteral("2024-05"), QStringLiteral("유류대"), 10);
    open();
    EXPECT_TRUE(listed().isEmpty());
    w->cbYear->setCurrentIndex(w->cbYear->findText(QStringLiteral("2024")));
    w->cbMonth->setCurrentIndex(w->cbMonth->findText(QStringLiteral("06")));
    EXPECT_TRUE(listed().isEmpty()) << "the program's own choices do not search";
    w->cbMonth->setFocus();
    // A key press counts as the user's own choice, unlike setCurrentIndex above. It moves the box
    // from 06 to 05, searches, and loads the first row.
    QTest::keyClick(w->cbMonth, Qt::Key_Up);
    EXPECT_EQ(w->cbMonth->currentText(), QStringLiteral("05"));
    EXPECT_EQ(listed(), QList<qint64>{may});
    EXPECT_EQ(w->EdCarNo->text(), kCarPayCar);
}

// One row by KIM and one by LEE. Grade C sees one of them and gets no editing buttons.
TEST_F(FmCarPayTest, GradesAndOwnRows) {
    addPay(kCarPayCar, thisMonth(), QStringLiteral("유류대"), 10, QStringLiteral("KIM"));
    addPay(kCarPayCar, thisMonth(), QStringLiteral("유류대"), 20, QStringLiteral("LEE"));
    app.loginAs(QStringLiteral("LEE"), GradeC());
    open();
    EXPECT_EQ(listed().size(), 1) << "grade C sees only his own rows";
    for (QPushButton *b : {w->btnASave, w->BtnESave, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    // The window is closed before logging in again, so the reopened window reads the new grade.
    // TearDown's later delete is then a no-op.
    delete w.data();
    app.loginAs(QStringLiteral("PARK"), GradeB());
    open();
    EXPECT_EQ(listed().size(), 2);
    EXPECT_TRUE(w->btnASave->isEnabled());
    EXPECT_TRUE(w->BtnESave->isEnabled());
    EXPECT_FALSE(w->BtnDel->isEnabled());
}

// After settle() the combo is rebuilt from the code table. The new item sorts first and the
// earlier choice is kept.
TEST_F(FmCarPayTest, TheItemListIsRefilledWhenTheCodeListChanges) {
    open();
    w->CbFeeList->chooseText(QStringLiteral("유류대"));
    addPayItem(QStringLiteral("가불금"));
    qz::test::settle();
    EXPECT_EQ(w->CbFeeList->items().first(), QStringLiteral("가불금"));
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("유류대"));
    exec(QStringLiteral("delete from CarPayList where FeeList='유류대'"));
    qz::test::settle();
    // Four items minus the deleted one leave 3 entries, and the choice is cleared because its text
    // is gone.
    EXPECT_EQ(w->CbFeeList->chosenIndex(), -1) << "the chosen item is gone";
    EXPECT_EQ(w->CbFeeList->count(), 3);
}

// Rebuilds CarPay with 20-wide vehicle columns and an index on CarNo, then checks that the upgrade
// widens both columns to kCarPayVehicleBytes despite that index.
TEST_F(FmCarPayTest, AnOlderDatabaseGetsItsVehicleColumnsWidened) {
    exec(QStringLiteral("drop table CarPay"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create table CarPay (FIXID integer generated by default as identity primary key, WorkDay varchar(10), "
        "CarNo varchar(20), CarName varchar(20), FeeList varchar(20), BalMonth varchar(7), Fee numeric(15,2), "
        "NapBuYN varchar(10), FeeContent varchar(30), FeeMemo varchar(50), UserNo varchar(20))"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create index CARPAY_OLD_CARNO on CarPay (CarNo)"));
    addPay(kCarPayCar, QStringLiteral("2024-05"), QStringLiteral("유류대"), 10);
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    EXPECT_EQ(qz::db::Schema::columnBytes(conn(), QStringLiteral("CARPAY"), QStringLiteral("CARNO")), kCarPayVehicleBytes);
    EXPECT_EQ(qz::db::Schema::columnBytes(conn(), QStringLiteral("CARPAY"), QStringLiteral("CARNAME")), kCarPayVehicleBytes);
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok) << "a second run changes nothing";
    // A number longer than the old width is stored and read back unchanged after the upgrade.
    const QString longNo = QStringLiteral("경기서울인천부산12가3456");   // 24 bytes
    addPay(longNo, QStringLiteral("2024-05"), QStringLiteral("유류대"), 20);
    EXPECT_EQ(rowsOf(QStringLiteral("select CarNo from CarPay order by FixID")), (QStringList{kCarPayCar, longNo}));
}

} // namespace
