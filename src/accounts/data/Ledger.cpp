/*
 * Writes entries to the three payment and collection ledgers and works out a party's balance. A
 * LedgerTable names the table, its amount column and its extra text columns. The same helpers
 * build and bind every INSERT and UPDATE from that one list, so column names and parameter names
 * match. Each entry's key is a date-serial Run_ID made from the entry's day. Every write requires
 * the caller's open transaction, and changes and deletes first check the row against the version
 * the window loaded.
 */
#include "accounts/data/Ledger.h"

#include "dispatch/data/CarMileRecord.h"
#include "dispatch/data/ClientNameWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "records/DateSerialKey.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

const QString kKey = QStringLiteral("RUN_ID");

// "WorkDay=:WORKDAY,CarNo=:CARNO,...": every column the window writes, bound by its name.
QStringList writtenColumns(const LedgerTable &ledger) {
    // Inserts list both columns and parameters from this one list, so their order always agrees.
    QStringList columns{QStringLiteral("WorkDay"), QStringLiteral("CarNo")};
    columns << ledger.textColumns << ledger.amountColumn << QStringLiteral("Bigo");
    return columns;
}

void bindEntry(Query &q, const LedgerTable &ledger, const LedgerEntry &e) {
    q.bind(QStringLiteral("WorkDay"), e.workDay);
    q.bind(QStringLiteral("CarNo"), e.party.trimmed());
    for (int i = 0; i < ledger.textColumns.size(); ++i)
        q.bind(ledger.textColumns[i], i < e.texts.size() ? e.texts[i].trimmed() : QString());
    q.bindMoney(ledger.amountColumn, e.amount);
    q.bind(QStringLiteral("Bigo"), e.remark.trimmed());
}

QString assignments(const LedgerTable &ledger) {
    QStringList set;
    for (const QString &c : writtenColumns(ledger)) set << c + QStringLiteral("=:") + c;
    return set.join(QLatin1Char(','));
}

QDate entryDay(const LedgerEntry &e) {
    // A day that does not parse as yyyy-MM-dd throws before anything is written, since the key is
    // made from the day.
    const QDate d = QDate::fromString(e.workDay, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw qz::db::DbError(QStringLiteral("날짜를 바르게 입력하세요"), 0, 0, QStringLiteral("ledger entry"));
    return d;
}

} // namespace

LedgerTable CollectionsLedger() {
    return {QStringLiteral("CarAcc"), QStringLiteral("SuKeum"), {QStringLiteral("CustNo")}, kClientNameBytes};
}

// Vehicle numbers and partner names as the payment tables hold them.
LedgerTable OwnerPaymentsLedger() {
    return {QStringLiteral("CarSupply"), QStringLiteral("PayKeum"), {QStringLiteral("EnterName")}, 30};
}

LedgerTable PartnerPaymentsLedger() {
    return {QStringLiteral("CARYONG"), QStringLiteral("PayKeum"), {QStringLiteral("EnterName")}, 30};
}

// Every party query binds NAME through this cast, sized by kClientNameBytes, for the owed sums and
// the ledger sum alike.
QString LedgerPartyParam() { return QStringLiteral("cast(:NAME as varchar(%1))").arg(kClientNameBytes); }

LedgerOwed OwnerPaymentsOwed() {
    return {QStringLiteral("Select Sum(PayKeum) as PKeum, Sum(%1) as VatKeum From CarMile where CarNo=%2")
                .arg(PayableVatSql(QStringLiteral("PayKeum")), LedgerPartyParam()),
            QStringLiteral("PKeum"), QStringLiteral("VatKeum")};
}

LedgerOwed PartnerPaymentsOwed() {
    // This query has only an amount field and no VAT field, so ReadLedgerBalance adds no tax for
    // partners even when withVat is set.
    return {QStringLiteral("Select Sum(PayKeum) as PKeum From CarMile where Baljuch=%1").arg(LedgerPartyParam()),
            QStringLiteral("PKeum"), {}};
}

LedgerOwed CollectionsOwed() {
    return {QStringLiteral("Select Sum(ReqKeum) as RKeum, Sum(VatKeum) as Vat_Keum From CarMile where EnterName=%1")
                .arg(LedgerPartyParam()),
            QStringLiteral("RKeum"), QStringLiteral("Vat_Keum")};
}

