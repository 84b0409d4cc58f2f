/*
 * Tests drive the TFmCarSupply payment ledger through LedgerWindowFixture. SetUp logs in as KIM
 * with one registered vehicle and one client. Each test opens the window, sets a search period,
 * and picks the vehicle through its lookup so the window has a listed owner. It then adds, changes
 * or deletes payments and checks the rows read back by payments(), the unpaid balance box and the
 * shown messages. acc holds a second ledger window that one test opens; TearDown deletes it first,
 * which does nothing when the test already has.
 */
#include "AccountsFixture.h"
#include "AccountsWindows.h"

#include "accounts/FmCarAcc.h"
#include "accounts/FmCarSupply.h"
#include "platform/db/TableChanges.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "registers/VehicleLookup.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>
#include <QSignalSpy>

using qz::test::addMile;
using qz::test::addPayment;
using qz::ui::MessageBox;

namespace {

const QString kCarSupplyCar = QStringLiteral("경기12가3456");
const QString kCarSupplyClient = QStringLiteral("대한건설");

// A plain record with a defaulted ==, so whole payment lists compare field by field. The field
// order matches what payments() builds.
struct Payment {
    QString key, day, car;
    qint64 amount;
    QString client, remark;
    bool operator==(const Payment &) const = default;
};

// Lets gtest print a failing Payment as readable text instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Payment &p) {
    return os << p.key.toStdString() << " " << p.day.toStdString() << " " << p.car.toStdString() << " " << p.amount
              << " " << p.client.toStdString() << " " << p.remark.toStdString();
}

class FmCarSupplyTest : public qz::test::LedgerWindowFixture<TFmCarSupply> {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeVehicle(kCarSupplyCar, QStringLiteral("홍길동"));
        makeClient(kCarSupplyClient, QStringLiteral("2026-01-02-00001"), QStringLiteral("02-111-2222"));
    }
    void TearDown() override {
        delete acc.data();
        LedgerWindowFixture::TearDown();
    }

    // The vehicle picked from the lookup, which searches.
    void pick(const QString &typed) {
        // Entering partial text such as "12가" opens the lookup, and Return takes the row it has
        // selected. A failed ASSERT here only leaves this helper.
        enter(w->EdCarNo, typed);
        ASSERT_TRUE(w->CarLookup->isOpen()) << typed.toStdString();
        QTest::keyClick(w->CarLookup->numberList()->grid()->view(), Qt::Key_Return);
    }
    // Client and remark default to empty, so a save without them stores empty text, as the second
    // save in the add test shows.
    void save(QPushButton *button, const QString &day, qint64 amount, const QString &client = {},
              const QString &remark = {}) {
        qz::test::typeDate(w->DeWorkDay, day);
        type(w->cePayKeum, QString::number(amount));
        retype(w->EdEnterName, client);
        retype(w->edBiGo, remark);
        click(button);
    }
    QList<Payment> payments() {
        // Rows come back ordered by RUN_ID, a day followed by a five-digit sequence (e.g.
        // 2024-03-05-00001), so they sort by date and then by entry.
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select * from CarSupply order by Run_ID"));
        q.open();
        QList<Payment> out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << Payment{q.at(r, QStringLiteral("RUN_ID")).asText(), q.at(r, QStringLiteral("WORKDAY")).asText(),
                           q.at(r, QStringLiteral("CARNO")).asText(), q.at(r, QStringLiteral("PAYKEUM")).asMoney(),
                           q.at(r, QStringLiteral("ENTERNAME")).asText(), q.at(r, QStringLiteral("BIGO")).asText()};
        return out;
    }

    QPointer<TFmCarAcc> acc;
};

