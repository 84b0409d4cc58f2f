#include "FleetFixture.h"

#include "data/fleet/CostRecords.h"
#include "fleet/FmAlArmAdd.h"
#include "fleet/FmBoHeom.h"
#include "fleet/InsuranceContractPanel.h"
#include "fleet/FmCarAlarm.h"
#include "fleet/FmCarFee.h"
#include "fleet/FmCarFix.h"
#include "fleet/FmCarOil.h"
#include "fleet/PremiumLedgerPanel.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Connection.h"
#include "platform/db/key/StatementKey.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/MoneyEdit.h"
#include "support/TempDb.h"

#include <QLineEdit>

using qz::test::kDay;
using qz::ui::MessageBox;

namespace {

const QString kLoadedRowsCar = QStringLiteral("경기12가3456");

// Two PCs on one database: the windows are this PC, `other` a second attachment to
// the same file. A window saves or deletes a row it loaded only while the row is as
// it was loaded; its own saves never count as another PC's change.
class LoadedRowsTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kLoadedRowsCar, QStringLiteral("크레인"));
        other.setParams(qz::test::embeddedParams(app.databaseFile()));
        other.connect();
    }
    void TearDown() override {
        delete shownWindow.data();
        FleetFixture::TearDown();
    }
    // The other PC's save: its statements in one transaction, committed.
    void otherPcSaves(const QStringList &statements) {
        qz::db::Transaction t(other);
        for (const QString &sql : statements) qz::db::Query(other, qz::db::kStatementKey, sql).exec();
        t.commit();
    }
    template <class W>
    W *show(W *w) {
        shownWindow = w;
        w->resize(1400, 900);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static void enterOn(qz::ui::DataGrid *grid, int row) {
        grid->setCurrentRow(row);
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_Return);
    }

    qz::db::Connection other;
    QPointer<QWidget> shownWindow;
};

// One kind of window that loads a row into its fields and saves it back by its key.
struct WindowCase {
    const char *what;
    std::function<void()> make;                          // the row as stored
    std::function<void()> open;                          // the window opened, the row loaded
    std::function<void()> reload;                        // the row loaded again (searched again where the refusal did not read the list)
    std::function<void(const QString &)> type;           // typed into a field the save writes
    std::function<QString()> typed;                      // that field as the window shows it
    std::function<void()> save;
    QStringList saidOnSave;                              // what a save that goes through says
    QString stored;                                      // that field's column as stored
    QStringList theirs;                                  // the other PC's save of another column
    QString theirColumn;                                 // that column as stored
    QString theirValue;
    std::function<void()> remove;                        // the delete, asked and answered Yes
    QString count;                                       // the rows of the kind
    QStringList values;                                  // four values typed one after the other
};

