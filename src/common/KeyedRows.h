#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

namespace qz::ui {
class DataGrid;
class EntryFields;
} // namespace qz::ui

// Saving and deleting rows of the registers keyed "YYYY-MM-DD-NNNNN" (clients,
// partner firms, further company names), with the messages those windows share.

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

// Adds a row under the next key of today when loadedKey is empty, else writes the
// row of that key (the row loaded into the window's fields). One transaction; every
// refusal and failure is told to the user; a row deleted meanwhile also reloads the
// list. Returns the key written, or an empty text.
QString SaveKeyedRow(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey);

// SaveKeyedRow, then the key written into keyEdit and the list read again (save.reload)
// on the row written. Returns the key written, or an empty text.
QString SaveKeyedRowThenReload(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey, QLineEdit *keyEdit,
                               qz::ui::DataGrid &grid);

// Deletes the row of the key in one transaction. False, after the message, when
// nothing was deleted (an error, or another user deleted it first); `reload` then
// shows the list as it is now (not after a lost connection, whose message says to
// delete again).
bool DeleteKeyedRow(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                    const std::function<void()> &reload);

// DeleteKeyedRow, then the list read again (it stays at the deleted row's place:
// the next row, or the new last one) and `loadCurrent` for the row now there.
bool DeleteKeyedRowThenReload(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                              const std::function<void()> &reload, const std::function<void()> &loadCurrent);

// The register's row at `row` into its entry: the key (keyColumn) into keyEdit, every
// field from its column. Nothing without such a row.
void LoadKeyedRow(const qz::ui::DataGrid &grid, int row, const QString &keyColumn, QLineEdit *keyEdit,
                  const qz::ui::EntryFields &fields);

// Enter in a register's find box: the first row whose `column` begins with the typed
// text (or, `anywhere`, holds it) becomes current. A blank text finds nothing. The row, or -1.
int FindKeyedRow(qz::ui::DataGrid &grid, const QString &column, const QString &typed, bool anywhere = false);
