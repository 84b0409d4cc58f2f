/*
 * Turns a register's entry fields into a save description and runs a keyed row's write or delete
 * inside the caller's transaction. KeyedRowSaveOf builds the insert and update statements and a
 * binder from the fields. WriteKeyedRow first claims the loaded row, then runs the save's check,
 * then either inserts under a new date-serial key or updates the loaded key, and reports the key
 * and the version written. An empty loadedKey means a new row. RemoveKeyedRow reduces
 * DeleteLoadedRow's count to a yes or no.
 */
#include "common/KeyedRows.h"

#include "common/DateSerialKey.h"
#include "common/RowWrites.h"
#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "platform/ui/EntryFields.h"

#include <QDate>

KeyedRowSave KeyedRowSaveOf(const qz::ui::EntryFields &fields, const QString &table, const QString &keyColumn) {
    KeyedRowSave save;
    save.table = table;
    save.keyColumn = keyColumn;
    save.insertSql = fields.insertSql(table, {keyColumn});
    save.updateSql = fields.updateSql(table, keyColumn + QStringLiteral("=:") + keyColumn);
    // The binder captures `fields` by reference, so the returned save must not be used after that
    // EntryFields is gone.
    save.bind = [&fields](qz::db::Query &q) { fields.bindTo(q); };
    return save;
}

KeyedRowWrite WriteKeyedRow(qz::db::Connection &conn, const KeyedRowSave &save, const QString &loadedKey,
                            qz::db::RowVersion loadedVersion) {
    KeyedRowWrite out;
    // Shared by a claim that finds the row missing and by an update that touches no row; both
    // return with an empty key and `gone` set.
    const auto gone = [&out] {
        out.refusal = QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.");
        out.gone = true;
        return out;
    };
    // Held before the check, so that nothing changes the row between them and the write.
    if (!loadedKey.isEmpty()
        && qz::db::ClaimLoadedRow(conn, save.table, save.keyColumn, loadedKey, loadedVersion) == qz::db::RowClaim::Gone)
        return gone();
    if (save.check) out.refusal = save.check();
    // A refusal returns before anything is written, with an empty key.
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
    // Yields the rows written, either from the record module's update or from exec of the update
    // statement; 0 means no row had the key.
    const auto update = [&](const QString &key) { return save.update ? save.update(conn, key) : write(save.updateSql, key); };
    if (loadedKey.isEmpty()) {
        out.key = WriteWithDateSerialKey(conn, save.table, save.keyColumn, qz::os::today(), insert);
    } else if (update(loadedKey) == 0) {
        return gone();
    } else {
        out.key = loadedKey;
    }
    // Read after the write, so the window's next save of the same row matches this version and is
    // not refused as another PC's change.
    out.version = qz::db::WrittenVersion(conn);
    return out;
}

bool RemoveKeyedRow(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QString &key,
                    qz::db::RowVersion loaded) {
    return DeleteLoadedRow(conn, table, keyColumn, key, loaded) > 0;
}
