/*
 * Tests of the insurance contract window, driven as a user would through the fixture's helpers:
 * search a vehicle and contract date, fill the contract, type a payment or a premium change into
 * the ledger, save, then compare the shown messages and the BoHeom, NabBuKeum and CarAlarm rows.
 * Messages are collected through MessageBox::Script, and each question's answer is queued before
 * the click that asks it. Every test starts logged in as KIM with one crane in the vehicle
 * register. The window sits in a QPointer, so tests and TearDown can delete it freely.
 */
#include "FleetFixture.h"

#include "fleet/FmBoHeom.h"
#include "fleet/InsuranceContractPanel.h"
#include "data/fleet/InsuranceContracts.h"
#include "fleet/InsuranceRenewalPanel.h"
#include "fleet/PremiumLedgerPanel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "app/LoginState.h"
#include "support/OlderDatabase.h"
#include "support/TempDb.h"
#include "platform/ui/Guarded.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using qz::test::typeDate;
using qz::ui::MessageBox;

namespace {

const QString kBoHeomCar = QStringLiteral("경기12가3456");

class FmBoHeomTest : public qz::test::FleetFixture {
protected:
    // Each test runs as KIM with the one vehicle the contracts are made for; tests that need
    // another grade or user log in again themselves.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kBoHeomCar, QStringLiteral("크레인"));
    }
    // The window goes before the fixture's teardown, so it never outlives the database it reads
    // from.
    void TearDown() override {
        delete w.data();
        FleetFixture::TearDown();
    }
    // Unlike the fixture's openWindow, this shows the window without activating it and leaves the
    // fixture's window pointer alone; tests that need focus activate it themselves.
    TFmBoHeom *open() {
        w = new TFmBoHeom;
        w->resize(1400, 900);
        w->show();
        return w;
    }
    // The search reads the vehicle number and the contract date from the contract panel, so both
    // are typed before BtnSearch is clicked.
    void find(const QString &car, const QString &day) {
        w->Contract->EdCarNo->setText(car);
        typeDate(w->Contract->DeGyeYakDay, day);
        click(w->BtnSearch);
    }
    // The contract's own fields: cover 2024-01-01 to 2024-12-31, one premium of `premium`.
    void fillContract(qint64 premium, const QString &end = QStringLiteral("2024-12-31"),
                      const QString &instalment = QString()) {
        // With `end` left at its default the cover runs one calendar year, and the single ticked
        // coverage makes the total equal to `premium`, e.g. 1,200,000 shows as CeSum 1,200,000.
        typeDate(w->Contract->DeGiGan1, QStringLiteral("2024-01-01"));
        typeDate(w->Contract->DeGiGan2, end);
        type(w->Contract->EdInSuCompany, QStringLiteral("한빛화재"));
        // Item 0 of a coverage's radio group is the tick that enables its premium field. Setting
        // it before typing matters, because typing into a disabled field would leave the sum
        // unchanged.
        w->Contract->RgCoverage[0]->setItemIndex(0);
        type(w->Contract->CeCoverage[0], QString::number(premium));
        if (!instalment.isEmpty()) typeDate(w->Contract->DeBunNab, instalment);
    }
    void pay(const QString &day, qint64 amount) {
        // Clearing first means each call types a fresh payment over an empty ledger input, not an
        // edit of the one loaded. An empty `day` leaves the date blank, which the date checks rely
        // on.
        click(w->Ledger->BtnClear);
        if (!day.isEmpty()) typeDate(w->Ledger->DeNabBu, day);
        type(w->Ledger->CeNabBuMoney, QString::number(amount));
    }
    void save() {
        // Only this save's messages remain for shown() to compare.
        MessageBox::Script::clear();
        click(w->btnSave);
    }
    // A contract of 2024-01-05 for 1,200,000 with one payment of 400,000 on 2024-01-10, saved: its key.
    qint64 contractWithAPayment() {
        // The contract is new on this date, so the save adds it. The key is read back afterwards,
        // and ledger() and the balance checks use it.
        open();
        find(kBoHeomCar, QStringLiteral("2024-01-05"));
        fillContract(1200000);
        pay(QStringLiteral("2024-01-10"), 400000);
        save();
        return w->LoadedKey();
    }
    QStringList ledger(qint64 addNo) {
        // "GuBun desc" puts the change row before the payment row when both share a date, which
        // matches the order in which the balances are worked out.
        return column(QStringLiteral("select GuBun, YoungSuDate, ChangeMoney, NabBuMoney, RemainMoney from NabBuKeum "
                                     "where AddNo=%1 order by YoungSuDate, GuBun desc")
                          .arg(addNo));
    }
    QStringList shown() { return MessageBox::Script::shownTexts(); }
    // Rows are matched on trimmed text, so padded values from the grid still compare equal. When
    // no row matches, the current row stays where it was and the test fails here, before any later
    // step acts on a different row.
    void selectLedgerRow(const QString &kind, const QString &day) {
        for (int r = 0; r < w->Ledger->GridNabBu->rowCount(); ++r)
            if (w->Ledger->GridNabBu->model()->field(r, QStringLiteral("GUBUN")).asText().trimmed() == kind
                && w->Ledger->GridNabBu->model()->field(r, QStringLiteral("YOUNGSUDATE")).asText().trimmed() == day) {
                w->Ledger->GridNabBu->setCurrentRow(r);
                return;
            }
        ADD_FAILURE() << "no ledger row " << kind.toStdString() << " " << day.toStdString();
    }

    MessageBox::Script script;
    // A QPointer turns null once its window is destroyed, so deleting w.data() a second time does
    // nothing.
    QPointer<TFmBoHeom> w;
};

