/*
 * Builds and runs the SQL for the lump-sum ledgers from a LedgerTable, which carries the ledger's
 * table, amount column, extra text columns, party width, and the dispatch column and register it
 * is checked against. The readers close the caller's Query, rebuild its text from the ledger's
 * names, and bind :NAME and the dates. The writers bind each written column by name through
 * bindEntry. New and re-dated rows get their RUN_ID from WriteWithDateSerialKey, and changes and
 * deletes first check the row against the version it was loaded in. ReadLedgerBalance subtracts
 * the ledger's own sum from a LedgerOwed sum of dispatch rows, reading both in one snapshot.
 */
#include "data/accounts/Ledger.h"

#include "data/dispatch/CarMileRecord.h"
#include "data/dispatch/ClientNameWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "records/DateSerialKey.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

#include <stdexcept>

using qz::db::Connection;
using qz::db::Query;

namespace {

// Key column of every ledger, and also the parameter name the new key is bound under in
// AddLedgerEntry and ChangeLedgerEntry.
const QString kKey = QStringLiteral("RUN_ID");

// "WorkDay=:WORKDAY,CarNo=:CARNO,...": every column the window writes, bound by its name.
QStringList writtenColumns(const LedgerTable &ledger) {
    // Order matters because AddLedgerEntry lists these columns and their parameters in this same
    // order; for CollectionsLedger it gives WorkDay, CarNo, CustNo, SuKeum, Bigo.
    QStringList columns{QStringLiteral("WorkDay"), QStringLiteral("CarNo")};
    columns << ledger.textColumns() << ledger.amountColumn() << QStringLiteral("Bigo");
    return columns;
}

// Binds one value per name from writtenColumns, and each parameter shares its column's name, so
// both the INSERT and the UPDATE texts take it.
void bindEntry(Query &q, const LedgerTable &ledger, const LedgerEntry &e) {
    q.bind(QStringLiteral("WorkDay"), e.workDay);
    q.bind(QStringLiteral("CarNo"), e.party.trimmed());
    const QStringList texts = ledger.textColumns();
    // Pairs texts with textColumns by position: a missing text binds an empty string, and texts
    // beyond the columns are dropped.
    for (int i = 0; i < texts.size(); ++i) q.bind(texts[i], i < e.texts.size() ? e.texts[i].trimmed() : QString());
    q.bindMoney(ledger.amountColumn(), e.amount);
    q.bind(QStringLiteral("Bigo"), e.remark.trimmed());
}

// For CollectionsLedger this gives
// WorkDay=:WorkDay,CarNo=:CarNo,CustNo=:CustNo,SuKeum=:SuKeum,Bigo=:Bigo.
QString assignments(const LedgerTable &ledger) {
    QStringList set;
    for (const QString &c : writtenColumns(ledger)) set << c + QStringLiteral("=:") + c;
    return set.join(QLatin1Char(','));
}

// Validates the entry's date before anything is written; that date then chooses the serial range
// for a new key.
QDate entryDay(const LedgerEntry &e) {
    // Only the exact yyyy-MM-dd form parses; any other text, an empty one included, gives an
    // invalid QDate and the DbError below.
    const QDate d = QDate::fromString(e.workDay, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw qz::db::DbError(QStringLiteral("날짜를 바르게 입력하세요"), 0, 0, QStringLiteral("ledger entry"));
    return d;
}

} // namespace

// The fields of LedgerTable, in its constructor's order. Impl is held through a shared_ptr to
// const, so copies of a ledger share one unchanging Impl.
struct LedgerTable::Impl {
    QString table, amountColumn;
    QStringList textColumns;
    int partyBytes = 0;
    QString salesPartyColumn, partyRegister;
};

// sql is the owed statement; amount and vat are the result column names that ReadLedgerBalance
// reads from its first row.
struct LedgerOwed::Impl {
    QString sql, amount, vat;
};

namespace {

// A text of its own: writing into the characters of what is handed out leaves the
// statements' names as they were.
QString ownCopy(const QString &s) { return QString(s.constData(), s.size()); }

// Deep-copies each name the same way ownCopy does, so textColumns hands out a list that shares
// none of Impl's characters.
QStringList ownCopies(const QStringList &list) {
    QStringList out;
    out.reserve(list.size());
    for (const QString &s : list) out << ownCopy(s);
    return out;
}

} // namespace

// Takes the key object first, so only code holding kStatementKey can build a ledger; every other
// value is moved into one new Impl.
LedgerTable::LedgerTable(qz::db::StatementKey, QString table, QString amountColumn, QStringList textColumns,
                         int partyBytes, QString salesPartyColumn, QString partyRegister)
    : d(std::make_shared<Impl>(Impl{std::move(table), std::move(amountColumn), std::move(textColumns), partyBytes,
                                    std::move(salesPartyColumn), std::move(partyRegister)})) {}

// Each getter tests d first, so a default-constructed ledger answers empty texts, an empty list
// and 0 instead of dereferencing null.
const QString LedgerTable::table() const { return d ? ownCopy(d->table) : QString(); }
const QString LedgerTable::amountColumn() const { return d ? ownCopy(d->amountColumn) : QString(); }
const QStringList LedgerTable::textColumns() const { return d ? ownCopies(d->textColumns) : QStringList(); }
int LedgerTable::partyBytes() const { return d ? d->partyBytes : 0; }
const QString LedgerTable::salesPartyColumn() const { return d ? ownCopy(d->salesPartyColumn) : QString(); }
const QString LedgerTable::partyRegister() const { return d ? ownCopy(d->partyRegister) : QString(); }

LedgerOwed::LedgerOwed(qz::db::StatementKey, QString sql, QString amount, QString vat)
    : d(std::make_shared<Impl>(Impl{std::move(sql), std::move(amount), std::move(vat)})) {}

const QString LedgerOwed::sql() const { return d ? ownCopy(d->sql) : QString(); }
const QString LedgerOwed::amount() const { return d ? ownCopy(d->amount) : QString(); }
const QString LedgerOwed::vat() const { return d ? ownCopy(d->vat) : QString(); }

namespace {
// What makes the ledgers' shapes, whose constructors ask for it: only this library can.
constexpr const qz::db::StatementKey &kLedgerMaker = qz::db::kStatementKey;
} // namespace

// The collections' party is as wide as a client's name (kClientNameBytes). No register is named,
// so IsLedgerPartyRegistered accepts every party here.
LedgerTable CollectionsLedger() {
    return {kLedgerMaker, QStringLiteral("CarAcc"), QStringLiteral("SuKeum"), {QStringLiteral("CustNo")}, kClientNameBytes,
            QStringLiteral("EnterName"), QString()};
}

// Vehicle numbers and partner names as the payment tables hold them.
LedgerTable OwnerPaymentsLedger() {
    // Payments to vehicle owners: a 30-byte party, checked against the Car register and matched to
    // dispatch rows by CarNo.
    return {kLedgerMaker, QStringLiteral("CarSupply"), QStringLiteral("PayKeum"), {QStringLiteral("EnterName")}, 30,
            QStringLiteral("CarNo"), QStringLiteral("Car")};
}

// Payments to partner firms: a 30-byte party, checked against Baljucher and matched to dispatch
// rows by Baljuch.
LedgerTable PartnerPaymentsLedger() {
    return {kLedgerMaker, QStringLiteral("CARYONG"), QStringLiteral("PayKeum"), {QStringLiteral("EnterName")}, 30,
            QStringLiteral("Baljuch"), QStringLiteral("Baljucher")};
}

// With kClientNameBytes of N, the text reads cast(:NAME as varchar(N)); every reader here puts it
// where a party column is compared.
QString LedgerPartyParam() { return QStringLiteral("cast(:NAME as varchar(%1))").arg(kClientNameBytes); }

// Selects every ledger column plus the row version of alias L, so the caller can pass that version
// on to ChangeLedgerEntry or DeleteLedgerEntry.
void ReadLedgerList(Query &q, const LedgerTable &ledger, const QString &party, const QString &from, const QString &to) {
    // Closed first so that a query left open by an earlier read can be given new text and
    // parameters.
    q.close();
    const QString sql = QStringLiteral("Select L.*, %3 From %1 L Where CarNo=%2 and (WorkDay>=:D1 and WorkDay<=:D2) "
                                       "Order By Run_ID,CarNo")
                            .arg(ledger.table(), LedgerPartyParam(), qz::db::RowVersionSelect(QStringLiteral("L")));
    // setSql runs only when the text differs, so repeated reads of the same ledger leave the
    // statement as it was set.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("NAME"), party);
    q.bind(QStringLiteral("D1"), from);
    q.bind(QStringLiteral("D2"), to);
    q.open();
}

void ReadLatestSalesList(Query &q, const LedgerTable &ledger, const QString &party, int count) {
    q.close();
    // A count of 20 makes the prefix First 20 SKIP 0; a count of 0 or below leaves it empty, and
    // the list is then unlimited.
    const QString first = count > 0 ? QStringLiteral("First %1 SKIP 0 ").arg(count) : QString();
    const QString sql = QStringLiteral("Select %1StartDay,CarNo,EnterName,Custcode,Ton,JobTime,JobSpot,JobDetail,CashKeum,"
                                       "ReqKeum,CVAT,VatKeum,SuKeum,MisuKeum,PayKeum,UNPayKeum,SuDay,PayDay,ReqFee,CashFee,"
                                       "Bigo,WorkMan,Baljuch,userno,Id From CarMile where %2=%3 Order By StartDay DESC")
                            .arg(first, ledger.salesPartyColumn(), LedgerPartyParam());
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("NAME"), party);
    q.open();
}

