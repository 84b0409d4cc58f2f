#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace qz::db {
class Connection;
}

// Insurance contracts (table BoHeom) and the premium ledger of each (NabBuKeum):
// payments ("납부") and premium changes ("변경"), at most one of each kind per date,
// with the premium still owed after each row.

inline QString PaymentKind() { return QStringLiteral("납부"); }
inline QString ChangeKind() { return QStringLiteral("변경"); }

// A new contract key. The sequence is moved past the largest stored key first (a
// database filled before the sequence existed); it never goes back, so two PCs never
// get the same key and a deleted contract's key is not handed out again.
qint64 NextContractKey(qz::db::Connection &conn);

// A database made before the contract keys had their sequence gets it (committed on
// its own). Throws the database's error.
void EnsureContractKeys(qz::db::Connection &conn);

// Whether the contract of that key is still stored (another PC may have deleted it).
bool ContractExists(qz::db::Connection &conn, qint64 addNo);

// The amount of the contract's payment row of that date, when there is one.
std::optional<qint64> PaymentOn(qz::db::Connection &conn, qint64 addNo, const QString &date);

// Changes the contract's payment of that date, or adds one. Inside the caller's transaction.
void StorePayment(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &payWay,
                  const QString &remark);
// Likewise for the change of that date.
void StoreChange(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &description);

struct LedgerSummary {
    int payments = 0;          // UseNabIb
    qint64 changes = 0;        // HwanKeub
    qint64 realTotal = 0;      // RealCoin = ToTalCoin + changes
};

// Walks the ledger in its order (by date, the change before the payment of the same
// date) from the contract's stored total premium: a change adds to the balance, a
// payment takes from it (one of 0 is not counted); each row's RemainMoney is set where it differs, and the
// contract's payment count, changes and real total are written.
LedgerSummary RecomputeLedger(qz::db::Connection &conn, qint64 addNo);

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
LatestInsuranceDates LatestDatesAfter(qz::db::Connection &conn, const QString &carNo, const std::optional<ContractDates> &saved,
                                      qint64 removed = 0);

// The contract of a vehicle and date, whoever made it: its key and its maker.
struct ContractOwner {
    qint64 addNo = 0;
    QString userNo;
};
std::optional<ContractOwner> ContractOn(qz::db::Connection &conn, const QString &carNo, const QString &contractDate);