TEST_F(FmBoHeomTest, PaymentsOfNothingLeaveNoRowAndTheBalanceFollows) {
    // The ledger rule tested here: a payment of 0 writes no row and is not counted, and every
    // later balance follows the stored premium minus changes and payments.
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    // A key of 0 means no contract was found for the date, so the next save adds one.
    EXPECT_EQ(w->LoadedKey(), 0);
    fillContract(1200000);
    EXPECT_EQ(w->Contract->CeSum->value(), 1200000);
    pay(QStringLiteral("2024-01-10"), 400000);
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    const qint64 key = w->LoadedKey();
    ASSERT_GT(key, 0);
    pay(QStringLiteral("2024-02-01"), 0);
    // The zero payment on 02-01 still makes a modifying save, but it adds no ledger row. The
    // listing below therefore holds only the two real payments.
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정하였습니다.")});
    pay(QStringLiteral("2024-03-10"), 400000);
    save();
    // Balances: 1,200,000 − 400,000 = 800,000 on 01-10, then 800,000 − 400,000 = 400,000 on 03-10.
    // UseNabIb counts the two payments, HwanKeub sums changes (none yet), and RealCoin equals the
    // total.
    EXPECT_EQ(ledger(key), (QStringList{QStringLiteral("납부|2024-01-10|0|400000|800000"),
                                        QStringLiteral("납부|2024-03-10|0|400000|400000")}));
    EXPECT_EQ(column(QStringLiteral("select UseNabIb, HwanKeub, RealCoin, ToTalCoin from BoHeom")),
              QStringList{QStringLiteral("2|0|1200000|1200000")});
    EXPECT_EQ(w->Contract->CeUseNabIb->value(), 2);

    // A change of -30,000 on 02-10: before the payment of the same date, and every balance after it.
    typeDate(w->Ledger->DeChangeDate, QStringLiteral("2024-02-10"));
    type(w->Ledger->EdMemo, QStringLiteral("특약 해지"));
    type(w->Ledger->CeChangeMoney, QStringLiteral("-30000"));
    pay(QStringLiteral("2024-02-10"), 100000);
    save();
    // The −30,000 change enters on 02-10 ahead of that day's payment: 800,000 − 30,000 = 770,000,
    // less 100,000 gives 670,000, less 400,000 gives 270,000. The contract now counts three
    // payments, and its real premium is 1,200,000 − 30,000 = 1,170,000.
    EXPECT_EQ(ledger(key), (QStringList{QStringLiteral("납부|2024-01-10|0|400000|800000"),
                                        QStringLiteral("변경|2024-02-10|-30000|0|770000"),
                                        QStringLiteral("납부|2024-02-10|0|100000|670000"),
                                        QStringLiteral("납부|2024-03-10|0|400000|270000")}));
    EXPECT_EQ(column(QStringLiteral("select UseNabIb, HwanKeub, RealCoin from BoHeom")), QStringList{QStringLiteral("3|-30000|1170000")});

    // Each delete button takes only its own kind of row.
    selectLedgerRow(QStringLiteral("변경"), QStringLiteral("2024-02-10"));
    MessageBox::Script::clear();
    // BtnDel deletes payments only; with a change row selected it refuses with a message, and all
    // four rows stay.
    click(w->Ledger->BtnDel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("목록에서 삭제할 보험료 납부 자료를 선택하세요.")});
    EXPECT_EQ(ledger(key).size(), 4);
    selectLedgerRow(QStringLiteral("납부"), QStringLiteral("2024-02-10"));
    MessageBox::Script::clear();
    // BtnDel2 deletes changes only, so with a payment row selected it refuses in the same way.
    click(w->Ledger->BtnDel2);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("목록에서 삭제할 보험 변경 자료를 선택하세요.")});
    selectLedgerRow(QStringLiteral("변경"), QStringLiteral("2024-02-10"));
    MessageBox::Script::queueYes();
    click(w->Ledger->BtnDel2);
    // The recomputation starts from the stored premium, whatever the screen shows now.
    type(w->Contract->CeCoverage[0], QStringLiteral("1"));
    selectLedgerRow(QStringLiteral("납부"), QStringLiteral("2024-02-10"));
    MessageBox::Script::queueYes();
    click(w->Ledger->BtnDel);
    // With both 02-10 rows gone, the remaining balances are 800,000 and 400,000 again, and the
    // counts fall back to two payments, no change and a real premium of 1,200,000.
    EXPECT_EQ(ledger(key), (QStringList{QStringLiteral("납부|2024-01-10|0|400000|800000"),
                                        QStringLiteral("납부|2024-03-10|0|400000|400000")}));
    EXPECT_EQ(column(QStringLiteral("select UseNabIb, HwanKeub, RealCoin from BoHeom")), QStringList{QStringLiteral("2|0|1200000")});
    EXPECT_EQ(w->Contract->CeRealSum->value(), 1200000);
}

TEST_F(FmBoHeomTest, PaymentRowsOfNothingFromOlderSavesAreNotCounted) {
    const qint64 key = contractWithAPayment();
    ASSERT_GT(key, 0);
    // The row of nothing that every save of the older program wrote.
    exec(QStringLiteral("insert into NabBuKeum (AddNo, GuBun, YoungSuDate, PayWay, ChangeMoney, NabBuMoney, RemainMoney) "
                        "values (:P1, '납부', '2024-02-01', '현금', 0, 0, 800000)"),
         {QString::number(key)});
    pay(QStringLiteral("2024-03-10"), 400000);
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정하였습니다.")});
    EXPECT_EQ(column(QStringLiteral("select UseNabIb, HwanKeub, RealCoin from BoHeom")), QStringList{QStringLiteral("2|0|1200000")});
    EXPECT_EQ(w->Contract->CeUseNabIb->value(), 2);
    EXPECT_EQ(ledger(key).last(), QStringLiteral("납부|2024-03-10|0|400000|400000"));
}