QString AddLedgerEntry(Connection &conn, const LedgerTable &ledger, const LedgerEntry &entry) {
    qz::db::RequireTransaction(conn, "AddLedgerEntry");
    const QStringList columns = writtenColumns(ledger);
    QStringList params;
    for (const QString &c : columns) params << QLatin1Char(':') + c;
    const QString sql = QStringLiteral("Insert into %1 (%2,Run_ID) values(%3,:RUN_ID)")
                            .arg(ledger.table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    // The callback runs the insert with the key made for the entry's day, and that key is returned
    // to the caller.
    return WriteWithDateSerialKey(conn, ledger.table, kKey, entryDay(entry), [&](const QString &key) {
        Query q(conn, qz::db::kStatementKey, sql);
        bindEntry(q, ledger, entry);
        q.bind(kKey, key);
        q.exec();
    });
}

std::optional<QString> ChangeLedgerEntry(Connection &conn, const LedgerTable &ledger, const QString &key,
                                         qz::db::RowVersion loaded, const LedgerEntry &entry) {
    qz::db::RequireTransaction(conn, "ChangeLedgerEntry");
    // The date is checked before the row is claimed, so an invalid date throws before any claim or
    // write.
    const QDate day = entryDay(entry);
    // A row that no longer exists gives nullopt, as does an update below that matches no row.
    if (qz::db::ClaimLoadedRow(conn, ledger.table, kKey, key, loaded) == qz::db::RowClaim::Gone) return std::nullopt;
    qint64 changed = 0;
    // Keys begin with the yyyy-MM-dd day, so an entry whose day matches its key's first ten
    // characters keeps its key and is updated in place.
    if (key.left(10) == entry.workDay) {
        Query q(conn, qz::db::kStatementKey, QStringLiteral("update %1 Set %2 where Run_ID=:OLD").arg(ledger.table, assignments(ledger)));
        bindEntry(q, ledger, entry);
        q.bind(QStringLiteral("OLD"), key);
        changed = q.exec();
        if (changed == 0) return std::nullopt;
        return key;
    }
    // A new date: the entry takes that date's next serial, and its old one is free.
    const QString sql = QStringLiteral("update %1 Set Run_ID=:RUN_ID,%2 where Run_ID=:OLD").arg(ledger.table, assignments(ledger));
    // The same update that matches the old key rewrites Run_ID to the new serial, and the new key
    // is returned.
    const QString newKey = WriteWithDateSerialKey(conn, ledger.table, kKey, day, [&](const QString &k) {
        Query q(conn, qz::db::kStatementKey, sql);
        bindEntry(q, ledger, entry);
        q.bind(kKey, k);
        q.bind(QStringLiteral("OLD"), key);
        changed = q.exec();
    });
    if (changed == 0) return std::nullopt;
    return newKey;
}

bool DeleteLedgerEntry(Connection &conn, const LedgerTable &ledger, const QString &key, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteLedgerEntry");
    return DeleteLoadedTableRow(conn, ledger.table, kKey, QVariant(key), loaded) > 0;
}

qint64 ReadLedgerBalance(Connection &conn, const LedgerTable &ledger, const LedgerOwed &owed, const QString &party,
                         bool withVat) {
    // One read-only snapshot, so the owed sums and the ledger sum see the same data.
    qz::db::Transaction snapshot(conn, qz::db::TransactionMode::ReadOnlySnapshot);
    Query o(conn, qz::db::kStatementKey, owed.sql);
    o.bind(QStringLiteral("NAME"), party.trimmed());
    o.open();
    qint64 total = 0;
    if (!o.isEmpty()) {
        total = o.field(owed.amount).asMoney();
        // Tax is added only when asked for and the owed query has a VAT field.
        if (withVat && !owed.vat.isEmpty()) total += o.field(owed.vat).asMoney();
    }
    // The ledger side always matches on CarNo, whatever column the owed query matched the party
    // on. For example, owed 1,000,000 plus tax 100,000, against ledger entries of 600,000, gives
    // 500,000.
    Query s(conn, qz::db::kStatementKey, QStringLiteral("Select sum(%1) as Hap From %2 where CarNo=%3")
                      .arg(ledger.amountColumn, ledger.table, LedgerPartyParam()));
    s.bind(QStringLiteral("NAME"), party.trimmed());
    s.open();
    if (!s.isEmpty()) total -= s.field(0).asMoney();
    snapshot.commit();
    return total;
}
