#pragma once

#include "data/registers/CodeRows.h"

#include <QString>

class QWidget;

// What the code-list windows do with their rows, with the messages they share: each
// save and delete runs guarded in one transaction through CodeRows, a refusal is told
// to the user and rolls everything back; the windows that offer the list hear of the
// commit as of any other (qz::ui::TableWatch). These ask and show; CodeRows does neither.

struct CodeRowSave {
    CodeList list;
    CodeValues values;
    // Empty: a new row. Otherwise the key of the row loaded into the window, the only
    // row a change may write, in the state `loaded`.
    QString loadedKey;
    qz::db::RowVersion loaded;
    QString failMessage;   // a refused name (one another row holds) and any database error
};

// What a save wrote: the key, and the state the save gave the row, which a window
// that keeps the row loaded keeps with it.
struct CodeRowSaved {
    QString key;   // empty when nothing was written (after the message)
    qz::db::RowVersion version;
};

// Adds or changes one row; a name another row holds is refused with failMessage, a
// loaded row deleted meanwhile is said to be gone (the window's list is read again).
CodeRowSaved SaveCodeRowAction(QWidget *parent, const CodeRowSave &save);

// Deletes the row of the key, in the state the list shows (`shown`). False, after a
// message, when nothing was deleted; the list is read again where the row changed or
// went on another PC, and stays as it was after any other failure.
bool DeleteCodeRowAction(QWidget *parent, CodeList list, const QString &key, qz::db::RowVersion shown);
