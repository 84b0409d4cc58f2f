// Every write that runs more than one statement, or claims a row a window loaded, runs
// only inside the caller's read-write transaction: called without one it refuses before
// anything is written, instead of committing statement by statement and leaving half a
// save behind when a later statement fails.

#include "data/accounts/CarPay.h"
#include "data/accounts/Ledger.h"
#include "data/registers/UserAccounts.h"
#include "data/dispatch/CarMileRecord.h"
#include "data/dispatch/DispatchImport.h"
#include "data/dispatch/TaxInvoice.h"
#include "data/fleet/AlarmCatalogue.h"
#include "data/fleet/AlarmRules.h"
#include "data/fleet/CostRecords.h"
#include "data/fleet/InsuranceContracts.h"
#include "data/fleet/InsuranceLedger.h"
#include "data/fleet/PhotoRecords.h"
#include "data/parts/PartLines.h"
#include "data/parts/PartRecords.h"
#include "data/parts/RepairLink.h"
#include "data/parts/SupplierRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "records/DateSerialKey.h"
#include "records/RowWrites.h"
#include "data/registers/AlarmResync.h"
#include "data/registers/CodeRows.h"
#include "data/registers/CompanyRecords.h"
#include "data/registers/FirmRecords.h"
#include "data/registers/OperatorRecords.h"
#include "data/registers/VehicleRecords.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A namespace of its own: the test files of a folder are compiled together.
namespace unguarded_writes {

using qz::db::Connection;
using qz::db::RowVersion;

// The day the sample records use; many keys below are this day followed by the serial -00001.
const QString kDay = QStringLiteral("2024-03-05");
// The vehicle that the fresh database holds in Car, so a vehicle write would find a row to change.
const QString kCar = QStringLiteral("경기01가1234");

// Every row of every table of the program, so that a write anywhere shows.
QStringList everything(Connection &conn) {
    QStringList out;
    for (const QString &table : qz::test::rowsOf(conn, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                                                    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
                                                                    "RDB$VIEW_BLR is null order by 1"))) {
        for (const QString &row : qz::test::rowsOf(conn, QStringLiteral("select * from \"%1\"").arg(table)))
            out << table + u':' + row;
    }
    return out;
}

// A record with one text set, the rest as a new one leaves it.
template <class T>
T named(QString T::*field, const QString &text) {
    T t{};
    t.*field = text;
    return t;
}

// A cost row of the vehicle on the day.
template <class T>
T ofCar() {
    T t{};
    t.workDay = kDay;
    t.carNo = kCar;
    return t;
}

// One unit at 1000, so quantity times price equals the amount: 1 × 1000 = 1000.
LineValues lineValues() {
    LineValues v;
    v.quantity = 1;
    v.price = 1000;
    v.amount = 1000;
    return v;
}

// A payment of 1000 on the day. The contract saves below carry it too.
LedgerInput payment() {
    LedgerInput in;
    in.date = kDay;
    in.amount = 1000;
    in.payWay = QStringLiteral("현금");
    return in;
}

// A dispatch row for the vehicle on the day, with both SuDay and PayDay set to EmptyPayDate().
CarMileRow dispatchRow() {
    CarMileRow row;
    row.StartDay = kDay;
    row.EnterName = QStringLiteral("대한건설");
    row.CarNo = kCar;
    row.UserNo = QStringLiteral("KIM");
    row.SuDay = row.PayDay = EmptyPayDate();
    return row;
}

// An invoice on the day. With no argument the key stays empty, as the add passes it, while the
// change and delete name a key.
TaxInvoice invoice(const QString &key = QString()) {
    TaxInvoice t;
    t.key = key;
    t.date = kDay;
    t.recipient.company = QStringLiteral("대한건설");
    return t;
}

// Holds one text per text column of CollectionsLedger, so the list's length follows that ledger's
// columns.
LedgerEntry ledgerEntry() {
    LedgerEntry e;
    e.workDay = kDay;
    e.party = QStringLiteral("대한건설");
    e.texts = QStringList(CollectionsLedger().textColumns().size(), QStringLiteral("수금"));
    e.amount = 1000;
    return e;
}

// Consultation number 1, with one value for each column of FamilyList.
OperatorDetail operatorDetail() {
    OperatorDetail d;
    d.consulNo = 1;
    d.name = QStringLiteral("김기사");
    d.values = QStringList(FamilyList().columnCount, QStringLiteral("가족"));
    return d;
}

