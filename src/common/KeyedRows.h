#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

#include <functional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

namespace qz::ui {
class EntryFields;
}

// Writing and deleting rows of the registers keyed "YYYY-MM-DD-NNNNN" (clients,
// partner firms, further company names, part suppliers). The functions here write
// inside the caller's transaction and say what happened; the register windows show
// it (KeyedRowActions.h runs them for a window, with the messages they share).

struct KeyedRowSave {
    QString table;
    QString keyColumn;
    // The statements; both bind the key as a parameter named after keyColumn.
    QString insertSql;
    QString updateSql;     // "... where <keyColumn>=:<keyColumn>"
    QString failMessage;   // any database error
    // Runs first, inside the transaction: a message refuses the save (a duplicate name).
    std::function<QString()> check;
    // Binds every value but the key.
    std::function<void(qz::db::Query &)> bind;
    // In place of the statements and `bind`: a record module's writes of the row of a
    // key (the change gives the number of rows it wrote).
    std::function<void(qz::db::Connection &, const QString &key)> insert;
    std::function<qint64(qz::db::Connection &, const QString &key)> update;
    // Shows the list as it is now, when the row to change was deleted meanwhile.
    std::function<void()> reload;
};

// The save of a register's entry fields: the statements of their columns, with the
// key column first, and their texts bound. The caller adds the messages and the reload.
KeyedRowSave KeyedRowSaveOf(const qz::ui::EntryFields &fields, const QString &table, const QString &keyColumn);

// What a write came to.
struct KeyedRowWrite {
    QString key;          // the key written; empty when nothing was
    QString refusal;      // why nothing was written, in Korean: the check's message, or the row gone
    bool gone = false;    // the row to change was deleted meanwhile
    // The state the write gave the row: what the window keeps as loaded, so that its
    // next save of the row is not taken for another PC's change.
    qz::db::RowVersion version;
};

// Adds a row under the next key of today when loadedKey is empty, else writes the
// row of that key (the row loaded into the window's fields, in the state
// loadedVersion). Inside the caller's transaction; throws the database's error, and
// the refusal of qz::db::ClaimLoadedRow when another PC changed the row since it
// was loaded (nothing written).
KeyedRowWrite WriteKeyedRow(qz::db::Connection &conn, const KeyedRowSave &save, const QString &loadedKey,
                            qz::db::RowVersion loadedVersion);

// Deletes the row of the key, shown in the state `loaded`, inside the caller's
// transaction. False when no row had it (another user deleted it first); refused as
// above when it changed since.
bool RemoveKeyedRow(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QString &key,
                    qz::db::RowVersion loaded);
