/*
 * Builds insert, update and delete statements from column/value pairs, naming each parameter after
 * its column. The Loaded variants need the caller's transaction and claim the row through
 * ClaimLoadedRow first; a gone row yields 0.
 */
#include "records/RowWrites.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

qint64 AddTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values, const QString &returning) {
    QStringList columns, params;
    for (const auto &v : values) {
        columns << v.first;
        params << QLatin1Char(':') + v.first;
    }
    // Both lists keep the order of values: A and B give "(A,B) values (:A,:B)".
    QString sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), params.join(u','));
    if (!returning.isEmpty()) sql += QStringLiteral(" returning ") + returning;
    qz::db::Query q(conn, qz::db::kStatementKey, sql);
    for (const auto &v : values) q.bindVariant(v.first, v.second);
    q.exec();
    // Without a returning clause nothing is read back and 0 comes out; otherwise the first column
    // of the first result row.
    return returning.isEmpty() ? 0 : q.at(0, 0).asInt();
}

qint64 ChangeTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values, const QString &keyColumn,
                      const QVariant &key) {
    QStringList sets;
    for (const auto &v : values) sets << v.first + QStringLiteral("=:") + v.first;
    // The key is bound as :KEY_, apart from the column-named parameters of the set list.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("update %1 set %2 where %3=:KEY_").arg(table, sets.join(u','), keyColumn));
    for (const auto &v : values) q.bindVariant(v.first, v.second);
    q.bindVariant(QStringLiteral("KEY_"), key);
    // The value exec returns is passed on as the count of rows written.
    return q.exec();
}

qint64 ChangeLoadedTableRow(qz::db::Connection &conn, const QString &table, const ColumnValues &values,
                            const QString &keyColumn, const QVariant &key, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "ChangeLoadedTableRow");
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               table, keyColumn, key, loaded) == qz::db::RowClaim::Gone) return 0;
    return ChangeTableRow(conn, table, values, keyColumn, key);
}

qint64 DeleteLoadedTableRow(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key,
                            qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteLoadedTableRow");
    // RowPurpose::Delete tells the claim the row is to be removed; a gone row returns 0 before any
    // delete runs.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               table, keyColumn, key, shown, qz::db::RowPurpose::Delete) == qz::db::RowClaim::Gone)
        return 0;
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from %1 where %2=:KEY_").arg(table, keyColumn));
    q.bindVariant(QStringLiteral("KEY_"), key);
    return q.exec();
}
