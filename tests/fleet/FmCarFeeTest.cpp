#include "FleetFixture.h"

#include "fleet/FmCarFee.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MoneyEdit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/TempDb.h"
#include "platform/db/Connection.h"
#include "platform/db/key/StatementKey.h"

#include <QLineEdit>
#include <QSignalSpy>

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

namespace {

const QString kCarFeeCar = QStringLiteral("경기12가3456");

class FmCarFeeTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kCarFeeCar, QStringLiteral("크레인"));
        for (const char16_t *item : {u"자동차세", u"주차비", u"보험료"})
            makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FeeList"), QString::fromUtf16(item));
    }
    TFmCarFee *open(const QString &day = kDay) { return w = openWindow<TFmCarFee>(day); }

    TFmCarFee *w = nullptr;
};

TEST_F(FmCarFeeTest, AnExpenseCarriesItsSettlementMonthAndTheVehiclesName) {
    open();
    EXPECT_EQ(w->CbFeeList->items(), (QStringList{QStringLiteral("보험료"), QStringLiteral("자동차세"), QStringLiteral("주차비")}));
    EXPECT_EQ(w->CbFeeList->chosenIndex(), -1) << "an empty day clears the fields";
    type(w->EdCarNo, kCarFeeCar);
    w->CbFeeList->chooseText(QStringLiteral("주차비"));
    enter(w->CeFee, QStringLiteral("12000"));
    type(w->EdFeeContent, QStringLiteral("3월 주차"));
    type(w->EdMemo, QStringLiteral("영수증 있음"));
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select WORKDAY, CARNO, CARNAME, FEELIST, FEE, FEECONTENT, FEEMEMO, BALMONTH, USERNO "
                                    "from CarFee")),
              QStringList{QStringLiteral("%1|%2|크레인|주차비|12000|3월 주차|영수증 있음|2026-03|KIM").arg(kDay, kCarFeeCar)});
    EXPECT_EQ(w->GridCarFix->model()->displayText(0, 1), QStringLiteral("크레인"));

    // Moved to another month: the settlement month follows.
    qz::test::typeDate(w->DeWorkDay, QStringLiteral("2026-04-01"));
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("사용일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.")});
    EXPECT_EQ(scalarOf("select WORKDAY || ' ' || BALMONTH from CarFee"), QStringLiteral("2026-04-01 2026-04"));
}

TEST_F(FmCarFeeTest, AnItemMustBeChosenFromTheList) {
    exec(QStringLiteral("insert into CarFee (WORKDAY, CARNO, FEELIST, FEE, USERNO) values (:P1, :P2, '없어진항목', 500, 'KIM')"),
         {kDay, kCarFeeCar});
    open();
    EXPECT_EQ(w->CbFeeList->chosenIndex(), -1) << "a row whose item is gone loads without one";
    EXPECT_EQ(w->CeFee->value(), 500);
    click(w->BtnESave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("경비항목을 입력하세요.")});
    EXPECT_TRUE(w->CbFeeList->hasFocus());

    // Typed with the input method: only an item's own text counts.
    MessageBox::Script::clear();
    w->CbFeeList->lineEdit()->selectAll();
    qz::test::typeText(w->CbFeeList->lineEdit(), QStringLiteral("자동차세"));
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(scalarOf("select FEELIST from CarFee"), QStringLiteral("자동차세"));

    // The code list changed elsewhere: its items again, the choice kept.
    makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FeeList"), QStringLiteral("과태료"));
    qz::test::settle();
    EXPECT_EQ(w->CbFeeList->count(), 4);
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("자동차세"));
    makeCode(QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"), QStringLiteral("한빛정비"));   // another list
    qz::test::settle();
    EXPECT_EQ(w->CbFeeList->count(), 4);

    // An empty code list: every save stops at the item.
    exec(QStringLiteral("delete from CarFeeList"));
    qz::test::settle();
    EXPECT_EQ(w->CbFeeList->count(), 0);
    click(w->btnASave);
    EXPECT_EQ(shown().last(), QStringLiteral("경비항목을 입력하세요."));
}