// The part P-1, the same code that ChangePart, DeletePart and ChangeClassOfPart name.
PartRow part() {
    PartRow p;
    p.code = QStringLiteral("P-1");
    p.name = QStringLiteral("필터");
    p.partClass = QStringLiteral("엔진");
    return p;
}

// A purchase of part P-1 from a supplier whose code has the form of the day followed by serial
// 00001.
PurchaseLine purchase() {
    PurchaseLine line;
    line.day = kDay;
    line.supplierCode = QStringLiteral("2024-03-05-00001");
    line.supplier = QStringLiteral("부품상사");
    line.part = part();
    line.values = lineValues();
    return line;
}

// An issue of part P-1 to the vehicle and user KIM, linked by a key made of the day plus -00001.
IssueLine issue() {
    IssueLine line;
    line.day = kDay;
    line.link = kDay + QStringLiteral("-00001");
    line.part = part();
    line.values = lineValues();
    line.carNo = kCar;
    line.userNo = QStringLiteral("KIM");
    return line;
}

// A contract for the vehicle, signed on the day, whose cover runs from the day to one year later.
InsuranceContract contract() {
    InsuranceContract c;
    c.carNo = kCar;
    c.contractDate = kDay;
    c.coverFrom = kDay;
    c.coverTo = QStringLiteral("2025-03-05");
    return c;
}

// A contract save that carries the contract, the payment and user KIM. addNo is 0 for the add
// below and 1 for the change.
ContractSave contractSave(qint64 addNo) {
    ContractSave s;
    s.addNo = addNo;
    s.contract = contract();
    s.userNo = QStringLiteral("KIM");
    s.payment = payment();
    return s;
}

// An alarm rule whose real value and run value are both the day.
AlarmRuleRow alarmRule() {
    AlarmRuleRow r;
    r.alarmWay = QStringLiteral("일자");
    r.giJun = QStringLiteral("당일");
    r.realValue = kDay;
    r.runValue = kDay;
    return r;
}

// One move of the named alarm for the vehicle, from the day to a date one year on, with the run
// value moved the same way.
LinkedAlarmMoves alarmMoves() {
    AlarmMove move;
    move.alarmName = QStringLiteral("검사");
    move.way = QStringLiteral("일자");
    move.presentDate = kDay;
    move.newDate = QStringLiteral("2025-03-05");
    move.newRunValue = QStringLiteral("2025-03-05");
    return {kCar, {move}};
}

// One write under test. name labels any failure through SCOPED_TRACE, and call runs the write on
// the connection it is given.
struct Write {
    const char *name;
    std::function<void(Connection &)> call;
};