// Deleting ledger rows clears the matching inputs, so a later save of other contract fields cannot
// write the deleted payment or change back from them.
TEST_F(FmBoHeomTest, ADeletedLedgerRowIsNotWrittenBackByTheNextSave) {
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    fillContract(1200000);
    pay(QStringLiteral("2024-01-10"), 400000);
    save();
    pay(QStringLiteral("2024-03-10"), 400000);
    typeDate(w->Ledger->DeChangeDate, QStringLiteral("2024-02-10"));
    type(w->Ledger->CeChangeMoney, QStringLiteral("-30000"));
    save();
    const qint64 key = w->LoadedKey();
    // A fresh search loads the newest payment and the change into the ledger inputs. The asserts
    // confirm this, since those inputs would write the rows back if the deletes did not clear
    // them.
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    ASSERT_EQ(w->Ledger->DeNabBu->dateText(), QStringLiteral("2024-03-10")) << "the latest payment is loaded";
    ASSERT_EQ(w->Ledger->DeChangeDate->dateText(), QStringLiteral("2024-02-10"));

    selectLedgerRow(QStringLiteral("납부"), QStringLiteral("2024-03-10"));
    MessageBox::Script::queueYes();
    click(w->Ledger->BtnDel);
    selectLedgerRow(QStringLiteral("변경"), QStringLiteral("2024-02-10"));
    MessageBox::Script::queueYes();
    click(w->Ledger->BtnDel2);
    EXPECT_TRUE(w->Ledger->DeNabBu->isEmpty());
    EXPECT_TRUE(w->Ledger->DeChangeDate->isEmpty());
    // Something else of the contract changed: the deleted rows stay deleted.
    type(w->Contract->EdInSuNo, QStringLiteral("P-1"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정하였습니다.")});
    EXPECT_EQ(ledger(key), QStringList{QStringLiteral("납부|2024-01-10|0|400000|800000")});
    EXPECT_EQ(column(QStringLiteral("select UseNabIb, HwanKeub, RealCoin from BoHeom")), QStringList{QStringLiteral("1|0|1200000")});
}

// Typing 0 over a stored payment is refused, so that the user deletes rows with the delete button.
TEST_F(FmBoHeomTest, APaidRowSetToNothingIsRefusedNotReportedAsSaved) {
    const qint64 key = contractWithAPayment();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    ASSERT_EQ(w->Ledger->CeNabBuMoney->value(), 400000) << "the latest payment is loaded";

    type(w->Contract->EdInSuNo, QStringLiteral("P-1"));
    type(w->Ledger->CeNabBuMoney, QStringLiteral("0"));
    save();
    // The whole save stops at this check: focus moves to the amount, the ledger is unchanged, and
    // the InSuNo typed in the same save is not stored either.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("이미 등록된 납부일의 납부 금액을 0으로 저장할 수 없습니다.\r\r이 납부 자료를 "
                                                  "지우려면 목록에서 선택한 후 \"보험료 삭제\"를 누르세요.")});
    EXPECT_EQ(w->focusWidget(), w->Ledger->CeNabBuMoney);
    EXPECT_EQ(ledger(key), QStringList{QStringLiteral("납부|2024-01-10|0|400000|800000")});
    EXPECT_EQ(scalarOf("select coalesce(InSuNo, '') from BoHeom"), QString()) << "nothing of the save is written";

    // Another amount on the same date changes that row.
    type(w->Ledger->CeNabBuMoney, QStringLiteral("250000"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정하였습니다.")});
    // Editing the amount on the same date updates that row and does not add one: 1,200,000 −
    // 250,000 = 950,000.
    EXPECT_EQ(ledger(key), QStringList{QStringLiteral("납부|2024-01-10|0|250000|950000")});
    EXPECT_EQ(scalarOf("select InSuNo from BoHeom"), QStringLiteral("P-1"));
}

// The way of payment goes back to item 0 when the inputs are cleared. A payment typed over a
// loaded one keeps that one's way, and a saved payment reloads with its own way.
TEST_F(FmBoHeomTest, PaymentsSavedOneAfterAnotherKeepTheirWayOfPayment) {
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    fillContract(1200000);
    EXPECT_EQ(w->Ledger->RgPayWay->itemIndex(), 0) << "cleared inputs show 현금";
    pay(QStringLiteral("2024-01-10"), 400000);
    save();
    EXPECT_EQ(w->Ledger->RgPayWay->itemIndex(), 0) << "the saved payment is loaded with its way";
    // The next payment typed over the one shown.
    typeDate(w->Ledger->DeNabBu, QStringLiteral("2024-02-10"));
    type(w->Ledger->CeNabBuMoney, QStringLiteral("300000"));
    save();
    EXPECT_EQ(w->Ledger->RgPayWay->itemIndex(), 0);
    // Cleared first, then paid by card.
    pay(QStringLiteral("2024-03-10"), 100000);
    EXPECT_EQ(w->Ledger->RgPayWay->itemIndex(), 0);
    // Only the 03-10 payment is switched to item 1. The next pay() clears the inputs, so 04-10
    // goes back to item 0, as the listing below shows.
    QTest::mouseClick(w->Ledger->RgPayWay->item(1), Qt::LeftButton);
    save();
    EXPECT_EQ(w->Ledger->RgPayWay->itemIndex(), 1);
    pay(QStringLiteral("2024-04-10"), 100000);
    save();
    EXPECT_EQ(column(QStringLiteral("select YoungSuDate, PayWay from NabBuKeum order by YoungSuDate")),
              (QStringList{QStringLiteral("2024-01-10|현금"), QStringLiteral("2024-02-10|현금"), QStringLiteral("2024-03-10|카드"),
                           QStringLiteral("2024-04-10|현금")}));
    selectLedgerRow(QStringLiteral("납부"), QStringLiteral("2024-03-10"));
    // Return on a grid row loads that payment into the inputs, together with its stored way.
    QTest::keyClick(w->Ledger->GridNabBu->view(), Qt::Key_Return);
    EXPECT_EQ(w->Ledger->RgPayWay->itemIndex(), 1);
}

TEST_F(FmBoHeomTest, AContractDeletedOnAnotherPcIsSaidToBeGoneAndAddedAgainOnlyWhenAsked) {
    // The alarm's date differs from the contract's end, so each save asks whether to move the
    // alarm. The queued answers rely on that question coming first.
    exec(QStringLiteral("insert into Alarm (AlarmName, GuBun) values ('보험만기', '만기일')"));
    exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, RunValue, "
                        "AlarmFree) values (:P1, '보험만기', '일자', '당일', ' ', '2023-12-31', 0, '2023-12-31', 0)"),
         {kBoHeomCar});
    const QString gone = QStringLiteral("불러온 보험 계약이 다른 PC에서 삭제되어 저장하지 않았습니다.\r\r다시 저장하면 화면의 내용으로 "
                                        "새 계약을 추가합니다.");
    const auto deleteElsewhere = [this] {
        exec(QStringLiteral("delete from NabBuKeum"));
        exec(QStringLiteral("delete from BoHeom"));
    };
    // The contract vanishes either before the save starts, or inside the alarm question's answer,
    // after the save has begun but before it writes.
    const struct Case {
        const char *what;
        bool whileAsked;   // deleted while the alarm question is open, else before the save
    } cases[] = {{"deleted before the save", false}, {"deleted while the save asks", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        deleteElsewhere();
        // The alarm date is reset before each case and after the first save, so that every save
        // asks the same question and the queued answers line up.
        exec(QStringLiteral("update CarAlarm set RealValue='2023-12-31', RunValue='2023-12-31'"));
        delete w.data();
        open();
        find(kBoHeomCar, QStringLiteral("2024-01-05"));
        fillContract(1200000);
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->btnSave);
        ASSERT_EQ(shown().last(), QStringLiteral("추가하였습니다."));
        exec(QStringLiteral("update CarAlarm set RealValue='2023-12-31', RunValue='2023-12-31'"));
        type(w->Contract->EdInSuNo, QStringLiteral("P-2"));
        pay(QStringLiteral("2024-02-10"), 300000);
        if (c.whileAsked) {
            MessageBox::Script::clear();
            // The Yes answer runs deleteElsewhere when the question is answered, so the save goes
            // on against a contract that is no longer there. Two messages follow: the question,
            // then the message that the contract is gone.
            MessageBox::Script::queueAnswer(QMessageBox::Yes, deleteElsewhere);
            click(w->btnSave);
            ASSERT_EQ(shown().size(), 2);
            EXPECT_EQ(shown()[1], gone);
        } else {
            deleteElsewhere();
            save();
            EXPECT_EQ(shown(), QStringList{gone});
        }
        // A vanished contract stops the whole save: no rows come back, the alarm date stays put
        // despite the Yes, and the key drops to 0, which makes the next save an add.
        EXPECT_EQ(app.count(QStringLiteral("BoHeom")), 0) << "nothing written";
        EXPECT_EQ(app.count(QStringLiteral("NabBuKeum")), 0);
        EXPECT_EQ(scalarOf("select RealValue from CarAlarm"), QStringLiteral("2023-12-31"));
        EXPECT_EQ(w->LoadedKey(), 0);
        EXPECT_EQ(w->Contract->EdInSuNo->text(), QStringLiteral("P-2")) << "what was typed stays";

        // Saved again: a new contract of what the screen shows, the typed payment with it.
        MessageBox::Script::clear();
        // No leaves the alarm alone this time. The re-add stores the screen's contract and the
        // typed payment, 1,200,000 − 300,000 = 900,000.
        MessageBox::Script::queueNo();
        click(w->btnSave);
        EXPECT_EQ(shown().last(), QStringLiteral("추가하였습니다."));
        EXPECT_EQ(column(QStringLiteral("select InSuNo, ToTalCoin from BoHeom")), QStringList{QStringLiteral("P-2|1200000")});
        EXPECT_EQ(ledger(w->LoadedKey()), QStringList{QStringLiteral("납부|2024-02-10|0|300000|900000")});
    }
}