// Unlike ReadLatestSalesList, this selects every CarMile column and sorts oldest first.
void ReadSalesList(Query &q, const LedgerTable &ledger, const QString &party) {
    q.close();
    const QString sql = QStringLiteral("Select * From CarMile where %1=%2 order by StartDay")
                            .arg(ledger.salesPartyColumn(), LedgerPartyParam());
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("NAME"), party);
    q.open();
}

bool IsLedgerPartyRegistered(Connection &conn, const LedgerTable &ledger, const QString &party) {
    // CollectionsLedger names no register, so for it this returns true without querying.
    if (ledger.partyRegister().isEmpty()) return true;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select CarNo from %1 where CarNo=:NAME").arg(ledger.partyRegister()));
    q.bind(QStringLiteral("NAME"), party);
    q.open();
    // Any matching row counts as registered; the selected value itself is never read.
    return !q.isEmpty();
}

namespace {

// The fields a period list orders by, each with its second key; always ascending.
const struct {
    // Upper-case names that ledgerPeriodOrder compares case-insensitively, each paired with the
    // full ORDER BY text it returns.
    const char *field;
    const char *order;
} kLedgerPeriodOrders[] = {
    {"WORKDAY", "WORKDAY, CARNO"},
    {"CARNO", "CARNO, WORKDAY"},
    {"ENTERNAME", "ENTERNAME, WORKDAY"},
    {"RUN_ID", "RUN_ID, CARNO"},
};

// For example, carno matches CARNO and gives CARNO, WORKDAY; a field that is not in the table
// gives an empty text.
QString ledgerPeriodOrder(const QString &field) {
    for (const auto &o : kLedgerPeriodOrders)
        if (field.compare(QLatin1String(o.field), Qt::CaseInsensitive) == 0) return QString::fromLatin1(o.order);
    return {};
}

} // namespace

