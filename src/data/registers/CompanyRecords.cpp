/*
 * Reads and writes the own firm's single CarUser row and the CarUserList rows of further company
 * names, building both from one CompanyRecord through companyValues. CarUser has no key column, so
 * SetOwnFirm claims it under a constant and then either adds the row or updates the whole table.
 * CarUserList goes through the keyed-row helpers with SEQNO as its key. Every write first requires
 * the caller's open transaction.
 */
#include "data/registers/CompanyRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "records/KeyedRows.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

#include <QPair>

using qz::db::Connection;

namespace {

ColumnValues companyValues(const CompanyRecord &f) {
    // Every text is stored trimmed. An empty seal becomes a null QVariant, so STAMP is stored as
    // NULL.
    const auto text = [](const QString &s) { return QVariant(s.trimmed()); };
    return {{QStringLiteral("SANGHO"), text(f.tradeName)},      {QStringLiteral("SAUPNO"), text(f.registrationNo)},
            {QStringLiteral("BEONINNO"), text(f.corporateNo)},  {QStringLiteral("DAEPYO"), text(f.representative)},
            {QStringLiteral("TEL"), text(f.tel)},               {QStringLiteral("FAX"), text(f.fax)},
            {QStringLiteral("ZIPCODE"), text(f.zipCode)},       {QStringLiteral("JUSO1"), text(f.address)},
            {QStringLiteral("JUSO2"), text(f.bankAccount)},     {QStringLiteral("UPTAE"), text(f.businessType)},
            {QStringLiteral("JONGMOK"), text(f.businessItem)},
            {QStringLiteral("STAMP"), f.seal.isEmpty() ? QVariant() : QVariant(f.seal)}};
}

KeyedTable issuingFirms() { return {QStringLiteral("CarUserList"), QStringLiteral("SEQNO")}; }

} // namespace

// No ordering is needed, since the table holds the one row; the SQL is reset only when it differs.
void ReadOwnFirm(qz::db::Query &q) {
    q.close();
    const QString sql = QStringLiteral("select U.*, %1 from CarUser U").arg(qz::db::RowVersionSelect(QStringLiteral("U")));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

OwnFirmHeading ReadOwnFirmHeading(Connection &conn) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select * From CarUser"));
    q.open();
    // With no firm saved yet, both the trade name and the representative come back empty.
    if (q.isEmpty()) return {};
    return {q.field(QStringLiteral("SANGHO")).asText().trimmed(), q.field(QStringLiteral("DAEPYO")).asText().trimmed()};
}

QString ReadFirmName(Connection &conn) { return ReadOwnFirmHeading(conn).tradeName; }

void ReadIssuingFirmList(qz::db::Query &q) {
    q.close();
    const QString sql = QStringLiteral("SELECT L.*, %1 FROM CarUserList L Order by SangHo")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("L")));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

void SetOwnFirm(Connection &conn, const CompanyRecord &firm, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "SetOwnFirm");
    // A window that could not read the row never showed it: its empty fields do not go over it.
    qz::db::RequireReadRow(loaded);
    // The one row has no key column: the constant 1 stands for it. A window that found no
    // row (RowVersion::none) saw none to write over: a row there now is another PC's first save.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("CarUser"), QStringLiteral("1"), 1, loaded) == qz::db::RowClaim::Gone) {
        // Gone means the table has no row to update, so these values are added as its first row.
        AddTableRow(conn, QStringLiteral("CarUser"), companyValues(firm));
        return;
    }
    // The one row is written whole: the update has no WHERE.
    QStringList sets;
    const ColumnValues values = companyValues(firm);
    // Each column is set from a parameter of the same name, for example "SANGHO=:SANGHO".
    // bindVariant then passes the null seal through as NULL.
    for (const auto &v : values) sets << v.first + QStringLiteral("=:") + v.first;
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("update CarUser set %1").arg(sets.join(u',')));
    for (const auto &v : values) q.bindVariant(v.first, v.second);
    q.exec();
}

std::optional<QString> FindIssuingFirmNumber(Connection &conn, const QString &registrationNo, const QString &exceptKey) {
    // upper() on both sides makes the number match in any letter case, and SeqNo<>:SEQNO leaves
    // out the row being edited.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select first 1 SaupNo from CarUserList "
                                         "where upper(SaupNo)=upper(:SAUPNO) and SeqNo<>:SEQNO"));
    q.bind(QStringLiteral("SAUPNO"), registrationNo).bind(QStringLiteral("SEQNO"), exceptKey);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(0).asText().trimmed();
}

QString AddIssuingFirm(Connection &conn, const CompanyRecord &firm) {
    qz::db::RequireTransaction(conn, "AddIssuingFirm");
    // AddKeyedRow assigns the row's key and returns it.
    return AddKeyedRow(conn, issuingFirms(), companyValues(firm));
}

bool ChangeIssuingFirm(Connection &conn, const QString &key, qz::db::RowVersion loaded, const CompanyRecord &firm) {
    qz::db::RequireTransaction(conn, "ChangeIssuingFirm");
    return ChangeKeyedRow(conn, issuingFirms(), key, loaded, companyValues(firm));
}

bool DeleteIssuingFirm(Connection &conn, const QString &key, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteIssuingFirm");
    return DeleteKeyedRow(conn, issuingFirms(), key, shown);
}
