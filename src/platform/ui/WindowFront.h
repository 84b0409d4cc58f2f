#pragma once

#include <QMdiSubWindow>
#include <QPointer>

class QMdiArea;
class QWidget;

namespace qz::ui {

// The frame of a window in the main window's workspace. Back to it, the user finds
// the cursor where it was left. Qt shows a maximised window normal first when another
// becomes the active one (and the one coming back maximised), hiding and showing it for
// that moment: hidden, a window hands its focus on to the next field, and shown, some
// windows put it on their first. Neither is the user's doing: over such a change of
// state the focus stays, or goes back to, where the user left it in this window. So too
// when the window is made the active one again: Qt gives the focus to a box it noted when
// the window last lost it, a note that a click into another box on the way back leaves old.
// The selection in the text box left stays too: a line edit drops it as the focus goes
// to another window of the workspace, and what the user types on coming back replaces it.
class WorkspaceWindow : public QMdiSubWindow {
public:
    explicit WorkspaceWindow(QWidget *parent = nullptr);
    ~WorkspaceWindow() override;

protected:
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void userMovedTo(QWidget *focus);
    void watchSelectionOf(QWidget *focus);
    void restoreSelection(QWidget *now);

    bool m_changingState = false;
    QPointer<QWidget> m_userFocus;   // where the focus was last moved in this window, but by a change of state
    QPointer<QWidget> m_heardFocus;  // the focus widget of this window the frame was last told of
    QPointer<QWidget> m_focusBox;    // the text box that has the focus in this window, watched as it loses it
    QMetaObject::Connection m_focusWatch;
    // The selection of the text box the focus left this window from, while it is away.
    struct LeftSelection {
        QPointer<QWidget> box;   // the focus widget: the line edit, or its drop-down
        QString text;
        int anchor = 0;
        int cursor = 0;
    } m_leftSelection;
};

// Puts a window into the workspace in its own WorkspaceWindow frame, which it returns.
QMdiSubWindow *addToWorkspace(QMdiArea *area, QWidget *window);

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
