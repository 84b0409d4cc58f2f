// The accounts windows' writes.

#include "SavingWindows.h"

#include "platform/ui/ItemCombo.h"

namespace qz::test {

namespace {

using F = SavingWindowsFixture;

// The entry every ledger has before the window opens: the day before the windows' today.
const QString kLedgerEntry = QStringLiteral("2026-04-29-00001");

// What the ledgers' and the payments' saves say when the server is away.
const QString kLedgerSaveLost = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.");

// A ledger of lump sums of one party: its table, the party the register holds, and the
// name of its amount edit.
SavingWindow ledger(const char *className, const QString &table, const QString &amountColumn, const char *amountEdit,
                    const QString &party, const std::function<void(F &)> &registerParty, const QString &partyKey = {}) {
    // Picks the single seeded entry by Run_ID for the change check and for the other PC's update
    // and delete.
    const QString where = QStringLiteral(" where Run_ID='%1'").arg(kLedgerEntry);
    // The party searched, as the search button reads it.
    const auto search = [party](QWidget *w) {
        // The party is typed only where the window has an EdCarNo line edit; the search button is
        // clicked either way.
        if (auto *edit = qobject_cast<QLineEdit *>(F::child(w, "EdCarNo"))) edit->setText(party);
        QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, "BtnSearch")), Qt::LeftButton);
        // Lets the search finish so the grid holds its rows before the next step reads or picks
        // from it.
        settle();
    };
    // Each action names its button, a prepare step, a query and its expected text, and, for add
    // and change, the message shown when the server is away.
    return {
        .className = className,
        .what = "",
        .seed = [=](F &f) {
            // The party is registered first, then one entry of amount 1000 is inserted. CustNo is
            // filled only when a partyKey is given, as it is for the collections ledger.
            registerParty(f);
            // The collections keep the client's code with the entry.
            if (partyKey.isEmpty())
                f.exec(QStringLiteral("insert into %1 (Run_ID, WorkDay, CarNo, %2) values (:P1, :P2, :P3, 1000)").arg(table, amountColumn),
                       {kLedgerEntry, kLedgerEntry.left(10), party});
            else
                f.exec(QStringLiteral("insert into %1 (Run_ID, WorkDay, CarNo, CustNo, %2) values (:P1, :P2, :P3, :P4, 1000)")
                           .arg(table, amountColumn),
                       {kLedgerEntry, kLedgerEntry.left(10), party, partyKey});
        },
        .add = {.button = "btnASave",
                .prepare = [=](F &, QWidget *w) {
                    // The new entry goes in beside the seeded one, so the row count must become 2.
                    search(w);
                    F::typeInto(w, amountEdit, QStringLiteral("2500"));
                    F::typeInto(w, "edBiGo", QStringLiteral("잔금"));
                },
                .check = QStringLiteral("select count(*) from ") + table,
                .expected = QStringLiteral("2"),
                .lostMessage = kLedgerSaveLost},
        .change = {.button = "BtnESave",
                   .prepare = [=](F &, QWidget *w) {
                       // Loading the seeded row fills the edits first, so the save changes that
                       // row's Bigo and nothing else.
                       search(w);
                       F::loadRowOf(w, "GridCarFix", kLedgerEntry);
                       F::typeInto(w, "edBiGo", QStringLiteral("잔금"));
                   },
                   .check = QStringLiteral("select Bigo from ") + table + where,
                   .expected = QStringLiteral("잔금"),
                   .lostMessage = kLedgerSaveLost},
        .remove = {.button = "BtnDel",
                   .prepare = [=](F &, QWidget *w) {
                       // The row is only chosen, not loaded; a count of 0 shows the single seeded
                       // row is gone.
                       search(w);
                       F::chooseRowOf(w, "GridCarFix", kLedgerEntry);
                   },
                   .check = QStringLiteral("select count(*) from ") + table,
                   .expected = QStringLiteral("0"),
                   .questions = 1},
        .list = "GridCarFix",
        .otherPcChanges = QStringLiteral("update %1 set %2=900").arg(table, amountColumn) + where,
        .otherPcDeletes = QStringLiteral("delete from ") + table + where,
    };
}