// Each with the least it takes; rows it would change or delete need not be there, as the
// refusal comes before anything is read.
const std::vector<Write> &writes() {
    // Built once, on the first call, and then kept, so every later call returns the same list.
    static const std::vector<Write> all = {
        // The building blocks of the record modules.
        {"WriteWithDateSerialKey",
         [](Connection &c) {
             // The key writer hands its key to the callback, which inserts a Business row under
             // that key.
             WriteWithDateSerialKey(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), QDate(2024, 3, 5),
                                    [&c](const QString &key) {
                                        qz::db::Query q(c, qz::db::kStatementKey, QStringLiteral("insert into Business (CUSTNO, CARNO) values (:K, '대한건설')"));
                                        // Binds the key to :K before executing, so the callback
                                        // writes only the key it was handed.
                                        q.bind(QStringLiteral("K"), key).exec();
                                    });
         }},
        {"WriteWithDateCountKey",
         [](Connection &c) {
             // Takes the day as text, not as a QDate. The callback inserts a TAXMAIN row under the
             // key it receives.
             WriteWithDateCountKey(c, QStringLiteral("TAXMAIN"), QStringLiteral("T_KEY"), kDay, [&c](const QString &key) {
                 qz::db::Query q(c, qz::db::kStatementKey, QStringLiteral("insert into TAXMAIN (T_KEY) values (:K)"));
                 q.bind(QStringLiteral("K"), key).exec();
             });
         }},
        {"ChangeLoadedTableRow",
         [](Connection &c) {
             // Claims version 1 as loaded. The call has to refuse before any row or version is
             // read.
             ChangeLoadedTableRow(c, QStringLiteral("Car"), {{QStringLiteral("BOSS"), QStringLiteral("홍길동")}},
                                  QStringLiteral("CARNO"), kCar, RowVersion{1});
         }},
        {"DeleteLoadedTableRow",
         [](Connection &c) { DeleteLoadedTableRow(c, QStringLiteral("Car"), QStringLiteral("CARNO"), kCar, RowVersion{1}); }},

        // The users.
        {"ChangeUser",
         [](Connection &c) {
             // A user row with only its id set, to the same id the change names.
             UserAccounts::ChangeUser(c, QStringLiteral("KIM"), {}, named<UserAccounts::UserRow>(&UserAccounts::UserRow::id, QStringLiteral("KIM")), QString());
         }},
        {"DeleteUser", [](Connection &c) { UserAccounts::DeleteUser(c, QStringLiteral("KIM"), {}); }},

        // The registers.
        {"SetOwnFirm", [](Connection &c) { SetOwnFirm(c, named<CompanyRecord>(&CompanyRecord::tradeName, QStringLiteral("대한중기")), qz::db::RowVersion::none()); }},
        {"AddIssuingFirm", [](Connection &c) { AddIssuingFirm(c, named<CompanyRecord>(&CompanyRecord::tradeName, QStringLiteral("한강크레인"))); }},
        {"ChangeIssuingFirm",
         [](Connection &c) { ChangeIssuingFirm(c, kDay + QStringLiteral("-00001"), {}, named<CompanyRecord>(&CompanyRecord::tradeName, QStringLiteral("한강"))); }},
        {"DeleteIssuingFirm", [](Connection &c) { DeleteIssuingFirm(c, kDay + QStringLiteral("-00001"), {}); }},
        {"MarkLinkedAlarmMoves", [](Connection &c) { MarkLinkedAlarmMoves(c, alarmMoves()); }},
        {"AddOperator",
         [](Connection &c) {
             QString code;
             // AddOperator takes a QString pointer as its last argument, so a local QString is
             // passed.
             AddOperator(c, OperatorRecord{}, QStringLiteral("KIM"), &code);
         }},
        {"ChangeOperator", [](Connection &c) { ChangeOperator(c, 1, {}, OperatorRecord{}); }},
        {"DeleteOperator", [](Connection &c) { DeleteOperator(c, 1, {}); }},
        {"ChangeDetailRow", [](Connection &c) { ChangeDetailRow(c, FamilyList(), 1, {}, operatorDetail()); }},
        {"DeleteDetailRow", [](Connection &c) { DeleteDetailRow(c, FamilyList(), 1, {}); }},
        {"AddFirm", [](Connection &c) { AddFirm(c, FirmKind::Client, named<FirmValues>(&FirmValues::name, QStringLiteral("대한건설"))); }},
        {"ChangeFirm",
         [](Connection &c) {
             // Uses the Partner kind, while AddFirm and DeleteFirm use Client, so both kinds are
             // called.
             ChangeFirm(c, FirmKind::Partner, kDay + QStringLiteral("-00001"), {}, named<FirmValues>(&FirmValues::name, QStringLiteral("협력")));
         }},
        {"DeleteFirm", [](Connection &c) { DeleteFirm(c, FirmKind::Client, kDay + QStringLiteral("-00001"), {}); }},
        {"ChangeVehicle", [](Connection &c) { ChangeVehicle(c, kCar, {}, VehicleRecord{}); }},
        {"DeleteVehicle", [](Connection &c) { DeleteVehicle(c, kCar, {}); }},
        {"ChangeInspectionPeriod",
         [](Connection &c) {
             // The period keyed by the day, running to one day short of a year later.
             ChangeInspectionPeriod(c, kDay, {}, InspectionPeriod{kCar, kDay, QStringLiteral("2025-03-04"), QStringLiteral("화성")});
         }},
        {"DeleteInspectionPeriod", [](Connection &c) { DeleteInspectionPeriod(c, kCar, kDay, {}); }},
        {"ChangeCodeRow",
         [](Connection &c) { ChangeCodeRow(c, CodeList::RepairShops, QStringLiteral("1"), {}, named<CodeValues>(&CodeValues::name, QStringLiteral("정비소"))); }},
        {"DeleteCodeRow", [](Connection &c) { DeleteCodeRow(c, CodeList::FuelPrices, QStringLiteral("경유"), {}); }},

        // Dispatch.
        {"DispatchImport::addRows", [](Connection &c) { DispatchImport().addRows(c); }},
        {"AddTaxInvoice", [](Connection &c) { AddTaxInvoice(c, invoice()); }},
        {"ChangeTaxInvoice", [](Connection &c) { ChangeTaxInvoice(c, invoice(QStringLiteral("2024-03-050")), {}); }},
        {"DeleteTaxInvoice", [](Connection &c) { DeleteTaxInvoice(c, QStringLiteral("2024-03-050"), {}); }},
        {"AddCarMile", [](Connection &c) { AddCarMile(c, dispatchRow()); }},
        {"ChangeCarMile", [](Connection &c) { ChangeCarMile(c, 1, {}, dispatchRow()); }},
        {"DeleteCarMile", [](Connection &c) { DeleteCarMile(c, 1, {}); }},
        {"AddCarMileCopy", [](Connection &c) { AddCarMileCopy(c, dispatchRow(), QStringLiteral("2024-03-06"), QStringLiteral("KIM")); }},
        {"MarkCarMileCollected", [](Connection &c) { MarkCarMileCollected(c, {1}, kDay); }},
        {"MarkCarMilePaid", [](Connection &c) { MarkCarMilePaid(c, {1}, kDay); }},
        {"DeleteCarMileRows", [](Connection &c) { DeleteCarMileRows(c, {qz::db::ShownRow{1, {}}}); }},

        // Parts.
        {"ChangeRepairLinkForIssue", [](Connection &c) { ChangeRepairLinkForIssue(c, 1, kDay); }},
        {"AddSupplier", [](Connection &c) { AddSupplier(c, named<SupplierValues>(&SupplierValues::name, QStringLiteral("부품상사"))); }},
        {"ChangeSupplier",
         [](Connection &c) { ChangeSupplier(c, kDay + QStringLiteral("-00001"), {}, named<SupplierValues>(&SupplierValues::name, QStringLiteral("부품"))); }},
        {"DeleteSupplier", [](Connection &c) { DeleteSupplier(c, kDay + QStringLiteral("-00001"), {}); }},
        {"ChangePurchase", [](Connection &c) { ChangePurchase(c, 1, {}, purchase()); }},
        {"DeletePurchase", [](Connection &c) { DeletePurchase(c, 1, {}); }},
        {"AddIssue",
         [](Connection &c) {
             IssueLine line = issue();
             qint64 useId = 0;
             // AddIssue takes a qint64 pointer as its last argument, so a local started at zero is
             // passed.
             AddIssue(c, 1, line, &useId);
         }},
        {"ChangeIssue",
         [](Connection &c) {
             IssueLine line = issue();
             ChangeIssue(c, 1, {}, 1, line);
         }},
        {"DeleteIssue", [](Connection &c) { DeleteIssue(c, 1, {}); }},
        {"AddPart", [](Connection &c) { AddPart(c, part()); }},
        {"ChangePart", [](Connection &c) { ChangePart(c, QStringLiteral("P-1"), {}, part()); }},
        {"DeletePart", [](Connection &c) { DeletePart(c, QStringLiteral("P-1"), {}); }},
        {"ChangeClassOfPart", [](Connection &c) { ChangeClassOfPart(c, QStringLiteral("P-1"), QStringLiteral("기타")); }},
        {"ChangePartClass", [](Connection &c) { ChangePartClass(c, QStringLiteral("엔진"), QStringLiteral("기타")); }},

        // Accounts.
        {"ChangeCarPay", [](Connection &c) { ChangeCarPay(c, 1, {}, ofCar<CarPayRecord>()); }},
        {"DeleteCarPay", [](Connection &c) { DeleteCarPay(c, 1, {}); }},
        {"AddLedgerEntry", [](Connection &c) { AddLedgerEntry(c, CollectionsLedger(), ledgerEntry()); }},
        {"ChangeLedgerEntry",
         [](Connection &c) { ChangeLedgerEntry(c, OwnerPaymentsLedger(), kDay + QStringLiteral("-00001"), {}, ledgerEntry()); }},
        {"DeleteLedgerEntry",
         [](Connection &c) { DeleteLedgerEntry(c, PartnerPaymentsLedger(), kDay + QStringLiteral("-00001"), {}); }},

        // The vehicles' costs, insurance, alarms and photos.
        {"AddContract", [](Connection &c) { AddContract(c, contract(), QStringLiteral("KIM")); }},
        {"ChangeContract", [](Connection &c) { ChangeContract(c, 1, {}, contract()); }},
        {"DeleteContract", [](Connection &c) { DeleteContract(c, 1, {}); }},
        {"AddContractWithLedger", [](Connection &c) { AddContractWithLedger(c, contractSave(0)); }},
        {"ChangeContractWithLedger", [](Connection &c) { ChangeContractWithLedger(c, contractSave(1)); }},
        {"ChangeAlarmEntry",
         [](Connection &c) { ChangeAlarmEntry(c, QStringLiteral("엔진오일"), {}, named<AlarmEntry>(&AlarmEntry::name, QStringLiteral("엔진오일"))); }},
        {"DeleteAlarmEntry", [](Connection &c) { DeleteAlarmEntry(c, QStringLiteral("엔진오일"), {}); }},
        {"SetAlarmRule",
         [](Connection &c) { SetAlarmRule(c, kCar, QStringLiteral("검사"), {}, alarmRule(), QStringLiteral("KIM")); }},
        {"DeleteAlarmRule", [](Connection &c) { DeleteAlarmRule(c, kCar, QStringLiteral("검사"), {}); }},
        {"SetPremiumPayment",
         [](Connection &c) { SetPremiumPayment(c, 1, kDay, 1000, QStringLiteral("현금"), QStringLiteral("1회")); }},
        {"SetPremiumChange", [](Connection &c) { SetPremiumChange(c, 1, kDay, -500, QStringLiteral("환급")); }},
        {"DeleteLedgerRow", [](Connection &c) { DeleteLedgerRow(c, 1, {}, PaymentKind(), kDay); }},
        {"MarkLedgerBalances", [](Connection &c) { MarkLedgerBalances(c, 1); }},
        {"ChangeRepair", [](Connection &c) { ChangeRepair(c, 1, {}, ofCar<RepairRecord>()); }},
        {"ChangeFuel", [](Connection &c) { ChangeFuel(c, 1, {}, ofCar<FuelRecord>()); }},
        {"ChangeExpense", [](Connection &c) { ChangeExpense(c, 1, {}, ofCar<ExpenseRecord>()); }},
        {"DeleteCostRow", [](Connection &c) { DeleteCostRow(c, CostTable::Fuel, 1, {}); }},
        {"AddPhoto", [](Connection &c) { AddPhoto(c, kCar, 1, kCar, PhotoView::Front); }},
        {"DeletePhoto", [](Connection &c) { DeletePhoto(c, kCar, 1, QStringLiteral("001.JPG")); }},
    };
    // Returned by reference, the same vector on every call.
    return all;
}

