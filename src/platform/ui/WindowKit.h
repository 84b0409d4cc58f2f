#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qz::ui {
class DataGrid;
}

// Small pieces the register windows are built from.

// A push button with its object name; it never acts as a dialog's default button,
// so that Enter in a field only moves on, and Enter on the button itself presses it.
QPushButton *NamedButton(QWidget *parent, const QString &name, const QString &caption);

// An empty drop-down with its object name.
QComboBox *NamedCombo(QWidget *parent, const QString &name);

// A register opens maximised in the main window's workspace (nothing happens to a
// window of its own).
void MaximiseInWorkspace(QWidget *window);

// The grid's current row in the system highlight colour with white text, whether
// the grid has the focus or not (sets the grid's style rule).
void PaintCurrentRowHighlighted(qz::ui::DataGrid *grid);

// An edit that is enabled only while its option is chosen: then on `colour`, else greyed
// on the window's ground.
void PaintOptionEdit(QLineEdit *edit, bool enabled, const QColor &colour = Qt::white);