// Date checks run before any check of how the dates and sums fit together. The mixed cases below
// therefore expect the date message even when another rule is broken too.
TEST_F(FmBoHeomTest, DatesAreCheckedBeforeAnythingIsWritten) {
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    fillContract(500000);
    struct Case {
        const char *what;
        std::function<void()> typeIt;
        QString message;
    } cases[] = {
        {"cover ends before it starts", [&] { typeDate(w->Contract->DeGiGan2, QStringLiteral("2023-12-31")); },
         QStringLiteral("보험 종료일이 보험 시작일보다 앞설 수 없습니다. 바르게 입력하세요")},
        {"no real end date", [&] { typeDate(w->Contract->DeGiGan2, QStringLiteral("2024-02-30")); },
         QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"an amount without its date", [&] { pay(QString(), 1000); },
         QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"half a change date", [&] { typeDate(w->Ledger->DeChangeDate, QStringLiteral("2024-03")); },
         QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        // The dates are checked before how they and the sums go together.
        {"a half change date and a cover that ends before it starts",
         [&] {
             typeDate(w->Contract->DeGiGan2, QStringLiteral("2023-12-31"));
             typeDate(w->Ledger->DeChangeDate, QStringLiteral("2024-03"));
         },
         QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"an amount without its date and no real next instalment",
         [&] {
             typeDate(w->Contract->DeBunNab, QStringLiteral("2024-02-30"));
             pay(QString(), 1000);
         },
         QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"an amount without its date and a total past its column",
         [&] {
             // Two coverages, 9,999,999,999,999 and 1, would pass the 13-place total. The missing
             // payment date still wins, because dates are checked first.
             fillContract(9999999999999);
             w->Contract->RgCoverage[1]->setItemIndex(0);
             type(w->Contract->CeCoverage[1], QStringLiteral("1"));
             pay(QString(), 1000);
         },
         QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The contract, the instalment date and both ledger inputs are reset first, so each case
        // starts from a valid screen with only its own fault typed in.
        fillContract(500000);
        w->Contract->DeBunNab->clearDate();
        click(w->Ledger->BtnClear);
        click(w->Ledger->BtnClear2);
        c.typeIt();
        save();
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(app.count(QStringLiteral("BoHeom")), 0);
    }
    // Nothing paid needs no date.
    fillContract(500000);
    w->Contract->DeBunNab->clearDate();
    click(w->Ledger->BtnClear);
    click(w->Ledger->BtnClear2);
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    EXPECT_EQ(app.count(QStringLiteral("NabBuKeum")), 0);
}

// One contract per vehicle and date, whichever user made it. The database itself refuses a second
// row for the same pair, and the window refuses it with its own message.
TEST_F(FmBoHeomTest, OneContractPerVehicleAndDateWhoeverMadeIt) {
    exec(QStringLiteral("insert into BoHeom (AddNo, UserNo, CarNo, GyeYakDate, GiGanDate1, GiGanDate2, ToTalCoin) "
                        "values (41, 'LEE', :P1, '2024-01-05', '2024-01-05', '2025-01-04', 100)"),
         {kBoHeomCar});
    EXPECT_THROW(exec(QStringLiteral("insert into BoHeom (AddNo, CarNo, GyeYakDate) values (42, :P1, '2024-01-05')"), {kBoHeomCar}),
                 std::exception);
    // A grade-C user is not shown LEE's contract, yet still cannot save one on the same date.
    app.loginAs(QStringLiteral("PARK"), GradeC());
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    EXPECT_EQ(w->LoadedKey(), 0) << "another user's contract is not shown";
    fillContract(300000);
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("동일한 일자의 계약건이 다른 사용자에게 등록되어 있습니다. 계약일을 바꾸어 입력하세요.")});
    EXPECT_EQ(app.count(QStringLiteral("BoHeom")), 1);

    // A date of his own: his contract, with a key past every stored one.
    typeDate(w->Contract->DeGyeYakDay, QStringLiteral("2024-01-06"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    // Keys come from a sequence: with 41 stored, PARK's contract gets 42. Deleting it does not
    // give 42 out again, so the next key is 43.
    EXPECT_EQ(scalarOf("select AddNo || '|' || UserNo from BoHeom where GyeYakDate='2024-01-06'"), QStringLiteral("42|PARK"));
    exec(QStringLiteral("delete from BoHeom where AddNo=42"));
    EXPECT_EQ(ReadNextContractKey(conn()), 43) << "a deleted key is not handed out again";

    // A database from before the sequence gets it at the start.
    delete w.data();
    // With the sequence dropped, the upgrade creates it again, starting past the largest stored
    // key. Only 41 is left, so the next key is 42.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("DROP SEQUENCE BOHEOM_ADDNO"));
    ASSERT_TRUE(qz::test::upgradeFromScratch(conn()).ok);
    open();
    EXPECT_EQ(ReadNextContractKey(conn()), 42) << "past the largest stored key";
}

// Changing the contract date on a loaded contract adds a new contract with none of the old one's
// ledger rows. Typing the old date back loads the old contract instead of adding another.
TEST_F(FmBoHeomTest, ADateMovedOnALoadedContractAddsOneWithOnlyWhatWasTypedSince) {
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    fillContract(900000);
    pay(QStringLiteral("2024-01-10"), 300000);
    typeDate(w->Ledger->DeChangeDate, QStringLiteral("2024-01-20"));
    type(w->Ledger->CeChangeMoney, QStringLiteral("5000"));
    save();
    const qint64 first = w->LoadedKey();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    EXPECT_EQ(w->Ledger->DeNabBu->dateText(), QStringLiteral("2024-01-10")) << "the latest payment is loaded";
    EXPECT_EQ(w->Ledger->DeChangeDate->dateText(), QStringLiteral("2024-01-20"));

    // Another date typed over the loaded contract: a second contract, without the first one's rows.
    typeDate(w->Contract->DeGyeYakDay, QStringLiteral("2025-01-05"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    const qint64 second = w->LoadedKey();
    EXPECT_NE(second, first);
    EXPECT_EQ(app.count(QStringLiteral("BoHeom")), 2);
    EXPECT_TRUE(ledger(second).isEmpty());
    EXPECT_EQ(ledger(first).size(), 2);

    // Back on the first contract's date: it is the one changed.
    typeDate(w->Contract->DeGyeYakDay, QStringLiteral("2024-01-05"));
    save();
    // A save on a date that already holds a contract writes nothing. It loads that contract, and
    // the following save modifies it.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("동일한 일자의 계약건이 존재합니다. 자료를 불러옵니다.")});
    EXPECT_EQ(w->LoadedKey(), first);
    type(w->Contract->EdInSuNo, QStringLiteral("P-77"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정하였습니다.")});
    // In this fresh database the first contract added got key 1.
    EXPECT_EQ(scalarOf("select InSuNo from BoHeom where AddNo=1"), QStringLiteral("P-77"));
}

// Alarms linked to a contract follow the latest contract's expiry and instalment dates on save and
// on delete, each after asking the user.
TEST_F(FmBoHeomTest, LinkedAlarmsFollowTheSaveAndTheDelete) {
    exec(QStringLiteral("insert into Alarm (AlarmName, GuBun) values ('보험만기', '만기일')"));
    exec(QStringLiteral("insert into Alarm (AlarmName, GuBun) values ('분납', '분납일')"));
    exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, RunValue, "
                        "AlarmFree) values (:P1, '보험만기', '일자', '이전', ' ', '2023-12-31', 10, '2023-12-21', 1)"),
         {kBoHeomCar});
    exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, RunValue, "
                        "AlarmFree) values (:P1, '분납', '일자', '당일', ' ', '2024-01-01', 0, '2024-01-01', 0)"),
         {kBoHeomCar});
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    fillContract(100000, QStringLiteral("2024-12-31"), QStringLiteral("2024-04-05"));
    MessageBox::Script::queueYes();
    MessageBox::Script::queueYes();
    // The two Yes answers move both alarms: the expiry rule's date becomes 2024-12-31 and, 10 days
    // before, fires on 2024-12-21 with AlarmFree cleared; the same-day instalment rule moves to
    // 2024-04-05.
    save();
    ASSERT_EQ(shown().size(), 3);
    EXPECT_EQ(shown()[0], QStringLiteral("알람명칭 : 보험만기,  알람 보험 만기일 : 2023-12-31,  현재 차량 최근 보험 만기일 : "
                                         "2024-12-31\r\r보험 만기일이 다릅니다.  자동으로 최근 보험 만기일로 알람 설정을 변경할까요?"));
    EXPECT_EQ(shown()[2], QStringLiteral("추가하였습니다."));
    EXPECT_EQ(column(QStringLiteral("select AlarmName, RealValue, RunValue, AlarmFree from CarAlarm order by AlarmName")),
              (QStringList{QStringLiteral("보험만기|2024-12-31|2024-12-21|0"), QStringLiteral("분납|2024-04-05|2024-04-05|0")}));

    // An older contract with a later instalment date: the latest contract's date counts.
    exec(QStringLiteral("insert into BoHeom (AddNo, CarNo, GyeYakDate, GiGanDate1, GiGanDate2, BunNabDate, ToTalCoin) "
                        "values (99, :P1, '2023-01-05', '2023-01-05', '2024-01-04', '2024-09-01', 0)"),
         {kBoHeomCar});
    // Contract 99 is older but carries a later instalment date. Nothing is asked, because the
    // alarms follow the latest contract, whose dates already match them.
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정하였습니다.")}) << "nothing differs, nothing is asked";

    // The newer contract deleted: the rules move back to what is left.
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();   // delete?
    MessageBox::Script::queueYes();   // expiry
    MessageBox::Script::queueNo();    // instalment
    // After the delete, contract 99 is the latest left: the expiry alarm moves to its end,
    // 2024-01-04. The instalment alarm was answered No and keeps 2024-04-05. The delete also
    // clears the screen.
    click(w->BtnBoDel);
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(app.count(QStringLiteral("BoHeom")), 1);
    EXPECT_EQ(app.count(QStringLiteral("NabBuKeum")), 0);
    EXPECT_EQ(column(QStringLiteral("select AlarmName, RealValue from CarAlarm order by AlarmName")),
              (QStringList{QStringLiteral("보험만기|2024-01-04"), QStringLiteral("분납|2024-04-05")}));
    EXPECT_EQ(w->LoadedKey(), 0);
    EXPECT_TRUE(w->Contract->EdCarNo->text().isEmpty());

    // The last contract deleted: no date is left, and each live rule is offered for release, not moved or deleted.
    exec(QStringLiteral("insert into Alarm (AlarmName, GuBun) values ('만기점검', '만기일')"));
    // This rule is already released (AlarmFree 1), so deleting the last contract must not ask
    // about it.
    exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, RunValue, "
                        "AlarmFree) values (:P1, '만기점검', '일자', '당일', ' ', '2024-01-04', 0, '2024-01-04', 1)"),
         {kBoHeomCar});
    find(kBoHeomCar, QStringLiteral("2023-01-05"));
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();   // delete?
    MessageBox::Script::queueYes();   // release the expiry rule
    MessageBox::Script::queueNo();    // keep the instalment rule
    click(w->BtnBoDel);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 보험 자료를 삭제 하시겠습니까?"),
                                    QStringLiteral("알람명칭 : 보험만기,  알람 보험 만기일 : 2024-01-04,  현재 차량 최근 보험 만기일 : "
                                                   "없음\r\r보험 만기일이 남아 있지 않습니다.  이 알람의 발생을 해제할까요?"),
                                    QStringLiteral("알람명칭 : 분납,  알람 보험 분납일 : 2024-04-05,  현재 차량 최근 보험 분납일 : "
                                                   "없음\r\r보험 분납일이 남아 있지 않습니다.  이 알람의 발생을 해제할까요?")}))
        << "a rule released already is not asked about";
    EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    EXPECT_EQ(app.count(QStringLiteral("BoHeom")), 0);
    // Release sets AlarmFree and leaves RealValue as it was. RunValue for the expiry rule comes
    // out as 2024-01-04 less its 10 days.
    EXPECT_EQ(column(QStringLiteral("select AlarmName, RealValue, RunValue, AlarmFree from CarAlarm order by AlarmName")),
              (QStringList{QStringLiteral("만기점검|2024-01-04|2024-01-04|1"), QStringLiteral("보험만기|2024-01-04|2023-12-25|1"),
                           QStringLiteral("분납|2024-04-05|2024-04-05|0")}));
}

