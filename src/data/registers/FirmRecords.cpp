/*
 * Maps each FirmKind to its table and sends the firm register's list read, name lookup and writes
 * through it, with CUSTNO as the key in both tables. Every write first requires the caller's open
 * transaction and then uses the shared keyed-row helpers.
 */
#include "data/registers/FirmRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "records/KeyedRows.h"
#include "platform/db/key/StatementKey.h"

namespace {

KeyedTable tableOf(FirmKind kind) { return {FirmTable(kind), QStringLiteral("CUSTNO")}; }

ColumnValues firmValues(const FirmValues &f) {
    const auto text = [](const QString &s) { return QVariant(s.trimmed()); };
    // The firm's name goes into CARNO, the column the list is ordered by and FindFirmNamed
    // searches. Every text is stored trimmed.
    return {{QStringLiteral("CARNO"), text(f.name)},
            {QStringLiteral("TEL"), text(f.tel)},
            {QStringLiteral("FAX"), text(f.fax)},
            {QStringLiteral("NAME"), text(f.representative)},
            {QStringLiteral("SAUPJANO"), text(f.registrationNo)},
            {QStringLiteral("EMAIL"), text(f.email)},
            {QStringLiteral("UPTE"), text(f.businessType)},
            {QStringLiteral("JONGMOK"), text(f.businessItem)},
            {QStringLiteral("ETCTEL"), text(f.otherTel)},
            {QStringLiteral("ADDR"), text(f.address)},
            {QStringLiteral("MANAGER"), text(f.manager)},
            {QStringLiteral("COMMENT"), text(f.remark)}};
}

} // namespace

QString FirmTable(FirmKind kind) {
    // Client maps to Business, and any other kind maps to Baljucher.
    return kind == FirmKind::Client ? QStringLiteral("Business") : QStringLiteral("Baljucher");
}

void ReadFirmList(qz::db::Query &q, FirmKind kind) {
    q.close();
    const QString sql = QStringLiteral("select F.*, %1 from %2 F Order by  CarNo")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("F")), FirmTable(kind));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

std::optional<QString> FindFirmNamed(qz::db::Connection &conn, FirmKind kind, const QString &name) {
    // Exact match on CarNo with the name as passed; returns the stored name of the first row
    // found.
    qz::db::Query same(conn, qz::db::kStatementKey, QStringLiteral("Select CarNo From %1 Where CarNo=:CARNO").arg(FirmTable(kind)));
    same.bind(QStringLiteral("CARNO"), name);
    same.open();
    if (same.isEmpty()) return std::nullopt;
    return same.field(0).asText();
}

QString AddFirm(qz::db::Connection &conn, FirmKind kind, const FirmValues &firm) {
    qz::db::RequireTransaction(conn, "AddFirm");
    // AddKeyedRow assigns the CUSTNO key and returns it.
    return AddKeyedRow(conn, tableOf(kind), firmValues(firm));
}

bool ChangeFirm(qz::db::Connection &conn, FirmKind kind, const QString &key, qz::db::RowVersion loaded,
                const FirmValues &firm) {
    qz::db::RequireTransaction(conn, "ChangeFirm");
    // False when no row has the key; a row changed since it was loaded is refused by the keyed-row
    // helper.
    return ChangeKeyedRow(conn, tableOf(kind), key, loaded, firmValues(firm));
}

bool DeleteFirm(qz::db::Connection &conn, FirmKind kind, const QString &key, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteFirm");
    // False when no row has the key; a row changed since it was shown is refused by the keyed-row
    // helper.
    return DeleteKeyedRow(conn, tableOf(kind), key, shown);
}
