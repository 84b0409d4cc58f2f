// The server lost under each vehicle cost window while the user types an entry:
// the save that meets the loss says so and keeps what was typed, and the next save
// brings the connection back and writes the entry once; another window's reconnect
// reads each list again.

#include "FleetFixture.h"

#include "fleet/FmCarFee.h"
#include "fleet/FmCarFix.h"
#include "fleet/FmCarOil.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "support/TempDb.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

using qz::test::kDay;
using qz::ui::Guarded;
using qz::ui::MessageBox;

namespace {

const QString kCostWindowsReconnectCar = QStringLiteral("경기12가3456");
const QString kLostWhileSaving = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.");

struct Kind {
    const char *what;
    std::function<TCostDayWindow *()> open;
    std::function<void(TCostDayWindow *)> typeEntry;
    std::function<QStringList(TCostDayWindow *)> shownEntry;   // what the fields show
    QString table;
    QString storedSql;
    QString stored;
    QString lost;   // the window's message of a save that met the loss
};

template <class W>
W *as(TCostDayWindow *w) {
    return static_cast<W *>(w);
}

class CostWindowsReconnectTest : public qz::test::FleetFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kCostWindowsReconnectCar, QStringLiteral("크레인"));
        makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FeeList"), QStringLiteral("주차비"));
        makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FeeList"), QStringLiteral("보험료"));
    }
    // The three cost windows, each with an entry to type and what its fields show.
    std::vector<Kind> kinds() {
        return {
            {"repairs", [this]() -> TCostDayWindow * { return openWindow<TFmCarFix>(kDay); },
             [](TCostDayWindow *w) {
                 auto *r = as<TFmCarFix>(w);
                 type(r->EdCarNo, kCostWindowsReconnectCar);
                 enter(r->CeMile, QStringLiteral("120500"));
                 type(r->EdSuRi, QStringLiteral("한빛정비"));
                 type(r->CeSuRiBi, QStringLiteral("350000"));
                 type(r->MmSuRi, QStringLiteral("엔진오일 교환"));
                 type(r->EdBiGo, QStringLiteral("다음 점검 5월"));
             },
             [](TCostDayWindow *w) {
                 auto *r = as<TFmCarFix>(w);
                 return QStringList{r->EdCarNo->text(), r->CeMile->text(), r->EdSuRi->text(), r->CeSuRiBi->text(),
                                    r->MmSuRi->text(), r->EdBiGo->text()};
             },
             QStringLiteral("CarFix"), QStringLiteral("select CARNO, MILE, FIXCOMPANY, FIXMONEY, FIX, BIGO from CarFix"),
             QStringLiteral("%1|120500|한빛정비|350000|엔진오일 교환|다음 점검 5월").arg(kCostWindowsReconnectCar),
             Guarded::SaveLostText()},
            {"fuel", [this]() -> TCostDayWindow * { return openWindow<TFmCarOil>(kDay); },
             [](TCostDayWindow *w) {
                 auto *o = as<TFmCarOil>(w);
                 type(o->EdCarNo, kCostWindowsReconnectCar);
                 type(o->EdCarOil, QStringLiteral("경유"));
                 type(o->CeOilDanGa, QStringLiteral("1650.5"));
                 type(o->CeOilMoney, QStringLiteral("50000"));
                 type(o->CeMile, QStringLiteral("88000"));
             },
             [](TCostDayWindow *w) {
                 auto *o = as<TFmCarOil>(w);
                 return QStringList{o->EdCarNo->text(), o->EdCarOil->text(), o->CeOilDanGa->valueText(),
                                    QString::number(o->CeOilMoney->value()), QString::number(o->CeMile->value())};
             },
             QStringLiteral("CarOil"), QStringLiteral("select CARNO, CAROIL, OILDANGA, OILMONEY, CARMILE from CarOil"),
             QStringLiteral("%1|경유|1650.5|50000|88000").arg(kCostWindowsReconnectCar), kLostWhileSaving},
            {"other expenses", [this]() -> TCostDayWindow * { return openWindow<TFmCarFee>(kDay); },
             [](TCostDayWindow *w) {
                 auto *e = as<TFmCarFee>(w);
                 type(e->EdCarNo, kCostWindowsReconnectCar);
                 e->CbFeeList->chooseText(QStringLiteral("주차비"));
                 enter(e->CeFee, QStringLiteral("12000"));
                 type(e->EdFeeContent, QStringLiteral("3월 주차"));
                 type(e->EdMemo, QStringLiteral("현장 앞"));
             },
             [](TCostDayWindow *w) {
                 auto *e = as<TFmCarFee>(w);
                 return QStringList{e->EdCarNo->text(), e->CbFeeList->chosenText(), QString::number(e->CeFee->value()),
                                    e->EdFeeContent->text(), e->EdMemo->text()};
             },
             QStringLiteral("CarFee"), QStringLiteral("select CARNO, FEELIST, FEE, FEECONTENT, FEEMEMO from CarFee"),
             QStringLiteral("%1|주차비|12000|3월 주차|현장 앞").arg(kCostWindowsReconnectCar), kLostWhileSaving},
        };
    }
    // Rows of the table as another PC sees them: the window's own connection may be broken.
    int rowsOnTheServer(const QString &table) {
        qz::db::Connection other;
        other.setParams(conn().params());
        other.connect();
        qz::db::Query q(other, qz::db::kStatementKey, QStringLiteral("select count(*) from ") + table);
        q.open();
        return int(q.field(0).asInt());
    }
};

} // namespace