// True only for the fields in kLedgerPeriodOrders; callers can check with it before calling
// ReadLedgerPeriodList, which throws for any other field.
bool LedgerPeriodSortsBy(const QString &field) { return !ledgerPeriodOrder(field).isEmpty(); }

void ReadLedgerPeriodList(Query &q, const LedgerTable &ledger, const QString &from, const QString &to,
                          const QString &sortField) {
    // An empty field falls back to key order (Run_ID,CarNo); an unknown field gives an empty
    // order.
    const QString order = sortField.isEmpty() ? QStringLiteral("Run_ID,CarNo") : ledgerPeriodOrder(sortField);
    // Thrown before q.close(), so an unknown field leaves the caller's query as it was.
    if (order.isEmpty()) throw std::invalid_argument("ReadLedgerPeriodList: a field the list does not sort by");
    q.close();
    // The table and the order come from this library's own constants.
    const QString sql =
        QStringLiteral("Select * From %1 Where (WorkDay>=:D1 and WorkDay<=:D2) Order By %2").arg(ledger.table(), order);
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("D1"), from);
    q.bind(QStringLiteral("D2"), to);
    q.open();
}

// The party is matched with LIKE and a backslash escape, so a backslash in :TEXT makes the next %
// or _ literal.
qz::db::BoundSql LedgerClientPickSql() {
    return qz::db::BoundSql(qz::db::kStatementKey,
                            QStringLiteral("Select CarNo, Tel, CustNo from Business Where CarNo like :TEXT escape '\\' "
                                           "Order by CarNo"));
}

qz::db::BoundSql LedgerPartnerPickSql() {
    return qz::db::BoundSql(qz::db::kStatementKey,
                            QStringLiteral("Select CarNo, Tel from Baljucher Where CarNo like :TEXT escape '\\' Order by CarNo"));
}

// Sums the per-row tax from PayableVatSql, so the payables' rule is applied row by row before
// summing; the result columns are PKeum and VatKeum.
LedgerOwed OwnerPaymentsOwed() {
    return {qz::db::kStatementKey, QStringLiteral("Select Sum(PayKeum) as PKeum, Sum(%1) as VatKeum From CarMile where CarNo=%2")
                .arg(PayableVatSql(QStringLiteral("PayKeum")), LedgerPartyParam()),
            QStringLiteral("PKeum"), QStringLiteral("VatKeum")};
}

// Has no tax column, so ReadLedgerBalance never adds tax for partners, even when asked to.
LedgerOwed PartnerPaymentsOwed() {
    return {qz::db::kStatementKey, QStringLiteral("Select Sum(PayKeum) as PKeum From CarMile where Baljuch=%1").arg(LedgerPartyParam()),
            QStringLiteral("PKeum"), QString()};
}

