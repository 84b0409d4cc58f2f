/*
 * Adds, changes and deletes rows of the date-keyed registers: adding draws today's next free key,
 * while changing and deleting first claim the row in its loaded state.
 */
#include "records/KeyedRows.h"

#include "platform/db/Connection.h"
#include "platform/os/Today.h"
#include "records/DateSerialKey.h"

QString AddKeyedRow(qz::db::Connection &conn, const KeyedTable &t, const ColumnValues &values) {
    return WriteWithDateSerialKey(conn, t.table, t.keyColumn, qz::os::today(), [&](const QString &key) {
        // Runs once per attempted key; a clash on the key column brings another call with the next
        // serial.
        ColumnValues keyed{{t.keyColumn, QVariant(key)}};
        keyed.append(values);
        AddTableRow(conn, t.table, keyed);
    });
}

bool ChangeKeyedRow(qz::db::Connection &conn, const KeyedTable &t, const QString &key, qz::db::RowVersion loaded,
                    const ColumnValues &values) {
    return ChangeLoadedTableRow(conn, t.table, values, t.keyColumn, QVariant(key), loaded) > 0;
}

bool DeleteKeyedRow(qz::db::Connection &conn, const KeyedTable &t, const QString &key, qz::db::RowVersion shown) {
    return DeleteLoadedTableRow(conn, t.table, t.keyColumn, QVariant(key), shown) > 0;
}