TEST_F(FmCarFeeTest, ItemsReadAfterALostOpeningNeverTakeTheRowsOwnItemsPlace) {
    exec(QStringLiteral("insert into CarFee (WORKDAY, CARNO, FEELIST, FEE, USERNO) values (:P1, :P2, '주차비', 500, 'KIM')"),
         {kDay, kCarFeeCar});
    // The link is down as the window is made: its item box stays empty until a search reads it.
    DM->AdoConnR.disconnect();
    open();
    EXPECT_TRUE(DM->AdoConnR.isConnected());
    EXPECT_EQ(w->CbFeeList->count(), 3);
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("주차비")) << "the loaded row's own item";
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(scalarOf("select FEELIST from CarFee"), QStringLiteral("주차비"));

    // Added under another item: the box keeps it after the save, and so does the next save.
    click(w->BtnClear);
    type(w->EdCarNo, kCarFeeCar);
    w->CbFeeList->chooseText(QStringLiteral("자동차세"));
    enter(w->CeFee, QStringLiteral("7000"));
    click(w->btnASave);
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("자동차세"));
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select FEELIST, FEE from CarFee order by FIXID")),
              (QStringList{QStringLiteral("주차비|500"), QStringLiteral("자동차세|7000")}));

    // A search and a delete load the first row with its own item.
    click(w->BtnSearch);
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("주차비"));
    ASSERT_TRUE(w->GridCarFix->locateKey(scalarOf("select max(FIXID) from CarFee")));
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("CarFee")), 1);
    EXPECT_EQ(w->CbFeeList->chosenText(), QStringLiteral("주차비"));
}

// Another window reopened the lost connection: the list is read again and what is
// typed stays in the fields. The window's own search that reopened it reads once.
TEST_F(FmCarFeeTest, AnotherWindowsReconnectReadsTheListAgainButNotItsOwn) {
    open();
    type(w->EdCarNo, kCarFeeCar);
    enter(w->CeFee, QStringLiteral("7000"));
    // An expense another PC saved while the link was down.
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarFee (WORKDAY, CARNO, FEELIST, FEE, USERNO) "
                                      "values ('%1', '%2', '주차비', 500, 'KIM')").arg(kDay, kCarFeeCar));
    QWidget other;
    DM->AdoConnR.disconnect();
    ASSERT_TRUE(qz::ui::searchWithReconnect(&other, DM->AdoConnR, [] {}, QString()).reconnected);
    qz::test::settle();
    EXPECT_EQ(w->GridCarFix->rowCount(), 1);
    EXPECT_EQ(w->EdCarNo->text(), kCarFeeCar);
    EXPECT_EQ(w->CeFee->value(), 7000);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

    QSignalSpy reads(w->GridCarFix->model(), &QAbstractItemModel::modelReset);
    DM->AdoConnR.disconnect();
    click(w->BtnSearch);
    qz::test::settle();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(reads.count(), 1) << "its own search read the list; nothing read it again after";
}

// A list no search could read (the connection was down) is read for the day as typed
// once another window brings the connection back.
TEST_F(FmCarFeeTest, AListNoSearchCouldReadIsReadWhenAnotherWindowReconnects) {
    exec(QStringLiteral("insert into CarFee (WORKDAY, CARNO, FEELIST, FEE, USERNO) values (:P1, :P2, '주차비', 500, 'KIM')"),
         {kDay, kCarFeeCar});
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    open();
    EXPECT_EQ(shown().size(), 1) << "the search says it could not read";
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    MessageBox::Script::clear();

    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/DATA/"));
    QWidget other;
    ASSERT_TRUE(qz::ui::searchWithReconnect(&other, DM->AdoConnR, [] {}, QString()).reconnected);
    qz::test::settle();
    EXPECT_EQ(w->GridCarFix->rowCount(), 1);
    EXPECT_EQ(w->CbFeeList->items().size(), 3) << "the items the opening could not read";
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(FmCarFeeTest, GradeBReadsOnly) {
    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    for (QPushButton *b : {w->btnASave, w->BtnESave, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
}

} // namespace