// A renewal copies the parties and the insurer into a new, unsaved contract (key 0), with empty
// sums and cover dates. A search on a date without a contract loads the latest contract instead.
TEST_F(FmBoHeomTest, RenewalKeepsThePartiesAndSearchFindsTheLatestContract) {
    open();
    find(kBoHeomCar, QStringLiteral("2023-03-01"));
    fillContract(100000);
    type(w->Contract->EdGyeYakJa, QStringLiteral("홍길동"));
    // This copies the contract holder into the insured person's field.
    click(w->BtnSameAdd);
    EXPECT_EQ(w->Contract->EdPiBoHeomJa->text(), QStringLiteral("홍길동"));
    w->Contract->RgUserAge->setItemIndex(2);
    save();
    click(w->BitBtn1);
    ASSERT_TRUE(w->Renewal->isVisible());
    typeDate(w->Renewal->DeJaeGyeYak, QStringLiteral("2024-03-01"));
    click(w->Renewal->BtnJaeGyeYak);
    EXPECT_EQ(w->LoadedKey(), 0);
    EXPECT_EQ(w->Contract->EdGyeYakJa->text(), QStringLiteral("홍길동"));
    EXPECT_EQ(w->Contract->EdInSuCompany->text(), QStringLiteral("한빛화재"));
    EXPECT_EQ(w->Contract->CeSum->value(), 0);
    EXPECT_TRUE(w->Contract->DeGiGan1->isEmpty());
    typeDate(w->Contract->DeGiGan1, QStringLiteral("2024-03-01"));
    typeDate(w->Contract->DeGiGan2, QStringLiteral("2025-02-28"));
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    EXPECT_EQ(scalarOf("select UserAge || '|' || PiBoHeomJa from BoHeom where GyeYakDate='2024-03-01'"),
              QStringLiteral("24세|홍길동"));

    MessageBox::Script::clear();
    find(kBoHeomCar, QStringLiteral("2024-06-01"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("해당 계약일의 자료가 없어서 최근 계약건을 불러옵니다.")});
    EXPECT_EQ(w->Contract->DeGyeYakDay->dateText(), QStringLiteral("2024-03-01"));

    // Renewal onto a date that has a contract loads it.
    MessageBox::Script::clear();
    click(w->BitBtn1);
    typeDate(w->Renewal->DeJaeGyeYak, QStringLiteral("2023-03-01"));
    click(w->Renewal->BtnJaeGyeYak);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("재계약일에 해당하는 자료가 있습니다. 불러옵니다.")});
    EXPECT_EQ(w->Contract->DeGyeYakDay->dateText(), QStringLiteral("2023-03-01"));
    EXPECT_NE(w->LoadedKey(), 0);
}

