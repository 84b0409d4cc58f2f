#include "common/KeyedRows.h"

#include "common/DateSerialKey.h"
#include "platform/db/Query.h"
#include "platform/ui/EntryFields.h"

#include <QDate>

KeyedRowSave KeyedRowSaveOf(const qz::ui::EntryFields &fields, const QString &table, const QString &keyColumn) {
    KeyedRowSave save;
    save.table = table;
    save.keyColumn = keyColumn;
    save.insertSql = fields.insertSql(table, {keyColumn});
    save.updateSql = fields.updateSql(table, keyColumn + QStringLiteral("=:") + keyColumn);
    save.bind = [&fields](qz::db::Query &q) { fields.bindTo(q); };
    return save;
}

KeyedRowWrite WriteKeyedRow(qz::db::Connection &conn, const KeyedRowSave &save, const QString &loadedKey) {
    KeyedRowWrite out;
    if (save.check) out.refusal = save.check();
    if (!out.refusal.isEmpty()) return out;
    const auto write = [&](const QString &sql, const QString &key) {
        qz::db::Query q(conn, sql);
        save.bind(q);
        q.bind(save.keyColumn, key);
        return q.exec();
    };
    const auto insert = [&](const QString &key) {
        if (save.insert) save.insert(conn, key);
        else write(save.insertSql, key);
    };
    const auto update = [&](const QString &key) { return save.update ? save.update(conn, key) : write(save.updateSql, key); };
    if (loadedKey.isEmpty()) {
        out.key = WriteWithDateSerialKey(conn, save.table, save.keyColumn, QDate::currentDate(), insert);
    } else if (update(loadedKey) == 0) {
        out.refusal = QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.");
        out.gone = true;
    } else {
        out.key = loadedKey;
    }
    return out;
}

bool RemoveKeyedRow(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QString &key) {
    qz::db::Query q(conn, QStringLiteral("delete from %1 where %2=:KEY").arg(table, keyColumn));
    q.bind(QStringLiteral("KEY"), key);
    return q.exec() > 0;
}