TEST_F(LoadedRowsTest, ASaveOrDeleteOverARowAnotherPcChangedSinceItWasLoadedIsRefused) {
    makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), QStringLiteral("주차비"));
    QPointer<TFmCarFix> fix;
    QPointer<TFmCarOil> oil;
    QPointer<TFmCarFee> fee;
    QPointer<TFmBoHeom> boheom;
    QPointer<TFmAlArmAdd> catalogue;
    QPointer<TFmCarAlarm> rules;
    const auto findContract = [&] {
        boheom->Contract->EdCarNo->setText(kLoadedRowsCar);
        qz::test::typeDate(boheom->Contract->DeGyeYakDay, QStringLiteral("2024-01-05"));
        click(boheom->BtnSearch);
    };
    const auto makeContract = [&] {
        exec(QStringLiteral("insert into BoHeom (AddNo, UserNo, CarNo, GyeYakDate, GiGanDate1, GiGanDate2, DaeIn1, DaeIn1Coin, "
                            "ToTalCoin, RealCoin, BiGo2) values (1, 'KIM', :P1, '2024-01-05', '2024-01-01', '2024-12-31', 1, "
                            "100000, 100000, 100000, '처음')"),
             {kLoadedRowsCar});
        exec(QStringLiteral("insert into NabBuKeum (AddNo, GuBun, YoungSuDate, PayWay, ChangeMoney, NabBuMoney, RemainMoney, "
                            "BiGo) values (1, '납부', '2024-01-10', '현금', 0, 40000, 60000, '처음')"));
    };
    const QStringList ordinal{QStringLiteral("첫째"), QStringLiteral("둘째"), QStringLiteral("셋째"), QStringLiteral("넷째")};
    const QString someoneElses = QStringLiteral("다른 PC");

    const WindowCase cases[] = {
        {"repair",
         [&] {
             RepairRecord r{kDay, kLoadedRowsCar, QStringLiteral("크레인"), QString(), 1000, QString(), 5000, QString(), QString(),
                            QStringLiteral("KIM")};
             AddRepair(conn(), r);
         },
         [&] { shownWindow = fix = openWindow<TFmCarFix>(kDay); },
         [&] { click(fix->BtnSearch); }, [&](const QString &v) { type(fix->EdBiGo, v); },
         [&] { return fix->EdBiGo->text(); }, [&] { click(fix->BtnESave); }, {}, QStringLiteral("select BIGO from CarFix"),
         {QStringLiteral("update CarFix set FIXMONEY=7777")}, QStringLiteral("select FIXMONEY from CarFix"),
         QStringLiteral("7777"),
         [&] { click(fix->BtnDel); }, QStringLiteral("select count(*) from CarFix"), ordinal},
        {"filling",
         [&] {
             FuelRecord f{kDay, kLoadedRowsCar, QStringLiteral("크레인"), QStringLiteral("경유"), 15000, 30000, 200, QString(), 0,
                          QStringLiteral("KIM")};
             AddFuel(conn(), f);
         },
         [&] { shownWindow = oil = openWindow<TFmCarOil>(kDay); },
         [&] { click(oil->BtnSearch); }, [&](const QString &v) { type(oil->EdCarOilCom, v); },
         [&] { return oil->EdCarOilCom->text(); }, [&] { click(oil->BtnESave); }, {},
         QStringLiteral("select OILCOMPANY from CarOil"), {QStringLiteral("update CarOil set CARMILE=7777")},
         QStringLiteral("select CARMILE from CarOil"), QStringLiteral("7777"), [&] { click(oil->BtnDel); },
         QStringLiteral("select count(*) from CarOil"), ordinal},
        {"other expense",
         [&] {
             ExpenseRecord e{kDay, kLoadedRowsCar, QStringLiteral("크레인"), QStringLiteral("주차비"), 3000, QString(), QString(),
                             QStringLiteral("KIM")};
             AddExpense(conn(), e);
         },
         [&] { shownWindow = fee = openWindow<TFmCarFee>(kDay); },
         [&] { click(fee->BtnSearch); }, [&](const QString &v) { type(fee->EdMemo, v); },
         [&] { return fee->EdMemo->text(); }, [&] { click(fee->BtnESave); }, {}, QStringLiteral("select FEEMEMO from CarFee"),
         {QStringLiteral("update CarFee set FEE=7777")}, QStringLiteral("select FEE from CarFee"), QStringLiteral("7777"),
         [&] { click(fee->BtnDel); }, QStringLiteral("select count(*) from CarFee"), ordinal},
        {"insurance contract", makeContract,
         [&] {
             boheom = show(new TFmBoHeom);
             findContract();
         },
         findContract, [&](const QString &v) { type(boheom->Contract->EdBiGo2, v); }, [&] { return boheom->Contract->EdBiGo2->text(); },
         [&] { click(boheom->btnSave); }, {QStringLiteral("수정하였습니다.")}, QStringLiteral("select BIGO2 from BoHeom"),
         {QStringLiteral("update BoHeom set INSUNO='P-9'")}, QStringLiteral("select INSUNO from BoHeom"),
         QStringLiteral("P-9"), [&] { click(boheom->BtnBoDel); }, QStringLiteral("select count(*) from BoHeom"), ordinal},
        // A payment changed on another PC: its save writes the contract's totals too.
        {"premium ledger", makeContract,
         [&] {
             boheom = show(new TFmBoHeom);
             findContract();
         },
         findContract, [&](const QString &v) { type(boheom->Ledger->EdBiGo, v); }, [&] { return boheom->Ledger->EdBiGo->text(); },
         [&] { click(boheom->btnSave); }, {QStringLiteral("수정하였습니다.")},
         QStringLiteral("select BIGO from NabBuKeum"),
         {QStringLiteral("update NabBuKeum set NabBuMoney=50000, RemainMoney=50000"),
          QStringLiteral("update BoHeom set UseNabIb=1")},
         QStringLiteral("select NabBuMoney from NabBuKeum"), QStringLiteral("50000"), [&] { click(boheom->Ledger->BtnDel); },
         QStringLiteral("select count(*) from NabBuKeum"), ordinal},
        {"alarm catalogue entry",
         [&] { exec(QStringLiteral("insert into Alarm (AlarmName, SRunKm, SMile, SDay, SDate) values ('엔진오일', 5000, 0, 0, '-  -')")); },
         [&] {
             catalogue = show(new TFmAlArmAdd);
             enterOn(catalogue->GridArarm, 0);
         },
         // The refusals read the list again: choosing the entry again loads the other PC's version.
         [&] { enterOn(catalogue->GridArarm, 0); },
         [&](const QString &v) { type(catalogue->CeSRunKm, v); },
         [&] { return QString::number(catalogue->CeSRunKm->value()); }, [&] { click(catalogue->BtnESave); }, {},
         QStringLiteral("select SRUNKM from Alarm"), {QStringLiteral("update Alarm set SMILE=7777")},
         QStringLiteral("select SMILE from Alarm"), QStringLiteral("7777"), [&] { click(catalogue->BtnDel); },
         QStringLiteral("select count(*) from Alarm"),
         {QStringLiteral("6000"), QStringLiteral("7000"), QStringLiteral("8000"), QStringLiteral("9000")}},
        {"vehicle alarm rule",
         [&] {
             exec(QStringLiteral("insert into Alarm (AlarmName) values ('엔진오일')"));
             exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, "
                                 "BeforeValue, RunValue, AlarmFree, UserNo) values (:P1, '엔진오일', '마일', '당일', ' ', "
                                 "'5000', 0, '0005000', 0, 'KIM')"),
                  {kLoadedRowsCar});
         },
         [&] {
             rules = show(new TFmCarAlarm);
             enterOn(rules->GridCarAlarm, 0);
         },
         [&] { enterOn(rules->GridCarAlarm, 0); },
         [&](const QString &v) { type(rules->CeAlArm, v); }, [&] { return QString::number(rules->CeAlArm->value()); },
         [&] { click(rules->btnSave); }, {}, QStringLiteral("select REALVALUE from CarAlarm"),
         {QStringLiteral("update CarAlarm set ALARMFREE=1")}, QStringLiteral("select ALARMFREE from CarAlarm"),
         QStringLiteral("1"), [&] { click(rules->BtnDel); }, QStringLiteral("select count(*) from CarAlarm"),
         {QStringLiteral("6000"), QStringLiteral("7000"), QStringLiteral("8000"), QStringLiteral("9000")}},
    };
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : {"NabBuKeum", "BoHeom", "CarFix", "CarOil", "CarFee", "CarAlarm", "Alarm"})
            exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        c.make();
        MessageBox::Script::clear();
        c.open();
        ASSERT_TRUE(shownWindow) << "opened";
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

        // Saves with nothing in between go through, the second over the row as the
        // first left it.
        for (int i : {0, 1}) {
            MessageBox::Script::clear();
            c.type(c.values[i]);
            c.save();
            EXPECT_EQ(shown(), c.saidOnSave) << i;
            EXPECT_EQ(app.scalar(c.stored), c.values[i]) << i;
        }

        // The other PC saves the row; this PC still shows it as it was. (A refusal may
        // read the list again, after which a delete takes the row as it is now: the
        // delete goes first.)
        otherPcSaves(c.theirs);
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        c.remove();
        EXPECT_TRUE(shown().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete))) << shown().join(u'|').toStdString();
        EXPECT_EQ(app.scalar(c.count), QStringLiteral("1")) << "not deleted";

        // The refusal had the window read the row again; the other PC saves it once more.
        otherPcSaves(c.theirs);
        MessageBox::Script::clear();
        c.type(c.values[2]);
        c.save();
        EXPECT_EQ(shown(), QStringList{qz::db::RowChangedText(qz::db::RowPurpose::Change)});
        EXPECT_EQ(app.scalar(c.stored), c.values[1]) << "nothing written";
        EXPECT_EQ(app.scalar(c.theirColumn), c.theirValue) << "the other PC's change stays";
        EXPECT_EQ(c.typed(), c.values[2]) << "what was typed stays";

        // Loaded again, the row shows the other PC's change and saves over it.
        MessageBox::Script::clear();
        c.reload();
        c.type(c.values[3]);
        c.save();
        EXPECT_EQ(shown(), c.saidOnSave);
        EXPECT_EQ(app.scalar(c.stored), c.values[3]);
        EXPECT_EQ(app.scalar(c.theirColumn), c.theirValue);
        delete shownWindow.data();
    }
}

} // namespace