// A user who sees only his own contracts renews onto a date on which another user
// holds a contract of the vehicle: refused as his save is, nothing loaded, the
// renewal date as typed.
TEST_F(FmBoHeomTest, ARenewalOntoAnotherUsersDateIsRefusedAsTheSaveIs) {
    exec(QStringLiteral("insert into BoHeom (AddNo, UserNo, CarNo, GyeYakDate, GiGanDate1, GiGanDate2, InsuCompany, ToTalCoin) "
                        "values (41, 'LEE', :P1, '2024-03-01', '2024-03-01', '2025-02-28', '남의화재', 100)"),
         {kBoHeomCar});
    app.loginAs(QStringLiteral("PARK"), GradeC());
    open();
    find(kBoHeomCar, QStringLiteral("2023-03-01"));
    fillContract(100000);
    save();
    ASSERT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    const qint64 own = w->LoadedKey();

    MessageBox::Script::clear();
    click(w->BitBtn1);
    typeDate(w->Renewal->DeJaeGyeYak, QStringLiteral("2024-03-01"));
    click(w->Renewal->BtnJaeGyeYak);
    // The renewal stays open with its date, and PARK's own contract is still the one loaded.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("동일한 일자의 계약건이 다른 사용자에게 등록되어 있습니다. 계약일을 바꾸어 "
                                                  "입력하세요.")});
    EXPECT_TRUE(w->Renewal->isVisible());
    EXPECT_EQ(w->Renewal->DeJaeGyeYak->dateText(), QStringLiteral("2024-03-01")) << "the renewal date stays as typed";
    EXPECT_EQ(w->LoadedKey(), own) << "his own contract stays loaded";
    EXPECT_EQ(w->Contract->DeGyeYakDay->dateText(), QStringLiteral("2023-03-01"));
    EXPECT_EQ(w->Contract->EdInSuCompany->text(), QStringLiteral("한빛화재"));

    // Another date renews as before.
    MessageBox::Script::clear();
    typeDate(w->Renewal->DeJaeGyeYak, QStringLiteral("2024-03-02"));
    click(w->Renewal->BtnJaeGyeYak);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->LoadedKey(), 0);
    EXPECT_EQ(w->Contract->DeGyeYakDay->dateText(), QStringLiteral("2024-03-02"));
}

