#pragma once

class QWidget;
class QMdiSubWindow;

namespace qz::ui {

// Brings a window to the user: a minimised window is restored; otherwise it is
// raised and activated, unless a modal dialog is up, which is raised instead
// (the window could not take input anyway). A widget inside an MDI child window
// makes its child the area's active one.
void bringToFront(QWidget *window);

// The MDI child window that holds `widget` (or is it), or null for top-level windows.
QMdiSubWindow *mdiSubWindowOf(QWidget *widget);

// The form a widget sits on: the widget an MDI child window holds, or the
// top-level window. Pop-up lists and window-wide keys belong to it.
QWidget *formOf(QWidget *widget);

// Whether the user works in the widget's window now: its MDI child window is the
// area's active one, or its own window is active. A refresh asked for by another
// window moves the focus only where the user works.
bool isWorkedIn(QWidget *widget);

// Closes the window the widget belongs to: its MDI child window when it has one,
// so that the frame goes away with the form.
bool closeWindowOf(QWidget *widget);

} // namespace qz::ui