// Sums the tax already stored in each row (VatKeum) instead of computing it.
LedgerOwed CollectionsOwed() {
    return {qz::db::kStatementKey, QStringLiteral("Select Sum(ReqKeum) as RKeum, Sum(VatKeum) as Vat_Keum From CarMile where EnterName=%1")
                .arg(LedgerPartyParam()),
            QStringLiteral("RKeum"), QStringLiteral("Vat_Keum")};
}

// The statement is built once, outside the callback. The callback binds the entry and whatever key
// WriteWithDateSerialKey hands it, and that function's key is returned.
QString AddLedgerEntry(Connection &conn, const LedgerTable &ledger, const LedgerEntry &entry) {
    qz::db::RequireTransaction(conn, "AddLedgerEntry");
    const QStringList columns = writtenColumns(ledger);
    QStringList params;
    for (const QString &c : columns) params << QLatin1Char(':') + c;
    const QString sql = QStringLiteral("Insert into %1 (%2,Run_ID) values(%3,:RUN_ID)")
                            .arg(ledger.table(), columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    // entryDay is evaluated before WriteWithDateSerialKey is called, so an unparsable date throws
    // before anything is written.
    return WriteWithDateSerialKey(conn, ledger.table(), kKey, entryDay(entry), [&](const QString &key) {
        Query q(conn, qz::db::kStatementKey, sql);
        bindEntry(q, ledger, entry);
        q.bind(kKey, key);
        q.exec();
    });
}

std::optional<QString> ChangeLedgerEntry(Connection &conn, const LedgerTable &ledger, const QString &key,
                                         qz::db::RowVersion loaded, const LedgerEntry &entry) {
    qz::db::RequireTransaction(conn, "ChangeLedgerEntry");
    // Parsed before the claim, so a bad date fails before the row is touched.
    const QDate day = entryDay(entry);
    // Gone means that no row holds the key any more; a row changed since it was loaded is refused
    // inside ClaimLoadedRow instead.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn, ledger.table(), kKey, key, loaded) == qz::db::RowClaim::Gone)
        return std::nullopt;
    qint64 changed = 0;
    // The key's first ten characters are its yyyy-MM-dd date; when the entry keeps that date, the
    // row stays under the same key.
    if (key.left(10) == entry.workDay) {
        Query q(conn, qz::db::kStatementKey, QStringLiteral("update %1 Set %2 where Run_ID=:OLD").arg(ledger.table(), assignments(ledger)));
        bindEntry(q, ledger, entry);
        q.bind(QStringLiteral("OLD"), key);
        changed = q.exec();
        // Zero rows updated means the row vanished after the claim, so the caller gets nothing,
        // just as for Gone.
        if (changed == 0) return std::nullopt;
        return key;
    }
    // A new date: the entry takes that date's next serial, and its old one is free.
    const QString sql = QStringLiteral("update %1 Set Run_ID=:RUN_ID,%2 where Run_ID=:OLD").arg(ledger.table(), assignments(ledger));
    // changed is set inside the callback by reference and read after the callback returns.
    const QString newKey = WriteWithDateSerialKey(conn, ledger.table(), kKey, day, [&](const QString &k) {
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
    // The key is wrapped in a QVariant; the result is true only when at least one row was removed.
    return DeleteLoadedTableRow(conn, ledger.table(), kKey, QVariant(key), loaded) > 0;
}

// For example, an owed amount of 1000 with tax of 100 and a ledger sum of 600 gives 500 with tax
// and 400 without. An empty result from either query counts as 0.
qint64 ReadLedgerBalance(Connection &conn, const LedgerTable &ledger, const LedgerOwed &owed, const QString &party,
                         bool withVat) {
    // Both sums come from one read-only snapshot, so a ledger write between the two reads cannot
    // skew the difference.
    qz::db::Transaction snapshot(conn, qz::db::TransactionMode::ReadOnlySnapshot);
    Query o(conn, qz::db::kStatementKey, owed.sql());
    o.bind(QStringLiteral("NAME"), party.trimmed());
    o.open();
    qint64 total = 0;
    if (!o.isEmpty()) {
        total = o.field(owed.amount()).asMoney();
        // Tax is added only when asked for and when the owed statement names a tax column;
        // PartnerPaymentsOwed names none.
        if (withVat && !owed.vat().isEmpty()) total += o.field(owed.vat()).asMoney();
    }
    // The ledger side always matches on CarNo, the ledger's own party column, whichever column the
    // dispatch side matched on.
    Query s(conn, qz::db::kStatementKey, QStringLiteral("Select sum(%1) as Hap From %2 where CarNo=%3")
                      .arg(ledger.amountColumn(), ledger.table(), LedgerPartyParam()));
    s.bind(QStringLiteral("NAME"), party.trimmed());
    s.open();
    // Read by position 0 because Hap is the only column.
    if (!s.isEmpty()) total -= s.field(0).asMoney();
    snapshot.commit();
    return total;
}
