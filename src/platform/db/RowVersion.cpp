#include "platform/db/RowVersion.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>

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

RowVersion CurrentRowVersion(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                             const QVariant &rowKey) {
    Query q(conn, key, QStringLiteral("select RDB$RECORD_VERSION from %1 where %2 = :KEY_").arg(table, keyColumn));
    q.bindVariant(QStringLiteral("KEY_"), rowKey);
    q.open();
    return q.isEmpty() ? RowVersion{} : RowVersion{q.at(0, 0).asInt()};
}

RowVersion WrittenVersion(Connection &conn) {
    RequireTransaction(conn, "WrittenVersion");
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"));
    q.open();
    return RowVersion{q.at(0, 0).asInt()};
}

QString RowChangedText(RowPurpose purpose, ChangedBy by) {
    const QString where = by == ChangedBy::ThisProgram ? QStringLiteral("이 프로그램의 다른 창에서") : QStringLiteral("다른 PC에서");
    const QString what = purpose == RowPurpose::Delete ? QStringLiteral("삭제하지") : QStringLiteral("저장하지");
    return QStringLiteral("이 자료를 불러온 뒤에 %1 자료를 수정하였습니다.\r\r"
                          "덮어쓰지 않도록 %2 않았습니다. 입력하신 내용은 화면에 그대로 있습니다.\r"
                          "바뀐 자료는 다시 조회하거나 이 창을 닫았다가 다시 열면 불러옵니다.")
        .arg(where, what);
}

QString RowUnreadText() {
    return QStringLiteral("이 자료를 불러오지 못한 채로는 저장할 수 없습니다.\r\r"
                          "입력하신 내용은 화면에 그대로 있습니다. 자료를 다시 불러온 뒤에 저장하세요.");
}

QString ShownRowsChangedText(int changed, RowPurpose purpose) {
    const bool deleting = purpose == RowPurpose::Delete;
    return QStringLiteral("선택한 자료 중 %1건이 검색 후 다른PC에서 변경되었습니다.\r\r"
                          "덮어쓰지 않도록 선택한 자료를 하나도 %2 않았습니다.\r"
                          "다시 검색한 후 %3하세요.")
        .arg(changed)
        .arg(deleting ? QStringLiteral("삭제하지") : QStringLiteral("저장하지"),
             deleting ? QStringLiteral("삭제") : QStringLiteral("저장"));
}

namespace {

QString rowChangedContext() { return QStringLiteral("ROW_CHANGED"); }

} // namespace

void RequireReadRow(RowVersion loaded) {
    if (!loaded.isKnown()) throw DbError(RowUnreadText(), 0, 0, rowChangedContext());
}

namespace {

// The statements of a claim, prepared once for every row of a table keyed by the
// same columns.
class Claimer {
public:
    Claimer(StatementKey key, Connection &conn, const QString &table, const QStringList &keyColumns)
        : m_held(conn), m_there(conn), m_keys(int(keyColumns.size())) {
        RequireTransaction(conn, "ClaimLoadedRow");
        QString where;
        for (int i = 0; i < m_keys; ++i) where += QStringLiteral("%1 = :KEY%2_ and ").arg(keyColumns[i]).arg(i);
        // The comparison and the lock are one statement: a row that another PC changes
        // after it matched waits for this transaction (or fails it as a lock conflict).
        m_held.setSql(key, QStringLiteral("select 1 from %1 where %2RDB$RECORD_VERSION = :VERSION_ with lock").arg(table, where));
        m_there.setSql(key, QStringLiteral("select RDB$RECORD_VERSION from %1 where %2 1 = 1").arg(table, where));
    }

    RowClaim claim(const QVariantList &key, RowVersion loaded) {
        m_now = {};
        if (!loaded.isKnown()) return RowClaim::Unchecked;
        for (Query *q : {&m_held, &m_there})
            for (int i = 0; i < m_keys; ++i) q->bindVariant(QStringLiteral("KEY%1_").arg(i), key.value(i));
        // Loaded as missing: any row there now came after the load.
        if (!loaded.isNone()) {
            m_held.bindInt(QStringLiteral("VERSION_"), loaded.number);
            m_held.close();
            m_held.open();
            const bool held = !m_held.isEmpty();
            m_held.close();
            if (held) return RowClaim::Claimed;
        }
        m_there.close();
        m_there.open();
        if (!m_there.isEmpty()) m_now = RowVersion{m_there.at(0, 0).asInt()};
        m_there.close();
        return m_now.isKnown() ? RowClaim::Changed : RowClaim::Gone;
    }

    // The version of a row the last claim found Changed, as it is now.
    RowVersion now() const { return m_now; }

private:
    Query m_held;
    Query m_there;
    int m_keys;
    RowVersion m_now;
};

} // namespace

RowClaim TryClaimLoadedRow(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                           const QVariant &rowKey, RowVersion loaded) {
    return Claimer(key, conn, table, {keyColumn}).claim({rowKey}, loaded);
}

RowClaim ClaimLoadedRow(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                        const QVariant &rowKey, RowVersion loaded, RowPurpose purpose) {
    return ClaimLoadedRow(key, conn, table, RowKey{{keyColumn, rowKey}}, loaded, purpose);
}

RowClaim ClaimLoadedRow(StatementKey key, Connection &conn, const QString &table, const RowKey &rowKey,
                        RowVersion loaded, RowPurpose purpose) {
    QStringList columns;
    QVariantList values;
    for (const auto &[column, value] : rowKey) {
        columns << column;
        values << value;
    }
    Claimer claimer(key, conn, table, columns);
    const RowClaim claim = claimer.claim(values, loaded);
    if (claim == RowClaim::Changed) {
        // Still refused: what the user typed here would go over that write unseen.
        const ChangedBy by = conn.committedOwnWrite(claimer.now().number) ? ChangedBy::ThisProgram : ChangedBy::OtherPc;
        throw DbError(RowChangedText(purpose, by), 0, 0, rowChangedContext());
    }
    return claim;
}

QList<QVariant> ClaimShownRows(StatementKey key, Connection &conn, const QString &table, const QString &keyColumn,
                               const QList<ShownRow> &shown, RowPurpose purpose) {
    Claimer claimer(key, conn, table, {keyColumn});
    QList<QVariant> there;
    int changed = 0;
    // Every row is looked at, so that the user hears how many changed, not only the first.
    for (const ShownRow &row : shown) {
        RowClaim claim = claimer.claim({row.key}, row.version);
        if (claim == RowClaim::Changed && conn.committedOwnWrite(claimer.now().number)) {
            // Changed by this program since (the user's own save or marking of the row, in
            // whichever window): no other PC's change, so it is claimed as it is now.
            claim = claimer.claim({row.key}, claimer.now());
        }
        switch (claim) {
        case RowClaim::Claimed:
        case RowClaim::Unchecked: there << row.key; break;
        case RowClaim::Changed: ++changed; break;
        case RowClaim::Gone: break;
        }
    }
    if (changed > 0) throw DbError(ShownRowsChangedText(changed, purpose), 0, 0, rowChangedContext());
    return there;
}

} // namespace qz::db
