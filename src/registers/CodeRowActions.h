#pragma once

#include "registers/CodeRows.h"

#include <QString>

class QWidget;

// What the code-list windows do with their rows, with the messages they share: each
// save and delete runs guarded in one transaction, a refusal is told to the user and
// rolls everything back; the windows that offer the list hear of the commit as of any
// other (qz::ui::TableWatch).

// Adds or changes one row (WriteCodeRow; a change over the row as it was loaded, in the
// state `loaded`). Returns what was written (the key and the row's state now, which a
// window that keeps the row loaded keeps with it), or an empty key after a message.
CodeRowWrite SaveCodeRow(QWidget *parent, const CodeTable &table, const CodeSave &save, qz::db::RowVersion loaded);

// Deletes the row of the key, in the state the list shows (`shown`). False, after a
// message, when nothing was deleted.
bool DeleteCodeRow(QWidget *parent, const CodeTable &table, const QString &key, qz::db::RowVersion shown,
                   const QString &lostMessage);
