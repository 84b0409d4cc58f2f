/*
 * Writes and deletes rows of the code table a CodeTable describes, building the SQL from its
 * table, key and name columns. WriteCodeRow first claims the loaded row at its version, then
 * refuses a name another row holds, then inserts or updates the name and any other columns. It
 * returns the key and new version, or a message explaining why nothing was written. RemoveCodeRow
 * deletes by key at the version the list showed.
 */
#include "registers/CodeRows.h"

#include "common/RowWrites.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace {

// When the key column is the name column, a written row's key is its name and the insert needs no
// returning clause.
bool keyedByName(const CodeTable &t) { return t.keyColumn.compare(t.nameColumn, Qt::CaseInsensitive) == 0; }

// Whether another row holds the name. Firebird compares texts with trailing blanks
// ignored, so "LPG " is "LPG"; the row being changed does not count.
bool nameTaken(qz::db::Connection &conn, const CodeTable &t, const QString &name, const QString &loadedKey) {
    QString sql = QStringLiteral("select count(*) from %1 where %2=:NAME").arg(t.table, t.nameColumn);
    // For a change, the row's own key is left out, so keeping its name unchanged is not a clash.
    if (!loadedKey.isEmpty()) sql += QStringLiteral(" and %1<>:LOADED").arg(t.keyColumn);
    qz::db::Query q(conn, sql);
    q.bind(QStringLiteral("NAME"), name);
    if (!loadedKey.isEmpty()) q.bind(QStringLiteral("LOADED"), loadedKey);
    q.open();
    return q.field(0).asInt() > 0;
}

QString goneMessage() {
    return QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 저장할 수 없습니다.\r\r"
                          "화면을 최근 자료로 갱신 하겠습니다.");
}

} // namespace

CodeRowWrite WriteCodeRow(qz::db::Connection &conn, const CodeTable &t, const CodeSave &save, qz::db::RowVersion loaded) {
    if (!save.loadedKey.isEmpty()
        && qz::db::ClaimLoadedRow(conn, t.table, t.keyColumn, save.loadedKey, loaded) == qz::db::RowClaim::Gone)
        return {QString(), goneMessage(), {}};
    if (nameTaken(conn, t, save.name, save.loadedKey)) return {QString(), save.failMessage, {}};
    QStringList columns{t.nameColumn};
    for (const CodeColumn &c : save.others) columns << c.column;
    QStringList params;
    // Parameters follow column positions: V0 is the name and V1 onward follow save.others in
    // order. With two other columns, for example, the statement uses V0, V1 and V2.
    for (int i = 0; i < columns.size(); ++i) params << QStringLiteral(":V%1").arg(i);
    QString sql;
    if (save.loadedKey.isEmpty()) {
        sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(t.table, columns.join(u','), params.join(u','));
        // A generated key is read back through the returning clause, from field 0 of the query.
        if (!keyedByName(t)) sql += QStringLiteral(" returning ") + t.keyColumn;
    } else {
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i) sets << columns[i] + QLatin1Char('=') + params[i];
        sql = QStringLiteral("update %1 set %2 where %3=:LOADED").arg(t.table, sets.join(u','), t.keyColumn);
    }
    qz::db::Query q(conn, sql);
    q.bind(QStringLiteral("V0"), save.name);
    for (int i = 0; i < save.others.size(); ++i) q.bind(QStringLiteral("V%1").arg(i + 1), save.others[i].value);
    if (!save.loadedKey.isEmpty()) q.bind(QStringLiteral("LOADED"), save.loadedKey);
    const qint64 written = q.exec();
    // Gone meanwhile, or more than one row under the key of an older database.
    if (!save.loadedKey.isEmpty() && written != 1) return {QString(), written == 0 ? goneMessage() : save.failMessage, {}};
    // The key is the name in a name-keyed table, the returned value for an insert, and the loaded
    // key for an update.
    const QString key = keyedByName(t) ? save.name : save.loadedKey.isEmpty() ? q.field(0).asText() : save.loadedKey;
    return {key, QString(), qz::db::WrittenVersion(conn)};
}

bool RemoveCodeRow(qz::db::Connection &conn, const CodeTable &t, const QString &key, qz::db::RowVersion shown) {
    // True only when exactly one row was deleted; none or several both count as failure.
    return DeleteLoadedRow(conn, t.table, t.keyColumn, key, shown) == 1;
}
