#include "platform/db/RowVersion.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

namespace qz::db {

QString RowVersionField() { return QStringLiteral("QZ_ROWVER"); }

QString RowVersionSelect(const QString &alias) {
    const QString column = QStringLiteral("RDB$RECORD_VERSION as ") + RowVersionField();
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

RowVersion RowVersionAt(const Query &q, int row) {
    const int col = q.fieldIndex(RowVersionField());
    if (col < 0 || row < 0 || row >= q.rowCount()) return {};
    return RowVersion{q.at(row, col).asInt()};
}

RowVersion RowVersionOfCurrent(const Query &q) { return RowVersionAt(q, q.recNo()); }

RowVersion CurrentRowVersion(Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select RDB$RECORD_VERSION from %1 where %2 = :KEY_").arg(table, keyColumn));
    q.bindVariant(QStringLiteral("KEY_"), key);
    q.open();
    return q.isEmpty() ? RowVersion{} : RowVersion{q.at(0, 0).asInt()};
}

RowVersion WrittenVersion(Connection &conn) {
    RequireTransaction(conn, "WrittenVersion");
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"));
    q.open();
    return RowVersion{q.at(0, 0).asInt()};
}

QString RowChangedText(RowPurpose purpose) {
    const QString what = purpose == RowPurpose::Delete ? QStringLiteral("삭제하지") : QStringLiteral("저장하지");
    return QStringLiteral("이 자료를 불러온 뒤에 다른 PC에서 자료를 수정하였습니다.\r\r"
                          "덮어쓰지 않도록 %1 않았습니다. 입력하신 내용은 화면에 그대로 있습니다.\r"
                          "바뀐 자료는 다시 조회하거나 이 창을 닫았다가 다시 열면 불러옵니다.")
        .arg(what);
}

RowClaim ClaimLoadedRow(Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key,
                        RowVersion loaded, RowPurpose purpose) {
    return ClaimLoadedRow(conn, table, RowKey{{keyColumn, key}}, loaded, purpose);
}

RowClaim ClaimLoadedRow(Connection &conn, const QString &table, const RowKey &key, RowVersion loaded,
                        RowPurpose purpose) {
    RequireTransaction(conn, "ClaimLoadedRow");
    if (!loaded.isKnown()) return RowClaim::Unchecked;
    QString where;
    for (int i = 0; i < key.size(); ++i)
        where += QStringLiteral("%1 = :KEY%2_ and ").arg(key[i].first).arg(i);
    const auto bindKey = [&key](Query &q) {
        for (int i = 0; i < key.size(); ++i) q.bindVariant(QStringLiteral("KEY%1_").arg(i), key[i].second);
    };
    // The comparison and the lock are one statement: a row that another PC changes
    // after it matched waits for this transaction (or fails it as a lock conflict).
    Query held(conn, qz::db::kStatementKey, QStringLiteral("select 1 from %1 where %2RDB$RECORD_VERSION = :VERSION_ with lock").arg(table, where));
    bindKey(held);
    held.bindInt(QStringLiteral("VERSION_"), loaded.number);
    held.open();
    if (!held.isEmpty()) return RowClaim::Claimed;
    Query there(conn, qz::db::kStatementKey, QStringLiteral("select 1 from %1 where %2 1 = 1").arg(table, where));
    bindKey(there);
    there.open();
    if (there.isEmpty()) return RowClaim::Gone;
    throw DbError(RowChangedText(purpose), 0, 0, QStringLiteral("ROW_CHANGED"));
}

} // namespace qz::db
