/*
 * Stores suppliers in BupumCom, keyed by CUSTNO. The add, change and delete calls all pass the
 * same table key and column map to the keyed-row helpers, inside the caller's transaction. The
 * list readers reuse a Query owned by the caller, and the pick statement leaves its pattern for
 * the caller to bind.
 */
#include "data/parts/SupplierRecords.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "records/KeyedRows.h"
#include "platform/db/key/StatementKey.h"

namespace {

// The table and key column given to every keyed-row helper.
KeyedTable suppliers() { return {QStringLiteral("BupumCom"), QStringLiteral("CUSTNO")}; }

ColumnValues supplierValues(const SupplierValues &s) {
    // Every value is trimmed before it is written.
    const auto text = [](const QString &t) { return QVariant(t.trimmed()); };
    return {{QStringLiteral("CUSTCOM"), text(s.name)},
            {QStringLiteral("TEL"), text(s.tel)},
            {QStringLiteral("FAX"), text(s.fax)},
            {QStringLiteral("ADDR"), text(s.address)},
            {QStringLiteral("CUSTINFO"), text(s.info)}};
}

} // namespace

std::optional<SupplierLike> FindSupplierLike(qz::db::Connection &conn, const QString &name, const QString &tel) {
    // Matches the same name, or the same phone number when one is given. An empty phone number
    // skips the TEL test, so suppliers with blank phone numbers never match each other. Only the
    // first match is returned.
    qz::db::Query same(conn, qz::db::kStatementKey, tel.isEmpty()
                                 ? QStringLiteral("select first 1 CUSTCOM, TEL from BupumCom where CUSTCOM=:N")
                                 : QStringLiteral("select first 1 CUSTCOM, TEL from BupumCom where CUSTCOM=:N or TEL=:T"));
    same.bind(QStringLiteral("N"), name);
    if (!tel.isEmpty()) same.bind(QStringLiteral("T"), tel);
    same.open();
    if (same.isEmpty()) return std::nullopt;
    return SupplierLike{same.field(0).asText(), same.field(1).asText()};
}

QString AddSupplier(qz::db::Connection &conn, const SupplierValues &supplier) {
    qz::db::RequireTransaction(conn, "AddSupplier");
    return AddKeyedRow(conn, suppliers(), supplierValues(supplier));
}

bool ChangeSupplier(qz::db::Connection &conn, const QString &code, qz::db::RowVersion loaded,
                    const SupplierValues &supplier) {
    qz::db::RequireTransaction(conn, "ChangeSupplier");
    return ChangeKeyedRow(conn, suppliers(), code, loaded, supplierValues(supplier));
}

// Deletes only when the row still matches the `shown` version; otherwise it returns false.
bool DeleteSupplier(qz::db::Connection &conn, const QString &code, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteSupplier");
    return DeleteKeyedRow(conn, suppliers(), code, shown);
}

void ReadSupplierList(qz::db::Query &q) {
    q.close();
    const QString sql = QStringLiteral("select B.*, %1 from BupumCom B Order by CUSTCOM").arg(qz::db::RowVersionSelect(QStringLiteral("B")));
    // When the statement is unchanged it is not set again, so it stays prepared.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

void ReadSupplierCodeList(qz::db::Query &q) {
    q.close();
    const QString sql = QStringLiteral("Select CUSTNO, CUSTCOM, TEL from BupumCom Order By CUSTCOM, CUSTNO");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

qz::db::BoundSql SupplierPickSql() {
    // The :TEXT pattern is bound by the caller, and backslash is the LIKE escape character.
    return qz::db::BoundSql(qz::db::kStatementKey,
                            QStringLiteral("Select CUSTNO, CUSTCOM, TEL from BupumCom where CUSTCOM like :TEXT escape '\\' "
                                           "Order By CUSTCOM"));
}