TEST_F(CostWindowsReconnectTest, TheSaveAfterTheServersLossWritesTheTypedEntryOnce) {
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.what);
        TCostDayWindow *w = k.open();
        k.typeEntry(w);
        const QStringList typed = k.shownEntry(w);
        MessageBox::Script::clear();

        qz::test::breakConnection(conn());
        click(w->btnASave);
        // The loss is told as the save's, the entry stays as typed, nothing is written.
        EXPECT_EQ(shown(), QStringList{k.lost});
        EXPECT_EQ(k.shownEntry(w), typed);
        EXPECT_EQ(rowsOnTheServer(k.table), 0);

        // The next save opens the connection again and writes the entry, once.
        MessageBox::Script::clear();
        click(w->btnASave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(column(k.storedSql), QStringList{k.stored});
        EXPECT_EQ(k.shownEntry(w), typed);
        // The list shows the saved row.
        const auto *list = w->findChild<qz::ui::DataGrid *>(w->objectName() == QLatin1String("FmCarOil") ? QStringLiteral("GridCarOil")
                                                                                                      : QStringLiteral("GridCarFix"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rowCount(), 1);
        delete window.data();
    }
}

// Another window reopened the lost connection: each cost window reads its list of the
// day again, with what another PC saved meanwhile, and what is typed stays.
TEST_F(CostWindowsReconnectTest, AnotherWindowsReconnectReadsEachListAgainAndKeepsTheTypedEntry) {
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.what);
        TCostDayWindow *w = k.open();
        k.typeEntry(w);
        const QStringList typed = k.shownEntry(w);
        const auto *list = w->findChild<qz::ui::DataGrid *>(w->objectName() == QLatin1String("FmCarOil") ? QStringLiteral("GridCarOil")
                                                                                                      : QStringLiteral("GridCarFix"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rowCount(), 0);

        qz::db::Connection otherPc;
        otherPc.setParams(conn().params());
        otherPc.connect();
        otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into %1 (WORKDAY, CARNO, USERNO) values ('%2', '%3', 'KIM')").arg(k.table, kDay, kCostWindowsReconnectCar));
        DM->AdoConnR.disconnect();
        QWidget other;
        ASSERT_TRUE(qz::ui::searchWithReconnect(&other, DM->AdoConnR, [] {}, QString()).reconnected);
        qz::test::settle();
        EXPECT_EQ(list->rowCount(), 1);
        EXPECT_EQ(k.shownEntry(w), typed);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        delete window.data();
    }
}
