/*
 * Writes company records to two tables: the own firm's single CarUser row and the further company
 * names in CarUserList, keyed by SEQNO. companyValues turns a CompanyRecord into column and value
 * pairs, trimming every text and writing an empty seal as NULL. StoreOwnFirm claims the loaded
 * row, then inserts when the table is empty or updates otherwise. IssuingFirmRowSave wraps the add
 * and the change of CarUserList as callbacks for the keyed-row save.
 */
#include "registers/CompanyRecords.h"

#include "common/RowWrites.h"
#include "platform/db/Query.h"

#include <QPair>

using qz::db::Connection;

namespace {

// The column names double as parameter names in StoreOwnFirm's update, so each must be a valid
// bind name.
ColumnValues companyValues(const CompanyRecord &f) {
    const auto text = [](const QString &s) { return QVariant(s.trimmed()); };
    return {{QStringLiteral("SANGHO"), text(f.tradeName)},      {QStringLiteral("SAUPNO"), text(f.registrationNo)},
            {QStringLiteral("BEONINNO"), text(f.corporateNo)},  {QStringLiteral("DAEPYO"), text(f.representative)},
            {QStringLiteral("TEL"), text(f.tel)},               {QStringLiteral("FAX"), text(f.fax)},
            {QStringLiteral("ZIPCODE"), text(f.zipCode)},       {QStringLiteral("JUSO1"), text(f.address)},
            {QStringLiteral("JUSO2"), text(f.bankAccount)},     {QStringLiteral("UPTAE"), text(f.businessType)},
            {QStringLiteral("JONGMOK"), text(f.businessItem)},
            {QStringLiteral("STAMP"), f.seal.isEmpty() ? QVariant() : QVariant(f.seal)}};
}

} // namespace

void StoreOwnFirm(Connection &conn, const CompanyRecord &firm, qz::db::RowVersion loaded) {
    // The one row has no key column: the constant 1 stands for it.
    qz::db::ClaimLoadedRow(conn, QStringLiteral("CarUser"), QStringLiteral("1"), 1, loaded);
    qz::db::Query probe(conn, QStringLiteral("select count(*) from CarUser"));
    probe.open();
    const bool has = probe.at(0, 0).asInt() > 0;
    probe.close();
    // An empty table gets the row inserted instead of the update, which would otherwise meet no
    // row and write nothing.
    if (!has) {
        InsertColumns(conn, QStringLiteral("CarUser"), companyValues(firm));
        return;
    }
    // The one row is written whole: the update has no WHERE.
    QStringList sets;
    const ColumnValues values = companyValues(firm);
    // Each column binds to a parameter of its own name, giving for example
    // "SANGHO=:SANGHO,SAUPNO=:SAUPNO,…,STAMP=:STAMP".
    for (const auto &v : values) sets << v.first + QStringLiteral("=:") + v.first;
    qz::db::Query q(conn, QStringLiteral("update CarUser set %1").arg(sets.join(u',')));
    for (const auto &v : values) q.bindVariant(v.first, v.second);
    q.exec();
}

void AddIssuingFirm(Connection &conn, const QString &key, const CompanyRecord &firm) {
    ColumnValues values = companyValues(firm);
    // The key is added after the eleven text columns and the seal, so the insert writes thirteen
    // columns.
    values.append({QStringLiteral("SEQNO"), QVariant(key)});
    InsertColumns(conn, QStringLiteral("CarUserList"), values);
}

qint64 ChangeIssuingFirm(Connection &conn, const QString &key, const CompanyRecord &firm) {
    return UpdateColumns(conn, QStringLiteral("CarUserList"), companyValues(firm), QStringLiteral("SEQNO"), QVariant(key));
}

KeyedRowSave IssuingFirmRowSave(const CompanyRecord &firm) {
    KeyedRowSave save;
    save.table = QStringLiteral("CarUserList");
    save.keyColumn = QStringLiteral("SeqNo");
    // Both lambdas capture the record by value, so the save keeps its own copy after the caller's
    // record is gone.
    save.insert = [firm](Connection &conn, const QString &key) { AddIssuingFirm(conn, key, firm); };
    save.update = [firm](Connection &conn, const QString &key) { return ChangeIssuingFirm(conn, key, firm); };
    return save;
}