TEST_F(FmCarSupplyTest, OpensWithItsWordsAndRefusesWhatNeedsASearch) {
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("지급 현황"));
    EXPECT_EQ(w->btnCarAmount->text(), QStringLiteral("차주별 총미지급금"));
    EXPECT_EQ(w->btnSupplyTot->text(), QStringLiteral("기간별 지급현황"));
    EXPECT_TRUE(w->btnSupplyTot->isVisible());
    EXPECT_TRUE(w->EdEnterName->isVisible());
    EXPECT_TRUE(w->cbVat->isVisible());
    EXPECT_FALSE(w->BtnPrint->isVisible());
    EXPECT_EQ(w->DeGiGan_1->date(), qz::os::today().addDays(-365));
    EXPECT_TRUE(w->EdCarNo->hasFocus());
    // Neither the add nor the manual search is allowed before a vehicle has been loaded, and each
    // click shows its own message, in click order.
    click(w->btnASave);
    click(w->BtnSearch);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("먼저 검색 버튼을 눌러 지급차주 불러오기를 하세요."),
                                    QStringLiteral("지급차주를 불러오세요")}));
}

TEST_F(FmCarSupplyTest, PaymentsWithAClientNameAreAddedChangedAndDeleted) {
    // Counts commits that touch CARSUPPLY; the two adds below must give exactly 2.
    QSignalSpy ledgers(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    // Payable 100000. Payments of 30000 and 20000 leave 50000; changing 30000 to 35000 leaves
    // 45000; deleting the 20000 row brings it back to 65000.
    addMile(conn(), {.car = kCarSupplyCar, .payable = 100000});
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(QStringLiteral("12가"));
    EXPECT_EQ(w->EdCarNo->text(), kCarSupplyCar);
    EXPECT_EQ(w->ceUnPayKeum->value(), 100000);
    EXPECT_EQ(w->DBGridEh1->rowCount(), 1);

    // The client is picked from its list, which moves on to the remark and does not search.
    qz::test::typeDate(w->DeWorkDay, QStringLiteral("2024-03-05"));
    type(w->cePayKeum, QStringLiteral("30000"));
    enter(w->EdEnterName, QStringLiteral("대한"));
    ASSERT_TRUE(w->EnterNameLookup->isOpen());
    QTest::keyClick(w->EnterNameLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdEnterName->text(), kCarSupplyClient);
    EXPECT_TRUE(w->edBiGo->hasFocus());
    type(w->edBiGo, QStringLiteral("1차"));
    click(w->btnASave);
    // A payment without a client stores an empty name.
    save(w->btnASave, QStringLiteral("2024-03-05"), 20000);
    EXPECT_EQ(payments(), (QList<Payment>{
                              {QStringLiteral("2024-03-05-00001"), QStringLiteral("2024-03-05"), kCarSupplyCar, 30000, kCarSupplyClient, QStringLiteral("1차")},
                              {QStringLiteral("2024-03-05-00002"), QStringLiteral("2024-03-05"), kCarSupplyCar, 20000, QString(), QString()},
                          }));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from CarSupply where UnPayKeum=0")), QStringLiteral("2"));
    EXPECT_EQ(w->ceUnPayKeum->value(), 50000);
    EXPECT_EQ(qz::test::commitsChanging(ledgers, QStringLiteral("CARSUPPLY")), 2);

    // Row to entry, a change to another date moves the key; delete asks first.
    chooseRow(0);
    EXPECT_EQ(w->EdEnterName->text(), kCarSupplyClient);
    EXPECT_EQ(w->cePayKeum->value(), 30000);
    // Moving the payment to 03-06 gives it that day's first key, so it sorts last.
    save(w->BtnESave, QStringLiteral("2024-03-06"), 35000, QStringLiteral("민국"), QStringLiteral("고침"));
    EXPECT_EQ(payments().last(), (Payment{QStringLiteral("2024-03-06-00001"), QStringLiteral("2024-03-06"), kCarSupplyCar, 35000,
                                          QStringLiteral("민국"), QStringLiteral("고침")}));
    EXPECT_EQ(w->ceUnPayKeum->value(), 45000);
    ASSERT_TRUE(w->GridCarFix->locateKey(QStringLiteral("2024-03-05-00002")));
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(payments().size(), 1);
    EXPECT_EQ(w->ceUnPayKeum->value(), 65000);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("지금 선택한 자료를 삭제하시겠습니까?")});

    // Clear empties the client too.
    click(w->BtnClear);
    EXPECT_TRUE(w->EdEnterName->text().isEmpty());
    EXPECT_EQ(w->cePayKeum->value(), 0);
    EXPECT_TRUE(w->cePayKeum->hasFocus());
}

