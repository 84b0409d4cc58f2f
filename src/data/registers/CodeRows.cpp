/*
 * Maps each CodeList to its table, name column and key column, and routes every list through one
 * shared read, name lookup, add, change and delete path. A list's key is either its name column or
 * an AUTOINC column the database assigns; keyedByName tells the two apart and decides which key a
 * write returns. Change and delete pass the version the window loaded to the loaded-row helpers,
 * and both first require the caller's open transaction.
 */
#include "data/registers/CodeRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

namespace {

// True for every list except RepairContents, whose key is AUTOINC while its name is DOCUMENT.
bool keyedByName(const CodeTable &t) { return t.keyColumn.compare(t.nameColumn, Qt::CaseInsensitive) == 0; }

// The columns a list writes besides the name, with their values.
ColumnValues otherValues(CodeList list, const CodeValues &v) {
    // Repair shops and filling stations also write TEL and ADDR, and fuel prices write DANGA from
    // the price text. Every other list writes its name alone.
    switch (list) {
    case CodeList::RepairShops:
    case CodeList::FillingStations:
        return {{QStringLiteral("TEL"), QVariant(v.tel)}, {QStringLiteral("ADDR"), QVariant(v.address)}};
    case CodeList::FuelPrices: return {{QStringLiteral("DANGA"), QVariant(v.price)}};
    default: return {};
    }
}

QString codeListSql(CodeList list) {
    // Selects every column of the aliased table plus its version columns. WorkTimes is built
    // apart, with only Gubun, an unaliased version and no ordering.
    const auto every = [](const char16_t *alias, const QString &table, const QString &order) {
        const QString a = QString::fromUtf16(alias);
        return QStringLiteral("Select %1.*, %2 From %3 %1 Order By %4").arg(a, qz::db::RowVersionSelect(a), table, order);
    };
    switch (list) {
    case CodeList::WorkTimes: return QStringLiteral("Select Gubun, %1 From CarGubun").arg(qz::db::RowVersionSelect());
    case CodeList::RepairContents: return every(u"R", QStringLiteral("CarRepair"), QStringLiteral("Document"));
    case CodeList::ExpenseItems: return every(u"F", QStringLiteral("CarFeeList"), QStringLiteral("FeeList"));
    case CodeList::PaymentItems: return every(u"P", QStringLiteral("CarPayList"), QStringLiteral("FeeList"));
    case CodeList::RepairShops: return every(u"T", QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"));
    case CodeList::FillingStations: return every(u"T", QStringLiteral("CarOilCom"), QStringLiteral("DOCUMENT"));
    case CodeList::FuelPrices: return every(u"T", QStringLiteral("Oil"), QStringLiteral("Oil"));
    }
    // Reached only for a value outside the enum; the SQL is then empty.
    return {};
}

} // namespace

// The query is closed first, and its SQL is set only when it differs, so reading the same list
// again leaves the statement as it is.
void ReadCodeList(qz::db::Query &q, CodeList list) {
    q.close();
    const QString sql = codeListSql(list);
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

CodeTable CodeTableOf(CodeList list) {
    switch (list) {
    case CodeList::WorkTimes: return {QStringLiteral("CarGubun"), QStringLiteral("GUBUN"), QStringLiteral("GUBUN")};
    case CodeList::RepairContents: return {QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"), QStringLiteral("AUTOINC")};
    case CodeList::ExpenseItems: return {QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), QStringLiteral("FEELIST")};
    case CodeList::PaymentItems: return {QStringLiteral("CarPayList"), QStringLiteral("FEELIST"), QStringLiteral("FEELIST")};
    case CodeList::RepairShops: return {QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"), QStringLiteral("DOCUMENT")};
    case CodeList::FillingStations: return {QStringLiteral("CarOilCom"), QStringLiteral("DOCUMENT"), QStringLiteral("DOCUMENT")};
    case CodeList::FuelPrices: return {QStringLiteral("Oil"), QStringLiteral("OIL"), QStringLiteral("OIL")};
    }
    // Reached only for a value outside the enum; every field is then empty.
    return {};
}

std::optional<QString> FindCodeNamed(qz::db::Connection &conn, CodeList list, const QString &name, const QString &exceptKey) {
    const CodeTable t = CodeTableOf(list);
    // Returns at most one key. With exceptKey empty no row is left out, which is the case when a
    // row is being added.
    QString sql = QStringLiteral("select first 1 %1 from %2 where %3=:NAME").arg(t.keyColumn, t.table, t.nameColumn);
    if (!exceptKey.isEmpty()) sql += QStringLiteral(" and %1<>:LOADED").arg(t.keyColumn);
    qz::db::Query q(conn, qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("NAME"), name);
    if (!exceptKey.isEmpty()) q.bind(QStringLiteral("LOADED"), exceptKey);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(0).asText().trimmed();
}

QString AddCodeRow(qz::db::Connection &conn, CodeList list, const CodeValues &values) {
    const CodeTable t = CodeTableOf(list);
    ColumnValues row{{t.nameColumn, QVariant(values.name)}};
    row.append(otherValues(list, values));
    // When the key is the name, the key AddTableRow returns is not needed. Otherwise the AUTOINC
    // value it assigns is returned as text, for example 42 becomes "42".
    if (keyedByName(t)) {
        AddTableRow(conn, t.table, row);
        return values.name;
    }
    return QString::number(AddTableRow(conn, t.table, row, t.keyColumn));
}

std::optional<QString> ChangeCodeRow(qz::db::Connection &conn, CodeList list, const QString &key,
                                     qz::db::RowVersion loaded, const CodeValues &values) {
    qz::db::RequireTransaction(conn, "ChangeCodeRow");
    const CodeTable t = CodeTableOf(list);
    ColumnValues row{{t.nameColumn, QVariant(values.name)}};
    row.append(otherValues(list, values));
    const qint64 written = ChangeLoadedTableRow(conn, t.table, row, t.keyColumn, QVariant(key), loaded);
    // No row matched the key, so the row is gone.
    if (written == 0) return std::nullopt;
    // More than one row under the key of an older database: none of them is changed.
    if (written > 1)
        throw qz::db::DbError(QStringLiteral("%1 에 같은 키(%2)의 자료가 %3건 있어 수정하지 않았습니다.")
                                  .arg(t.table, key)
                                  .arg(written));
    // Renaming fuel "LPG" to "CNG" returns "CNG", because the name is the key. A RepairContents
    // row keeps its unchanged AUTOINC key.
    return keyedByName(t) ? values.name : key;
}

bool DeleteCodeRow(qz::db::Connection &conn, CodeList list, const QString &key, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteCodeRow");
    const CodeTable t = CodeTableOf(list);
    // Only a delete that removed exactly one row counts as done; zero or several rows give false.
    return DeleteLoadedTableRow(conn, t.table, t.keyColumn, QVariant(key), shown) == 1;
}
