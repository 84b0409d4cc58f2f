#pragma once

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
}

// The premium ledger of each insurance contract (table NabBuKeum): payments ("납부")
// and premium changes ("변경"), at most one of each kind per date, with the premium
// still owed after each row. Writes work inside the caller's transaction.

inline QString PaymentKind() { return QStringLiteral("납부"); }
inline QString ChangeKind() { return QStringLiteral("변경"); }

// A database made before the contract keys had their sequence gets it (committed on
// its own). Throws the database's error.
void EnsureContractKeys(qz::db::Connection &conn);

// The amount of the contract's payment row of that date, when there is one.
std::optional<qint64> PaymentOn(qz::db::Connection &conn, qint64 addNo, const QString &date);

// Changes the contract's payment of that date, or adds one. Inside the caller's transaction.
void StorePayment(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &payWay,
                  const QString &remark);
// Likewise for the change of that date.
void StoreChange(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &description);
// Deletes the contract's row of that kind and date; false when there was none.
bool DeleteLedgerRow(qz::db::Connection &conn, qint64 addNo, const QString &kind, const QString &date);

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
