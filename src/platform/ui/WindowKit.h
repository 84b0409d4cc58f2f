#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Small pieces the register windows are built from.

// A push button with its object name; it never acts as a dialog's default button,
// so that Enter in a field only moves on.
QPushButton *NamedButton(QWidget *parent, const QString &name, const QString &caption);

// A register opens maximised in the main window's workspace (nothing happens to a
// window of its own).
void MaximiseInWorkspace(QWidget *window);
