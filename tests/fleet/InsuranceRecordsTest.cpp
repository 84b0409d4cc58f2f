/*
 * Tests the insurance contract data calls against a real database through the fleet fixture.
 * Covered are saving a contract with its change and payment ledger rows, saves that fail and leave
 * nothing behind, deletes that report whether the row existed, and new keys that land past every
 * stored one. SetUp registers the one vehicle every contract names. Each test builds contracts
 * from the `contract()` template and saves them through `save`, which picks add or change by
 * `addNo`; `saveCommitted` wraps that in a committed transaction. Results are checked as rows
 * whose columns are joined by '|'.
 */
#include "FleetFixture.h"

#include "data/fleet/InsuranceContracts.h"
#include "platform/db/DbError.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Connection.h"
#include "platform/db/key/StatementKey.h"

#include <functional>

namespace {

// The vehicle that SetUp registers, so saves naming it are not refused as an unregistered vehicle.
const QString kInsuranceRecordsCar = QStringLiteral("경기12가3456");

class InsuranceRecordsTest : public qz::test::FleetFixture {
protected:
    void SetUp() override { makeCar(kInsuranceRecordsCar, QStringLiteral("크레인")); }

    // A contract of 2024-01-05 for 1,200,000 (two coverages), covered for the year.
    static InsuranceContract contract(const QString &day = QStringLiteral("2024-01-05")) {
        InsuranceContract c;
        // Padded on both sides: the stored CARNO reads without the spaces, which shows the save
        // trims it.
        c.carNo = QStringLiteral(" ") + kInsuranceRecordsCar + QStringLiteral(" ");
        c.contractDate = day;
        c.insurer = QStringLiteral(" 한빛화재 ");
        // The apostrophe must come back unchanged in GYEYAKJA, so the text is not spliced into SQL
        // as it stands.
        c.holder = QStringLiteral("O'Neil 건설");
        c.zipCode = QStringLiteral("123-456 ");
        c.coverFrom = QStringLiteral("2024-01-01");
        c.coverFromTime = QStringLiteral("00:00");
        c.coverTo = QStringLiteral("2024-12-31");
        c.coverToTime = QStringLiteral("24:00");
        // The leading spaces stay: the remark is the one text the save does not trim, as the row
        // check after the first save shows.
        c.remark = QStringLiteral("  앞 공백 그대로");
        c.recordRate = QStringLiteral("12.5");
        // Slots 0 and 5 come back as DAEIN1/DAEIN1COIN and JACHA/JACHACOIN; 1,000,000 + 200,000
        // gives the 1,200,000 total below.
        c.covered[0] = true;
        c.premiums[0] = 1000000;
        c.covered[5] = true;
        c.premiums[5] = 200000;
        // The CRLF must survive, as checked against YAKKWAN after the first save.
        c.specialTerms = QStringLiteral("특약 1\r\n특약 2");
        c.totalPremium = 1200000;
        c.instalments = 6;
        return c;
    }
    QStringList contractRows() {
        // USERAGE is wrapped in coalesce so a NULL age shows as '-' instead of vanishing from the
        // joined row.
        return column(QStringLiteral("select ADDNO, USERNO, CARNO, GYEYAKDATE, INSUCOMPANY, GYEYAKJA, coalesce(USERAGE, '-'), "
                                     "ZIPCODE, GIGANTIME2, BIGO2, GAIBPERCENT, DAEIN1, DAEIN1COIN, JACHA, JACHACOIN, LAW, "
                                     "TOTALCOIN, SUMNABIB, BUNNABDATE, USENABIB, HWANKEUB, REALCOIN from BoHeom order by ADDNO"));
    }
    QStringList ledgerRows() {
        // Sorting GUBUN descending puts the change row before the payment row of the same date,
        // which is the order the expected lists use.
        return column(QStringLiteral("select ADDNO, GUBUN, YOUNGSUDATE, coalesce(PAYWAY, '-'), CHANGEMONEY, NABBUMONEY, "
                                     "REMAINMONEY, BIGO from NabBuKeum order by ADDNO, YOUNGSUDATE, GUBUN desc"));
    }
    // The window's save: a new contract, or the one loaded.
    ContractSaved save(const ContractSave &s) {
        // An addNo of 0 means the window has no loaded contract, so the save adds one; otherwise
        // it changes that key.
        return s.addNo == 0 ? AddContractWithLedger(conn(), s) : ChangeContractWithLedger(conn(), s);
    }
    ContractSaved saveCommitted(const ContractSave &s) {
        // The commit lets later reads and saves in the test see these rows as stored data.
        qz::db::Transaction t(conn());
        const ContractSaved out = save(s);
        t.commit();
        return out;
    }
};

TEST_F(InsuranceRecordsTest, ASaveWritesTheContractItsLedgerRowsAndTheSummary) {
    ContractSave add;
    add.contract = contract();
    add.userNo = QStringLiteral("KIM");
    add.change = LedgerInput{QStringLiteral("2024-02-10"), -30000, QString(), QStringLiteral("특약 해지")};
    add.payment = LedgerInput{QStringLiteral("2024-02-10"), 400000, QStringLiteral("카드"), QStringLiteral(" 1회 ")};
    const ContractSaved added = saveCommitted(add);
    ASSERT_FALSE(added.gone);
    ASSERT_GT(added.addNo, 0);
    EXPECT_EQ(added.summary.payments, 1);
    EXPECT_EQ(added.summary.changes, -30000);
    // The real total is the premium plus the changes: 1,200,000 - 30,000 = 1,170,000. The payment
    // of 400,000 then leaves 770,000 in the ledger's REMAINMONEY.
    EXPECT_EQ(added.summary.realTotal, 1170000);
    const QString key = QString::number(added.addNo);
    EXPECT_EQ(contractRows(), QStringList{key + QStringLiteral("|KIM|경기12가3456|2024-01-05|한빛화재|O'Neil 건설|-|123-456|24:00|"
                                                               "  앞 공백 그대로|12.5|1|1000000|1|200000|0|1200000|6|-  -|1|"
                                                               "-30000|1170000")})
        << "texts trimmed but the remark; no age chosen is NULL; no instalment date is the blank mask";
    EXPECT_EQ(ledgerRows(), (QStringList{key + QStringLiteral("|변경|2024-02-10|-|-30000|0|1170000|특약 해지"),
                                         key + QStringLiteral("|납부|2024-02-10|카드|0|400000|770000|1회")}));
    EXPECT_EQ(scalarOf("select YAKKWAN from BoHeom"), QStringLiteral("특약 1\r\n특약 2"));

    // A change by another user: the maker stays, a stored age stays when none is chosen,
    // the payment of the same date is changed (its way kept when none is given), the
    // change of the date stays as it was.
    exec(QStringLiteral("update BoHeom set USERAGE='26세'"));
    ContractSave change;
    change.addNo = added.addNo;
    change.contract = contract();
    change.contract.nextInstalment = QStringLiteral("2024-03-05");
    change.userNo = QStringLiteral("LEE");
    change.payment = LedgerInput{QStringLiteral("2024-02-10"), 500000, QString(), QString()};
    const ContractSaved changed = saveCommitted(change);
    // Changing a contract keeps its key rather than making a new row.
    EXPECT_EQ(changed.addNo, added.addNo);
    // The change row of 2024-02-10 is untouched, so the total stays 1,170,000. Only the payment
    // moves, from 400,000 to 500,000, leaving 670,000.
    EXPECT_EQ(changed.summary.realTotal, 1170000);
    // USERNO stays KIM although LEE saved, and the age set directly in the table survives a save
    // that chose none.
    EXPECT_EQ(scalarOf("select USERNO || '/' || USERAGE || '/' || BUNNABDATE from BoHeom"), QStringLiteral("KIM/26세/2024-03-05"));
    EXPECT_EQ(ledgerRows(), (QStringList{key + QStringLiteral("|변경|2024-02-10|-|-30000|0|1170000|특약 해지"),
                                         key + QStringLiteral("|납부|2024-02-10|카드|0|500000|670000|")}));

    // A second contract of the vehicle gets the next key.
    ContractSave second;
    second.contract = contract(QStringLiteral("2025-01-05"));
    second.userNo = QStringLiteral("LEE");
    // Only the contract date differs from the first contract, so this is a separate contract
    // taking the next key.
    EXPECT_EQ(saveCommitted(second).addNo, added.addNo + 1);
}

TEST_F(InsuranceRecordsTest, ASaveThatCannotBeWrittenLeavesNothing) {
    ContractSave stored;
    stored.contract = contract();
    stored.userNo = QStringLiteral("KIM");
    stored.payment = LedgerInput{QStringLiteral("2024-01-10"), 400000, QStringLiteral("현금"), QString()};
    // This stored contract on 2024-01-05 is what the duplicate case below runs into.
    const qint64 key = saveCommitted(stored).addNo;
    const QStringList contractsBefore = contractRows(), ledgerBefore = ledgerRows();

    struct Case {
        const char *what;
        std::function<void(ContractSave &)> make;
        std::function<void()> before;   // sets the database up for the case
        // When false, the save must return normally with `gone` set and key 0, rather than throw.
        bool throws;                    // else: told the contract is gone
    };
    const Case cases[] = {
        {"a vehicle that is not registered",
         [](ContractSave &s) { s.contract.carNo = QStringLiteral("없는차"); }, {}, true},
        {"a second contract of the vehicle and date",
         [](ContractSave &) {}, {}, true},
        {"the contract to change was deleted on another PC",
         [key](ContractSave &s) {
             // No contract has this key, so changing it reports the contract as gone instead of
             // throwing.
             s.addNo = key + 100;
             s.payment = LedgerInput{QStringLiteral("2024-02-10"), 1, QString(), QString()};
         },
         {}, false},
        {"a total premium past its column's 13 places",
         [](ContractSave &s) {
             s.contract.contractDate = QStringLiteral("2025-01-05");
             // 19,999,999,999,998 has 14 digits, one past the column's 13, so the write must fail.
             s.contract.premiums = {9999999999999, 9999999999999};
             s.contract.totalPremium = 19999999999998;
         },
         {}, true},
        {"a ledger row refused after the contract was written",
         [](ContractSave &s) {
             // A new date avoids the duplicate-contract refusal, so only the ledger trigger can
             // stop this save.
             s.contract.contractDate = QStringLiteral("2025-01-05");
             s.payment = LedgerInput{QStringLiteral("2025-01-10"), 300000, QString(), QString()};
         },
         [this] {
             // The exception and trigger refuse every insert into NabBuKeum. The contract row
             // written before the ledger rows must then vanish with the rollback.
             conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_TEST_LEDGER 'no ledger rows'"));
             conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger QZ_TEST_LEDGER for NabBuKeum before insert as begin "
                                              "exception QZ_TEST_LEDGER; end"));
         },
         true},
    };
    for (const Case &c : cases) {
        if (c.before) c.before();
        ContractSave s;
        s.contract = contract();
        s.userNo = QStringLiteral("LEE");
        c.make(s);
        // Each case runs in its own transaction and is rolled back, so the rows compared
        // afterwards must match those taken before the loop.
        qz::db::Transaction t(conn());
        if (c.throws) {
            EXPECT_THROW(save(s), qz::db::DbError) << c.what;
        } else {
            const ContractSaved out = save(s);
            EXPECT_TRUE(out.gone) << c.what;
            EXPECT_EQ(out.addNo, 0) << c.what;
        }
        t.rollback();
        EXPECT_EQ(contractRows(), contractsBefore) << c.what;
        EXPECT_EQ(ledgerRows(), ledgerBefore) << c.what;
    }
}

