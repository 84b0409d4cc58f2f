#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace qz::db {
class Connection;
}

namespace qz::ui {
class DataGrid;
}

// What the register windows keyed "YYYY-MM-DD-NNNNN" do with their rows, with the
// messages they share: a save or a delete runs guarded in one transaction through the
// window's record module, every refusal and failure is told to the user, and the list
// is read again. These ask and show; the record modules' calls they run do neither.

// A register window's save: its record module's calls and its messages.
struct RegisterRowSave {
    QString failMessage;   // any database error
    // Runs first, inside the transaction: a message refuses the save (a duplicate name).
    std::function<QString(qz::db::Connection &)> check;
    // The record module's Add of the entry (its new key) and Change of the row loaded
    // (false when it is gone).
    std::function<QString(qz::db::Connection &)> add;
    std::function<bool(qz::db::Connection &, const QString &key, qz::db::RowVersion loaded)> change;
    // Shows the list as it is now, after the save.
    std::function<void()> reload;
};

// What a save wrote: the key, and the state the save gave the row, which the window
// keeps as loaded so that its next save of the row is not taken for another PC's change.
struct RegisterRowSaved {
    QString key;   // empty when nothing was written (after the message)
    qz::db::RowVersion version;
};

// Adds the entry when loadedKey is empty, else writes the row loaded (in the state
// loadedVersion), in one transaction. A row deleted meanwhile is said to be gone, one
// changed on another PC since it was loaded is refused with its message; either way
// the window's lists are read again (qz::ui::Guarded) and the fields left as typed.
RegisterRowSaved SaveRegisterRowAction(QWidget *parent, const RegisterRowSave &save, const QString &loadedKey,
                                       qz::db::RowVersion loadedVersion);

// SaveRegisterRowAction, then the key written into keyEdit and the list read again
// (save.reload) on the row written.
RegisterRowSaved SaveRegisterRowThenReloadAction(QWidget *parent, const RegisterRowSave &save, const QString &loadedKey,
                                                 qz::db::RowVersion loadedVersion, QLineEdit *keyEdit,
                                                 qz::ui::DataGrid &grid);

// Runs the record module's Delete of the row the list shows (`remove`: false when it
// was gone) in one transaction. False, after the message, when nothing was deleted (an
// error, another user deleted it first, or changed it since it was shown); the list is
// then read again as it is now (not after a lost connection, whose message says to
// delete again: the list stays as it was).
bool DeleteRegisterRowAction(QWidget *parent, const std::function<bool(qz::db::Connection &)> &remove,
                             const std::function<void()> &reload);

// DeleteRegisterRowAction, then the list read again (it stays at the deleted row's
// place: the next row, or the new last one) and `loadCurrent` for the row now there.
bool DeleteRegisterRowThenReloadAction(QWidget *parent, const std::function<bool(qz::db::Connection &)> &remove,
                                       const std::function<void()> &reload, const std::function<void()> &loadCurrent);