// The sums the window works out from its fields and stores keep to their columns'
// 13 places, refused with the fields' own message before anything is written.
TEST_F(FmBoHeomTest, SumsPastTheirColumnsAreRefusedWithTheFieldsMessage) {
    // Each column holds 13 places, so the limits are ±9,999,999,999,999.
    const QString tooLarge = QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    const QString tooSmall = QStringLiteral("금액이 너무 작습니다. -9,999,999,999,999 이상으로 입력하세요.");
    const QString most = QStringLiteral("9999999999999");
    const struct Case {
        const char *what;
        std::function<void()> typeIt;
        QString said;
        bool stored;   // a contract stored before (with a payment of 9,999,999,999,999)
    } cases[] = {
        {"two coverages make a total of 14 places",
         [&] {
             w->Contract->RgCoverage[1]->setItemIndex(0);
             type(w->Contract->CeCoverage[1], most);
         },
         QStringLiteral("총 보험료가 너무 큽니다. 9,999,999,999,999 이하로 입력하세요."), false},
        {"a premium change makes the real total pass", [&] {
             // A change of +1 on a total of 9,999,999,999,999 brings the real premium to
             // 10,000,000,000,000.
             typeDate(w->Ledger->DeChangeDate, QStringLiteral("2024-02-01"));
             type(w->Ledger->CeChangeMoney, QStringLiteral("1"));
         },
         tooLarge, false},
        {"a second payment takes the balance below", [&] { pay(QStringLiteral("2024-01-11"), 9999999999999); }, tooSmall,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("delete from NabBuKeum"));
        exec(QStringLiteral("delete from BoHeom"));
        delete w.data();
        open();
        find(kBoHeomCar, QStringLiteral("2024-01-05"));
        if (c.stored) {
            fillContract(1);
            pay(QStringLiteral("2024-01-10"), 9999999999999);
            save();
            ASSERT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
        } else {
            fillContract(9999999999999);
        }
        // Snapshots taken before the refused save; the rows must come back unchanged.
        const QStringList before = column(QStringLiteral("select AddNo, ToTalCoin, RealCoin from BoHeom"));
        const QStringList ledgerBefore = column(QStringLiteral("select AddNo, GuBun, YoungSuDate, RemainMoney from NabBuKeum"));
        c.typeIt();
        save();
        EXPECT_EQ(shown(), QStringList{c.said});
        EXPECT_EQ(column(QStringLiteral("select AddNo, ToTalCoin, RealCoin from BoHeom")), before) << "nothing written";
        EXPECT_EQ(column(QStringLiteral("select AddNo, GuBun, YoungSuDate, RemainMoney from NabBuKeum")), ledgerBefore);
    }

    // Thirteen places are whole.
    delete w.data();
    exec(QStringLiteral("delete from NabBuKeum"));
    exec(QStringLiteral("delete from BoHeom"));
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    fillContract(9999999999999);
    save();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});
    EXPECT_EQ(column(QStringLiteral("select ToTalCoin, RealCoin from BoHeom")),
              QStringList{QStringLiteral("9999999999999|9999999999999")});
}

// The four rates are NUMERIC(9,2): seven places before the point, refused as they are typed.
TEST_F(FmBoHeomTest, RatesTakeSevenPlacesBeforeThePoint) {
    open();
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    // Each rate takes 1,234,567; an eighth digit is refused while typing, and the value stays as
    // it was.
    for (qz::ui::DecimalEdit *rate : {w->Contract->CeGaIb, w->Contract->CeDaeIn, w->Contract->CeImui, w->Contract->CeStand}) {
        SCOPED_TRACE(rate->objectName().toStdString());
        MessageBox::Script::clear();
        type(rate, QStringLiteral("1234567"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        type(rate, QStringLiteral("12345678"));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("비율이 너무 큽니다. 9,999,999 이하로 입력하세요.")});
        EXPECT_EQ(rate->valueText(), QStringLiteral("1234567")) << "the eighth place is not taken";
    }
}

