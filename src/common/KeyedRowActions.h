#pragma once

#include "common/KeyedRows.h"

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace qz::ui {
class DataGrid;
class EntryFields;
} // namespace qz::ui

// What the register windows keyed "YYYY-MM-DD-NNNNN" do with their rows, with the
// messages they share: a save or a delete runs guarded in one transaction, every
// refusal and failure is told to the user, and the list is read again.

// The write of KeyedRows.h in one transaction; a row deleted meanwhile also reloads
// the list, and so does a row changed on another PC since it was loaded, which is
// refused with its message while the fields keep what was typed. Returns what was written (the key and
// the row's state now, which the window keeps as loaded), or an empty key after the
// message.
KeyedRowWrite SaveKeyedRow(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey,
                           qz::db::RowVersion loadedVersion);

// SaveKeyedRow, then the key written into keyEdit and the list read again (save.reload)
// on the row written. Returns what SaveKeyedRow does.
KeyedRowWrite SaveKeyedRowThenReload(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey,
                                     qz::db::RowVersion loadedVersion, QLineEdit *keyEdit, qz::ui::DataGrid &grid);

// Deletes the row of the key, in the state the list shows (`shown`), in one
// transaction. False, after the message, when nothing was deleted (an error, another
// user deleted it first, or changed it since it was shown); `reload` then shows the
// list as it is now (not after a lost connection, whose message says to delete again).
bool DeleteKeyedRow(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                    qz::db::RowVersion shown, const std::function<void()> &reload);

// DeleteKeyedRow, then the list read again (it stays at the deleted row's place:
// the next row, or the new last one) and `loadCurrent` for the row now there.
bool DeleteKeyedRowThenReload(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                              qz::db::RowVersion shown, const std::function<void()> &reload,
                              const std::function<void()> &loadCurrent);

// The register's row at `row` into its entry: the key (keyColumn) into keyEdit, every
// field from its column. Returns the row's state as the list read it (what the save
// passes as loaded); nothing is loaded, and the state is not known, without such a row.
qz::db::RowVersion LoadKeyedRow(const qz::ui::DataGrid &grid, int row, const QString &keyColumn, QLineEdit *keyEdit,
                                const qz::ui::EntryFields &fields);

// Enter in a register's find box: the first row whose `column` begins with the typed
// text (or, `anywhere`, holds it) becomes current. A blank text finds nothing. The row, or -1.
int FindKeyedRow(qz::ui::DataGrid &grid, const QString &column, const QString &typed, bool anywhere = false);