TEST_F(InsuranceRecordsTest, DeletesTakeTheRowsTheyNameAndSayWhenNoneWasThere) {
    ContractSave s;
    s.contract = contract();
    s.userNo = QStringLiteral("KIM");
    s.change = LedgerInput{QStringLiteral("2024-02-10"), 50000, QString(), QStringLiteral("추가")};
    s.payment = LedgerInput{QStringLiteral("2024-02-10"), 400000, QStringLiteral("현금"), QString()};
    const qint64 key = saveCommitted(s).addNo;
    s.contract.contractDate = QStringLiteral("2025-01-05");
    const qint64 other = saveCommitted(s).addNo;

    const auto deleteLedgerRow = [&](const QString &kind, const QString &day) {
        return committed([&] { return DeleteLedgerRow(conn(), key, qz::db::RowVersion{}, kind, day); });
    };
    // The first delete finds the change row and returns true; repeating it finds nothing and
    // returns false.
    EXPECT_TRUE(deleteLedgerRow(ChangeKind(), QStringLiteral("2024-02-10")));
    EXPECT_FALSE(deleteLedgerRow(ChangeKind(), QStringLiteral("2024-02-10"))) << "gone already";
    // No payment exists on 2024-02-11, so nothing is deleted and the 2024-02-10 payment remains as
    // the single ledger row.
    EXPECT_FALSE(deleteLedgerRow(PaymentKind(), QStringLiteral("2024-02-11")));
    EXPECT_EQ(app.count(QStringLiteral("NabBuKeum"), QStringLiteral("AddNo=%1").arg(key)), 1)
        << "the payment of the date stays";

    // A database made before the contracts took their ledger with them.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop trigger BOHEOM_DELETE_LEDGER"));
    // With the table's trigger dropped, DeleteContract itself must remove the contract's ledger
    // rows: afterwards only `other`'s AddNo remains in NabBuKeum.
    EXPECT_TRUE(committed([&] { return DeleteContract(conn(), key, qz::db::RowVersion{}); }));
    EXPECT_FALSE(committed([&] { return DeleteContract(conn(), key, qz::db::RowVersion{}); })) << "gone already";
    EXPECT_EQ(column(QStringLiteral("select distinct AddNo from NabBuKeum")), QStringList{QString::number(other)});
    EXPECT_EQ(column(QStringLiteral("select AddNo from BoHeom")), QStringList{QString::number(other)});
    EXPECT_FALSE(IsContractStored(conn(), key));
    EXPECT_TRUE(IsContractStored(conn(), other));
}