TEST_F(FmBoHeomTest, CoveragesMakeTheTotalAndEarlierContractsAreListed) {
    open();
    find(kBoHeomCar, QStringLiteral("2023-03-01"));
    // A coverage's premium is enabled only while its tick is item 0. Switching to item 1 zeroes
    // the premium and takes it out of the total: 450,000 → 300,000.
    EXPECT_FALSE(w->Contract->CeCoverage[2]->isEnabled());
    for (int i : {0, 2}) w->Contract->RgCoverage[i]->setItemIndex(0);
    EXPECT_TRUE(w->Contract->CeCoverage[2]->isEnabled());
    type(w->Contract->CeCoverage[0], QStringLiteral("300000"));
    type(w->Contract->CeCoverage[2], QStringLiteral("150000"));
    EXPECT_EQ(w->Contract->CeSum->value(), 450000);
    w->Contract->RgCoverage[2]->setItemIndex(1);
    EXPECT_EQ(w->Contract->CeCoverage[2]->value(), 0);
    EXPECT_EQ(w->Contract->CeSum->value(), 300000);

    // No contract of the vehicle yet.
    click(w->BtnOldData);
    EXPECT_EQ(shown(), QStringList{kBoHeomCar + QStringLiteral(" 차량 관련 자료가 없습니다.\r\r모든 차량의 이전자료를 불러오려면 "
                                                       "화면지우기를 누른후에 클릭해 주세요.")});
    typeDate(w->Contract->DeGiGan1, QStringLiteral("2023-03-01"));
    typeDate(w->Contract->DeGiGan2, QStringLiteral("2024-02-28"));
    save();
    typeDate(w->Contract->DeGyeYakDay, QStringLiteral("2024-03-01"));
    save();
    EXPECT_EQ(column(QStringLiteral("select GyeYakDate, DaeIn1, DaeMul, ToTalCoin from BoHeom order by GyeYakDate")),
              (QStringList{QStringLiteral("2023-03-01|1|0|300000"), QStringLiteral("2024-03-01|1|0|300000")}));
    MessageBox::Script::clear();
    click(w->BtnOldData);
    ASSERT_TRUE(w->GridDay->isVisible());
    ASSERT_EQ(w->GridDay->rowCount(), 2);
    // The grid lists the newest contract first. Return on the second row loads the 2023 contract
    // and closes the grid.
    EXPECT_EQ(w->GridDay->model()->field(0, QStringLiteral("GYEYAKDATE")).asText(), QStringLiteral("2024-03-01"));
    w->GridDay->setCurrentRow(1);
    QTest::keyClick(w->GridDay->view(), Qt::Key_Return);
    EXPECT_FALSE(w->GridDay->isVisible());
    EXPECT_EQ(w->Contract->DeGyeYakDay->dateText(), QStringLiteral("2023-03-01"));
    EXPECT_NE(w->LoadedKey(), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

// The window is checked at the size of the main window's work area: the key label shows only while
// the vehicle name has focus, the period fields fit their whole text, and a coverage tick moves
// focus on.
TEST_F(FmBoHeomTest, TheKeyShowsBesideTheNameACoverageTickMovesOnAndPeriodsShowWholeYears) {
    open();
    // The work area of the main window on a 1280x900 screen.
    w->resize(1264, 760);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
    find(kBoHeomCar, QStringLiteral("2026-01-05"));
    fillContract(500000);
    typeDate(w->Contract->DeGiGan1, QStringLiteral("2026-01-10"));
    typeDate(w->Contract->DeGiGan2, QStringLiteral("2027-01-10"));
    save();
    ASSERT_EQ(shown(), QStringList{QStringLiteral("추가하였습니다.")});

    EXPECT_FALSE(w->Contract->Lb_ConsulCode->isVisible());
    w->Contract->EdCarName->setFocus();
    EXPECT_TRUE(w->Contract->Lb_ConsulCode->isVisible());
    EXPECT_EQ(w->Contract->Lb_ConsulCode->text(), QString::number(w->LoadedKey()));
    w->Contract->EdInSuNo->setFocus();
    EXPECT_FALSE(w->Contract->Lb_ConsulCode->isVisible());

    // The whole date and time show, from the first digit to the last.
    type(w->Contract->MeStart, QStringLiteral("0930"));
    type(w->Contract->MeEnd, QStringLiteral("2400"));
    for (QLineEdit *period : std::initializer_list<QLineEdit *>{w->Contract->DeGiGan1, w->Contract->MeStart, w->Contract->DeGiGan2, w->Contract->MeEnd}) {
        SCOPED_TRACE(period->objectName().toStdString());
        // The cursor is put at the start and the position just inside the right edge is read. If
        // that equals the text length, the last character is in view, so nothing is cut off.
        period->home(false);
        EXPECT_EQ(period->cursorPositionAt(QPoint(period->width() - 4, period->height() / 2)), period->text().size())
            << period->width();
    }

    // A tick moves on: "가입" to the premium it enables, "미가입" to the next coverage, the last one to the payment.
    const struct {
        int coverage, item;
        QWidget *then;
    } ticks[] = {
        {2, 0, w->Contract->CeCoverage[2]},
        {2, 1, w->Contract->RgCoverage[3]->item(1)},
        {InsuranceCoverages - 1, 1, w->Ledger->DeNabBu},
    };
    for (const auto &t : ticks) {
        // Coverage and item are packed into one trace number, e.g. 21 for coverage 2, item 1.
        SCOPED_TRACE(t.coverage * 10 + t.item);
        QTest::mouseClick(w->Contract->RgCoverage[t.coverage]->item(t.item), Qt::LeftButton);
        EXPECT_EQ(w->Contract->RgCoverage[t.coverage]->itemIndex(), t.item);
        EXPECT_EQ(QApplication::focusWidget(), t.then);
    }
    // A search's fill moves nothing.
    find(kBoHeomCar, QStringLiteral("2026-01-05"));
    EXPECT_EQ(w->Contract->RgCoverage[0]->itemIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->Contract->EdInSuNo);
}

// A contract or its ledger written elsewhere, or the connection reopened by another
// window: the contract shown is read again as it was searched, unless something was
// typed into it since; then what is typed stays.
TEST_F(FmBoHeomTest, AContractWrittenElsewhereIsReadAgainUnlessTypedInto) {
    // A loaded contract that was not typed into is read again when its rows change or when the
    // connection is reopened. Once a contract field or a payment is typed, outside changes no
    // longer replace the screen.
    const qint64 key = contractWithAPayment();
    ASSERT_GT(key, 0);
    MessageBox::Script::clear();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
    w->Contract->EdBiGo2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->Contract->EdBiGo2);
    exec(QStringLiteral("update BoHeom set InSuCompany='다른화재' where AddNo=%1").arg(key));
    qz::test::settle();
    EXPECT_EQ(w->Contract->EdInSuCompany->text(), QStringLiteral("다른화재"));
    EXPECT_EQ(QApplication::focusWidget(), w->Contract->EdBiGo2) << "the focus stays where the user works";
    EXPECT_EQ(w->LoadedKey(), key);

    // Another PC's change comes with the reopen of the connection.
    qz::db::Connection otherPc;
    // A second connection to the same database file stands in for another PC, whose change this
    // window only sees through the reopen below.
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("update BoHeom set InSuUser='새담당' where AddNo=%1").arg(key));
    QWidget other;
    // The shared read connection is dropped and reopened through another widget, so the reread
    // here comes from the reopen, not from this window's own search.
    DM->AdoConnR.disconnect();
    ASSERT_TRUE(qz::ui::searchWithReconnect(&other, DM->AdoConnR, [] {}, QString()).reconnected);
    qz::test::settle();
    EXPECT_EQ(w->Contract->EdInSuUser->text(), QStringLiteral("새담당"));

    // Typing a field marks the contract as edited, so the next outside change to InSuCompany is
    // not shown.
    type(w->Contract->EdInSuTel, QStringLiteral("02-555-0000"));
    exec(QStringLiteral("update BoHeom set InSuCompany='세번째화재' where AddNo=%1").arg(key));
    qz::test::settle();
    EXPECT_EQ(w->Contract->EdInSuTel->text(), QStringLiteral("02-555-0000"));
    EXPECT_EQ(w->Contract->EdInSuCompany->text(), QStringLiteral("다른화재"));
    // A payment typed keeps the contract as shown too.
    click(w->Ledger->BtnClear);
    w->Contract->EdInSuTel->clear();
    pay(QStringLiteral("2024-02-10"), 1000);
    exec(QStringLiteral("update BoHeom set InSuCompany='네번째화재' where AddNo=%1").arg(key));
    qz::test::settle();
    EXPECT_EQ(w->Ledger->CeNabBuMoney->value(), 1000);
    EXPECT_EQ(w->Contract->EdInSuCompany->text(), QStringLiteral("다른화재"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

// Grade B may search and read but every button that writes is disabled, before and after a
// contract is loaded.
TEST_F(FmBoHeomTest, GradeBReadsOnly) {
    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    for (QPushButton *b : {w->BitBtn1, w->BtnBoDel, w->btnSave, w->Ledger->BtnDel2, w->Ledger->BtnClear, w->Ledger->BtnClear2, w->Ledger->BtnDel})
        EXPECT_FALSE(b->isEnabled());
    find(kBoHeomCar, QStringLiteral("2024-01-05"));
    EXPECT_FALSE(w->btnSave->isEnabled());
}

} // namespace
