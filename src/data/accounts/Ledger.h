#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

#include <memory>
#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The ledgers of lump sums: collections from clients (CarAcc), payments to vehicle
// owners (CarSupply) and to partner firms (CARYONG). A row is keyed RUN_ID, the
// entry's date and a five-digit serial of that date ("2024-03-05-00001"); its party
// is CARNO (client name, vehicle number or partner name). Every writer goes through
// here, inside the caller's transaction, with every value bound.

// Its names go into the statements here: only this library makes one (the key), and a
// window reads them but cannot change them. They lie in Impl, which only Ledger.cpp
// defines (no data member an explicit instantiation could name from a window), and
// each is handed out as a copy that shares none of its characters, so that a
// const_cast writes into the copy alone.
class LedgerTable {
public:
    LedgerTable() = default;   // none yet
    LedgerTable(qz::db::StatementKey, QString table, QString amountColumn, QStringList textColumns, int partyBytes,
                QString salesPartyColumn, QString partyRegister);

    const QString table() const;          // "CarAcc"
    const QString amountColumn() const;   // "SuKeum"
    // Further text columns the window writes, between the party and the amount
    // ("CustNo" of the collections, "EnterName" of the payments).
    const QStringList textColumns() const;
    int partyBytes() const;   // what CARNO holds, in CP949 bytes
    // The dispatch rows' column that names the party ("EnterName", "CarNo", "Baljuch").
    const QString salesPartyColumn() const;
    // The register that must hold the party before an entry is saved ("Car"); empty:
    // none here (the collections check the client together with its code).
    const QString partyRegister() const;

private:
    struct Impl;
    std::shared_ptr<const Impl> d;   // null: none yet
};

// The collections ledger.
LedgerTable CollectionsLedger();
// The owner payments ledger (CarSupply) and the partner payments ledger (CARYONG):
// the amount paid, with an optional client name (EnterName).
LedgerTable OwnerPaymentsLedger();
LedgerTable PartnerPaymentsLedger();

// The party as the ledgers' statements take it (the parameter :NAME), as wide as
// the widest party column (a client's name): a name longer than the column it meets
// (a partner's name of 40 bytes against the partner payments' 30) matches nothing
// there instead of failing the statement.
QString LedgerPartyParam();

// The ledger's entries for the party over a period of entry dates, by key; each row
// carries its version (qz::db::RowVersionAt) for a change or delete of it.
void ReadLedgerList(qz::db::Query &q, const LedgerTable &ledger, const QString &party, const QString &from,
                    const QString &to);

// The party's dispatch rows beside its ledger: the latest `count` (0: all), newest first.
void ReadLatestSalesList(qz::db::Query &q, const LedgerTable &ledger, const QString &party, int count);
// Every dispatch row of the party with all its columns, oldest first.
void ReadSalesList(qz::db::Query &q, const LedgerTable &ledger, const QString &party);

// Whether the ledger's register holds the party (true when the ledger names none).
bool IsLedgerPartyRegistered(qz::db::Connection &conn, const LedgerTable &ledger, const QString &party);

// The entries of every party over a period of entry dates. `sortField` is the field a
// list title orders by (LedgerPeriodSortsBy), each with a second key and ascending;
// empty: by key.
void ReadLedgerPeriodList(qz::db::Query &q, const LedgerTable &ledger, const QString &from, const QString &to,
                          const QString &sortField = QString());
bool LedgerPeriodSortsBy(const QString &field);

// Pick lists of the parties by the typed part of the name (:TEXT): the registered
// clients (CarNo, Tel, CustNo) and the partner firms (CarNo, Tel).
qz::db::BoundSql LedgerClientPickSql();
qz::db::BoundSql LedgerPartnerPickSql();

struct LedgerEntry {
    QString workDay;       // "YYYY-MM-DD"
    QString party;         // CARNO, trimmed
    QStringList texts;     // values of LedgerTable::textColumns, in that order, trimmed
    qint64 amount = 0;
    QString remark;        // BIGO, trimmed
};

// Adds the entry under the next free key of its date; returns the key. Columns the
// ledger never writes (the unused MISUKEUM, UNPAYKEUM) take their database default.
// Throws DbError; DbError::isDateKeyRefusal() tells a date whose serials are used up.
QString AddLedgerEntry(qz::db::Connection &conn, const LedgerTable &ledger, const LedgerEntry &entry);

// Writes the entry onto the row of `key`, loaded in the state `loaded`. When the
// entry's date is not the key's, the row moves to the next free key of the new date.
// Returns the row's key now, or nothing when no row has `key` any more (deleted or
// re-keyed on another PC). A row changed on another PC since it was loaded is left
// as it is (qz::db::ClaimLoadedRow throws its refusal).
std::optional<QString> ChangeLedgerEntry(qz::db::Connection &conn, const LedgerTable &ledger, const QString &key,
                                         qz::db::RowVersion loaded, const LedgerEntry &entry);

// False when no row has the key any more; refused as above when it changed since it was loaded.
bool DeleteLedgerEntry(qz::db::Connection &conn, const LedgerTable &ledger, const QString &key,
                       qz::db::RowVersion loaded);

// The party's outstanding balance over all dates against the ledger: what the
// dispatch rows owe (`owedSql` sums, first row; NULL sums count 0) less the ledger's
// sum for the party. Both are read in one read-only snapshot. `owedSql` binds :NAME.
// Made only here (the key), and held and handed out as LedgerTable's names are.
class LedgerOwed {
public:
    LedgerOwed() = default;   // none yet
    LedgerOwed(qz::db::StatementKey, QString sql, QString amount, QString vat);

    const QString sql() const;      // one row; the columns below
    const QString amount() const;   // always owed
    const QString vat() const;      // added when the balance includes tax; empty: none

private:
    struct Impl;
    std::shared_ptr<const Impl> d;   // null: none yet
};
LedgerOwed CollectionsOwed();   // billed amount and stored tax of the client's rows
// Payable amounts of the vehicle's rows; the tax is the payables' rule taken per row
// and then summed (two rows of 105 owe 11 + 11).
LedgerOwed OwnerPaymentsOwed();
// Payable amounts of the rows naming the partner firm; never with tax.
LedgerOwed PartnerPaymentsOwed();
qint64 ReadLedgerBalance(qz::db::Connection &conn, const LedgerTable &ledger, const LedgerOwed &owed,
                         const QString &party, bool withVat);