// A new contract's key is past every stored one however far the sequence lags
// behind the table (a database filled before it existed, a restore), and the
// sequence keeps the jump.
TEST_F(InsuranceRecordsTest, ANewKeyIsPastTheLargestStoredKeyWhereverTheSequenceStands) {
    // Key 41 is written directly, bypassing the sequence, so the sequence can lag behind the
    // table.
    exec(QStringLiteral("insert into BoHeom (AddNo, UserNo, CarNo, GyeYakDate) values (41, 'LEE', :P1, '2024-01-05')"), {kInsuranceRecordsCar});
    const struct Case {
        const char *what;
        qint64 sequence;   // the sequence's value before the key is taken
        qint64 key, next;
    } cases[] = {
        {"far behind", 0, 42, 43},
        {"one behind: its next value is the largest key", 40, 42, 43},
        {"at the largest key", 41, 42, 43},
        {"ahead of the table", 50, 51, 52},
    };
    for (const Case &c : cases) {
        // Worked case: restarting at 40 makes the sequence's next value 41, the stored key, so the
        // read must skip to 42, then give 43. Starting at 50 yields 51 and 52.
        conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter sequence BOHEOM_ADDNO restart with %1").arg(c.sequence));
        qz::db::Transaction t(conn());
        EXPECT_EQ(ReadNextContractKey(conn()), c.key) << c.what;
        EXPECT_EQ(ReadNextContractKey(conn()), c.next) << c.what;
        // Each case restarts the sequence itself, so keys taken in an earlier case do not shift
        // the next one.
        t.rollback();
    }
}

} // namespace