const QString kLedgerClient = QStringLiteral("대한건설");
// Passed as partyKey for CarAcc only, so that ledger's seed row carries the client's CustNo.
const QString kLedgerClientCode = QStringLiteral("2026-01-02-00001");
const QString kLedgerVehicle = QStringLiteral("경기12가3456");
const QString kLedgerPartner = QStringLiteral("협력중기");

// The seed leaves one CarPay row, so this reads that row's FIXID, which the seed does not set
// itself.
QString payRow(F &f) { return f.stored(QStringLiteral("select FIXID from CarPay")); }

} // namespace

// The three ledgers share ledger(); the payments window is written out because it has no search
// and needs a fee item list.
QList<SavingWindow> AccountsSavingWindows() {
    return {
        ledger("TFmCarAcc", QStringLiteral("CarAcc"), QStringLiteral("SuKeum"), "ceSuKeum", kLedgerClient,
               [](F &f) { f.makeClient(kLedgerClient, kLedgerClientCode); }, kLedgerClientCode),
        ledger("TFmCarSupply", QStringLiteral("CarSupply"), QStringLiteral("PayKeum"), "cePayKeum", kLedgerVehicle,
               [](F &f) { f.makeVehicle(kLedgerVehicle, QStringLiteral("홍길동")); }),
        ledger("TFmCarYong", QStringLiteral("CARYONG"), QStringLiteral("PayKeum"), "cePayKeum", kLedgerPartner,
               [](F &f) { f.makePartner(kLedgerPartner, QStringLiteral("2026-01-02-00002")); }),
        {
            .className = "TFmCarPay",
            .what = "",
            .seed = [](F &f) {
                // The fee item is added to CarPayList so the window's fee combo can offer it; one
                // payment of 300000 is seeded.
                f.makeVehicle(kLedgerVehicle, QStringLiteral("홍길동"));
                f.exec(QStringLiteral("insert into CarPayList (FeeList) values ('유류대')"));
                f.exec(QStringLiteral("insert into CarPay (WorkDay, CarNo, CarName, FeeList, BalMonth, Fee, NapBuYN, UserNo) "
                                      "values ('2026-04-05', :P1, '크레인', '유류대', '2026-04', 300000, '-', 'KIM')"),
                       {kLedgerVehicle});
            },
            .add = {.button = "btnASave",
                    .prepare = [](F &, QWidget *w) {
                        F::typeInto(w, "EdCarNo", kLedgerVehicle);
                        F::typeInto(w, "EdCarName", QStringLiteral("크레인"));
                        // chooseText must succeed, which holds only while the seeded fee item is
                        // listed.
                        if (auto *items = qobject_cast<qz::ui::ItemCombo *>(F::child(w, "CbFeeList"))) {
                            EXPECT_TRUE(items->chooseText(QStringLiteral("유류대")));
                        }
                        F::typeInto(w, "CeFee", QStringLiteral("150000"));
                    },
                    .check = QStringLiteral("select count(*) from CarPay"),
                    .expected = QStringLiteral("2"),
                    .lostMessage = kLedgerSaveLost},
            .change = {.button = "BtnESave",
                       .prepare = [](F &f, QWidget *w) {
                           // The key is read when prepare runs, after seeding; changing Fee to
                           // 350000 is checked without a where clause, which works because only
                           // one row exists.
                           F::loadRowOf(w, "GridCarFix", payRow(f));
                           F::typeInto(w, "CeFee", QStringLiteral("350000"));
                       },
                       .check = QStringLiteral("select Fee from CarPay"),
                       .expected = QStringLiteral("350000"),
                       .lostMessage = kLedgerSaveLost},
            .remove = {.button = "BtnDel",
                       .prepare = [](F &f, QWidget *w) { F::chooseRowOf(w, "GridCarFix", payRow(f)); },
                       .check = QStringLiteral("select count(*) from CarPay"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridCarFix",
            .otherPcChanges = QStringLiteral("update CarPay set FeeMemo='다른PC'"),
            .otherPcDeletes = QStringLiteral("delete from CarPay"),
        },
    };
}

} // namespace qz::test