TEST_F(FmCarSupplyTest, SaveChecksTheVehicleAgainstTheListAndTheRegister) {
    addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-03-05-00001"), kCarSupplyCar, 100);
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kCarSupplyCar);
    const struct {
        const char *name;
        QString car, message;
    } cases[] = {
        {"no vehicle", QStringLiteral(" "), QStringLiteral("지급차주명을 반드시 입력하세요.")},
        {"another vehicle than the list's", QStringLiteral("서울34나5678"), QStringLiteral("지급차주를 다시 불러와 주세요.")},
    };
    // A single blank counts as no vehicle. A vehicle other than the loaded one asks for a reload.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::Script::clear();
        w->EdCarNo->setText(c.car);
        save(w->btnASave, QStringLiteral("2024-03-05"), 10);
        EXPECT_EQ(shown(), QStringList{c.message});
    }
    // A vehicle outside the register: searched by hand it lists nothing, and a payment to
    // it is refused, since no balance would ever count it.
    w->EdCarNo->setText(QStringLiteral("없는차량"));
    click(w->BtnSearch);
    MessageBox::Script::clear();
    save(w->btnASave, QStringLiteral("2024-03-05"), 10);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("해당 차량이 등록되지 않았습니다. 등록하여 사용하십시오.")});
    EXPECT_EQ(payments().size(), 1);
}

TEST_F(FmCarSupplyTest, TheBalanceAddsThePayablesTaxPerRowAndSharesTheOptionWithTheCollections) {
    // Two rows of 105 for this car, one older and marked paid, both count: 210. The other car's
    // 9999 is left out, and the 2018 payment of 50 is subtracted, giving 160.
    addMile(conn(), {.day = QStringLiteral("2019-01-01"), .car = kCarSupplyCar, .payable = 105, .paid = QStringLiteral("완료")});
    addMile(conn(), {.car = kCarSupplyCar, .payable = 105});
    addMile(conn(), {.car = QStringLiteral("서울34나5678"), .payable = 9999});
    addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2018-01-01-00001"), kCarSupplyCar, 50);
    open();
    period(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    pick(kCarSupplyCar);
    // All dates count; the rows' own paid marks do not.
    EXPECT_EQ(w->ceUnPayKeum->value(), 210 - 50);
    // With tax on, each 105 gains 11, making 232; tax on the 210 total would have added only 21.
    toggle(w->cbVat);
    // 11 + 11, not 21.
    EXPECT_EQ(w->ceUnPayKeum->value(), 232 - 50);
    EXPECT_EQ(qz::os::Profile::readString(app.file(QStringLiteral("KELM.INI")), QStringLiteral("VESK"),
                                          QStringLiteral("SUKEUMVAT")),
              QStringLiteral("YES"));
    // The collections ledger opened next starts with the same choice.
    acc = new TFmCarAcc;
    EXPECT_TRUE(acc->cbVat->isChecked());
    delete acc.data();

    // A dispatch saved elsewhere shows at once.
    addMile(conn(), {.car = kCarSupplyCar, .payable = 1000});
    qz::test::settle();
    EXPECT_EQ(w->ceUnPayKeum->value(), 232 + 1100 - 50);
    EXPECT_EQ(w->DBGridEh1->rowCount(), 3);
    EXPECT_TRUE(shown().isEmpty());
}

// Grade B can still search but cannot use any of the editing buttons.
TEST_F(FmCarSupplyTest, GradeBOnlyReads) {
    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    for (QPushButton *b : {w->btnASave, w->BtnESave, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->BtnSearch->isEnabled());
}

} // namespace