TEST(WritesNeedATransaction, EachRefusesOutsideOneAndWritesNothing) {
    // A fresh database, with a vehicle, so that a write that reached its rows would have
    // one to change; made again after a write that went through.
    std::unique_ptr<qz::test::TempDb> db;
    QStringList before;
    const auto fresh = [&] {
        db = std::make_unique<qz::test::TempDb>();
        // Inserts the vehicle row that the Car writes address, with the vehicle number put into
        // the statement text.
        qz::db::Query(db->conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CARNO) values ('%1')").arg(kCar)).exec();
        // The snapshot that each write's result is compared against, taken after the vehicle row
        // exists.
        before = everything(db->conn());
    };
    fresh();
    // Every write runs in list order on the same database, until one of them changes it.
    for (const Write &w : writes()) {
        SCOPED_TRACE(w.name);
        Connection &conn = db->conn();
        // ASSERT stops the whole test here, since a write run inside a leftover transaction could
        // not show a refusal.
        ASSERT_FALSE(conn.inTransaction());
        try {
            // Returning normally is a failure. A DbError must carry the refusal text, and an
            // exception of any other type leaves the test.
            w.call(conn);
            ADD_FAILURE() << "ran without a transaction";
        } catch (const qz::db::DbError &e) {
            // The message is printed on failure, so a DbError raised for another reason shows what
            // it was.
            EXPECT_TRUE(e.message().contains(QStringLiteral("트랜잭션 안에서만"))) << e.message().toStdString();
        }
        // The refusal must not leave open a transaction that the write itself began.
        EXPECT_FALSE(conn.inTransaction()) << "left a transaction open";
        const QStringList after = everything(conn);
        // Lists added rows with + and vanished rows with -, by membership in the other snapshot,
        // so a failure names exactly what the write touched.
        QStringList written;
        for (const QString &row : after)
            if (!before.contains(row)) written << QStringLiteral("+ ") + row;
        for (const QString &row : before)
            if (!after.contains(row)) written << QStringLiteral("- ") + row;
        EXPECT_TRUE(written.isEmpty()) << "wrote without a transaction:\n" << written.join(u'\n').toStdString();
        // A write that got through, or that left a transaction open, gets a fresh database, so the
        // next write starts from the same rows as the first.
        if (after != before || conn.inTransaction()) fresh();
    }
}

} // namespace unguarded_writes
