#pragma once

#include "registers/CodeRows.h"

#include <QString>

class QWidget;

// What the code-list windows do with their rows, with the messages they share: each
// save and delete runs guarded in one transaction, a refusal is told to the user and
// rolls everything back; the windows that offer the list hear of the commit as of any
// other (qz::ui::TableWatch).

// Adds or changes one row (WriteCodeRow). Returns the key of the row written, or an
// empty text after a message.
QString SaveCodeRow(QWidget *parent, const CodeTable &table, const CodeSave &save);

// Deletes the row of the key. False, after a message, when nothing was deleted.
bool DeleteCodeRow(QWidget *parent, const CodeTable &table, const QString &key, const QString &lostMessage);
