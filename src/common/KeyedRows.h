#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qz::db {
class Query;
}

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
    // Shows the list as it is now, when the row to change was deleted meanwhile.
    std::function<void()> reload;
};

// Adds a row under the next key of today when loadedKey is empty, else writes the
// row of that key (the row loaded into the window's fields). One transaction; every
// refusal and failure is told to the user; a row deleted meanwhile also reloads the
// list. Returns the key written, or an empty text.
QString SaveKeyedRow(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey);

// Deletes the row of the key in one transaction. False, after the message, when
// nothing was deleted (an error, or another user deleted it first); `reload` then
// shows the list as it is now (not after a lost connection, whose message says to
// delete again).
bool DeleteKeyedRow(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                    const std::function<void()> &reload);
