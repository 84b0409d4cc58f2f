#pragma once

#include "data/fleet/InsuranceLedger.h"
#include "platform/db/RowVersion.h"

#include <QString>

#include <array>
#include <optional>

namespace qz::db {
class Connection;
class Query;
}

// Insurance contracts (table BoHeom): one per vehicle and contract date, with up to
// eight coverages priced separately. Every write works inside the caller's
// transaction and says what happened; none shows anything. A change or delete of a
// loaded contract takes the contract's version as loaded (its premium ledger goes
// with it: every write of the ledger writes the contract's totals too), and leaves a
// contract that another PC changed since as it is (qz::db::ClaimLoadedRow throws
// its refusal).

constexpr int InsuranceCoverages = 8;

// The flag column of a coverage (its premium is the column + "COIN"), in the order
// the insurance window shows them: DAEIN1, DAEIN2, DAEMUL, JASIN, MUBOHEOM, JACHA, SOS, LAW.
QString CoverageColumn(int i);

// A contract as the user typed it. Texts are stored trimmed, except the remark.
struct InsuranceContract {
    QString carNo;            // CARNO: a registered vehicle
    QString contractDate;     // GYEYAKDATE, "YYYY-MM-DD"
    QString policyNo;         // INSUNO
    QString insurer;          // INSUCOMPANY
    QString insurerContact;   // INSUUSER
    QString insurerTel;       // INSUTEL
    QString holder, holderNo;     // GYEYAKJA, GYEYAKJANO
    QString insured, insuredNo;   // PIBOHEOMJA, PIBOHEOMJANO
    // USERAGE as stored ("전연령", "21세", ...). None chosen: NULL for a new contract,
    // the stored age for a changed one.
    std::optional<QString> driverAge;
    QString zipCode;          // ZIPCODE, the mask's text
    QString address;          // JUSO
    QString coverFrom, coverFromTime;   // GIGANDATE1, GIGANTIME1
    QString coverTo, coverToTime;       // GIGANDATE2 (the expiry), GIGANTIME2
    QString remark;           // BIGO2, as typed
    // Rates with two decimals, as exact decimal texts ("12.5"); empty is 0.
    QString recordRate, injuryDiscount, voluntaryDiscount, standardRate;
    std::array<bool, InsuranceCoverages> covered{};
    std::array<qint64, InsuranceCoverages> premiums{};
    QString specialTerms;     // YAKKWAN
    qint64 totalPremium = 0;  // TOTALCOIN: the sum of the premiums
    qint64 instalments = 0;   // SUMNABIB
    qint64 addedInstalments = 0;   // ADDNABIB
    // BUNNABDATE: the next instalment date; empty is stored as the blank mask's "-  -".
    QString nextInstalment;

    bool operator==(const InsuranceContract &) const = default;
};

// A new contract key. The sequence is moved past the largest stored key first (a
// database filled before the sequence existed); it never goes back, so two PCs never
// get the same key and a deleted contract's key is not handed out again.
qint64 ReadNextContractKey(qz::db::Connection &conn);

// Whether the contract of that key is still stored (another PC may have deleted it).
bool IsContractStored(qz::db::Connection &conn, qint64 addNo);

// Adds the contract under a new key, made by `userNo`; returns the key. Throws the
// database's error (a vehicle that is not registered, a second contract of the date).
qint64 AddContract(qz::db::Connection &conn, const InsuranceContract &contract, const QString &userNo);
// Writes the contract of that key, loaded in the state `loaded`; false when no such
// contract is stored. The maker stays.
bool ChangeContract(qz::db::Connection &conn, qint64 addNo, qz::db::RowVersion loaded, const InsuranceContract &contract);
// Deletes the contract with its premium ledger; false when it was gone already.
bool DeleteContract(qz::db::Connection &conn, qint64 addNo, qz::db::RowVersion loaded);

// A payment or premium change typed with a save.
struct LedgerInput {
    QString date;
    qint64 amount = 0;      // paid, or the change (negative: a refund)
    QString payWay;         // payments: "현금", "카드", or empty to keep the stored way
    QString remark;         // the payment's remark or the change's description
};

// What a save of the insurance window writes: the contract (AddContractWithLedger a
// new one, ChangeContractWithLedger the one of addNo), then the change and the payment
// typed with it, and the ledger worked out again.
struct ContractSave {
    qint64 addNo = 0;
    qz::db::RowVersion loaded;   // the contract of addNo as loaded
    InsuranceContract contract;
    QString userNo;         // the maker of a new contract
    std::optional<LedgerInput> change;
    std::optional<LedgerInput> payment;
};

struct ContractSaved {
    qint64 addNo = 0;       // the contract written
    bool gone = false;      // the contract to change was deleted meanwhile: nothing written
    LedgerSummary summary;
};

// The save of a new contract (addNo 0) and of the contract loaded (addNo, in the state
// save.loaded: one another PC changed since is left as it is, as ChangeContract
// leaves it). Both refuse to run without the caller's transaction.
ContractSaved AddContractWithLedger(qz::db::Connection &conn, const ContractSave &save);
ContractSaved ChangeContractWithLedger(qz::db::Connection &conn, const ContractSave &save);

// One contract's dates, as they are or as a save will leave them.
struct ContractDates {
    qint64 addNo = 0;
    QString contractDate;   // GyeYakDate
    QString expiry;         // GiGanDate2
    QString instalment;     // BunNabDate
};

// The vehicle's latest dates of the two linked alarm kinds once `saved` is written
// (a new contract or a changed one, by its key) and `removed` is gone: the latest
// end of cover over all its contracts, and the next instalment date of its latest
// contract (by contract date). Empty where no date is left.
struct LatestInsuranceDates {
    QString expiry;
    QString instalment;
};
LatestInsuranceDates ReadLatestInsuranceDates(qz::db::Connection &conn, const QString &carNo, const std::optional<ContractDates> &saved,
                                              qint64 removed = 0);

// The contract of a vehicle and date, whoever made it: its key and its maker.
struct ContractOwner {
    qint64 addNo = 0;
    QString userNo;
};
std::optional<ContractOwner> FindContractOn(qz::db::Connection &conn, const QString &carNo, const QString &contractDate);

// Opens the contract of a vehicle and contract date (only one `owner` made, unless it
// is empty): every column, with its version (qz::db::RowVersionAt).
void ReadContract(qz::db::Query &q, const QString &carNo, const QString &contractDate, const QString &owner);
// The vehicle's latest contract date (among `owner`'s contracts unless it is empty),
// trimmed; empty when it has none.
QString ReadLatestContractDate(qz::db::Connection &conn, const QString &carNo, const QString &owner);
// Opens the vehicle and contract date of the contracts, latest first: one vehicle's, or
// every vehicle's when `carNo` is empty; `owner`'s only unless it is empty.
void ReadContractDateList(qz::db::Query &q, const QString &carNo, const QString &owner);

// Opens the insurance status list by vehicle: the contract with the latest end of cover
// of each vehicle, or with `withEarlier` every contract, by end of cover. An instalment
// date never typed reads as nothing, not as the empty field's mask.
void ReadInsuranceStatusList(qz::db::Query &q, bool withEarlier);
