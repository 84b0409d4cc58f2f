#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace qz::db {
class Connection;
class Query;
}

// The premium ledger of each insurance contract (table NabBuKeum): payments ("납부")
// and premium changes ("변경"), at most one of each kind per date, with the premium
// still owed after each row. Writes work inside the caller's transaction.

inline QString PaymentKind() { return QStringLiteral("납부"); }
inline QString ChangeKind() { return QStringLiteral("변경"); }

// The amount of the contract's payment row of that date, when there is one.
std::optional<qint64> FindPaymentOn(qz::db::Connection &conn, qint64 addNo, const QString &date);

// Changes the contract's payment of that date, or adds one. Inside the caller's transaction.
void SetPremiumPayment(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &payWay,
                       const QString &remark);
// Likewise for the change of that date.
void SetPremiumChange(qz::db::Connection &conn, qint64 addNo, const QString &date, qint64 amount, const QString &description);
// Deletes the contract's row of that kind and date; false when there was none or the
// contract is gone. The ledger is part of the contract as it was loaded (`contract`,
// the contract's version): one that another PC changed since is left as it is
// (qz::db::ClaimLoadedRow throws its refusal).
bool DeleteLedgerRow(qz::db::Connection &conn, qint64 addNo, qz::db::RowVersion contract, const QString &kind,
                     const QString &date);

struct LedgerSummary {
    int payments = 0;          // UseNabIb
    qint64 changes = 0;        // HwanKeub
    qint64 realTotal = 0;      // RealCoin = ToTalCoin + changes
};

// A row of the ledger by its amounts.
struct LedgerLine {
    QString kind;           // PaymentKind() or ChangeKind()
    QString date;
    qint64 change = 0;      // ChangeMoney
    qint64 paid = 0;        // NabBuMoney
    qint64 remain = 0;      // RemainMoney as stored
};

// The contract's ledger as stored, in the ledger's order (by date, the change before
// the payment of the same date).
std::vector<LedgerLine> ReadLedger(qz::db::Connection &conn, qint64 addNo);
// A row typed with a save in place of the stored one of its kind and date, or added,
// in the ledger's order.
void PutLedgerLine(std::vector<LedgerLine> &lines, const LedgerLine &line);

// Whether the sums a ledger walk stores (each row's balance, the changes, the real
// total) stay within their columns' range (qz::db::kMaxCurrency either way) from
// `premium` on: 0 when they do, else 1 (past the largest) or -1 (below the smallest).
int LedgerPastLimit(qint64 premium, const std::vector<LedgerLine> &lines);

// Walks the ledger in its order (by date, the change before the payment of the same
// date) from the contract's stored total premium: a change adds to the balance, a
// payment takes from it (one of 0 is not counted); each row's RemainMoney is set where it differs, and the
// contract's payment count, changes and real total are written. A sum past its
// column's range is not written: throws DbError, the caller's transaction rolls back.
LedgerSummary MarkLedgerBalances(qz::db::Connection &conn, qint64 addNo);

// Opens a contract's ledger as the insurance window lists it: every column, by date
// and kind.
void ReadLedgerList(qz::db::Query &q, qint64 addNo);

// A payment made within a period, with its contract's vehicle, end of cover and insurer
// as stored.
struct PeriodPayment {
    qint64 addNo = 0;
    QString carNo;
    QString date;           // YoungSuDate, trimmed
    qint64 paid = 0;
    QString expiry;         // GiGanDate2
    QString insurer, insurerTel;
};
// The payments of a period (only of contracts `owner` made, unless it is empty) by
// vehicle and date, and every payment date of each of their contracts, in date order.
// Payments of nothing (left by older saves) are no payments.
struct PeriodPayments {
    std::vector<PeriodPayment> rows;
    std::map<qint64, QStringList> datesOf;   // by contract key
};
PeriodPayments ReadPeriodPayments(qz::db::Connection &conn, const QString &from, const QString &to, const QString &owner);
