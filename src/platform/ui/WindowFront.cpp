#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QWindowStateChangeEvent>

#include <utility>

namespace qz::ui {

namespace {

// The line edit that holds a focus widget's text and selection: itself, or an editable
// drop-down's.
QLineEdit *lineEditOf(QWidget *focus) {
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) return edit;
    if (auto *combo = qobject_cast<QComboBox *>(focus)) return combo->lineEdit();
    return nullptr;
}

} // namespace

WorkspaceWindow::WorkspaceWindow(QWidget *parent) : QMdiSubWindow(parent) {
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !isAncestorOf(now)) return;
        m_heardFocus = now;
        if (!m_changingState) userMovedTo(now);
        watchSelectionOf(now);
        // After the box's own focus-in, which selects all when it is tabbed into.
        restoreSelection(now);
    });
}

// The frame's own destruction moves the focus out of it: by then this is no longer a
// WorkspaceWindow, and QObject drops the connection only after that.
WorkspaceWindow::~WorkspaceWindow() {
    disconnect(m_focusWatch);
    if (m_focusBox) m_focusBox->removeEventFilter(this);
}

void WorkspaceWindow::userMovedTo(QWidget *focus) {
    m_userFocus = focus;
    // The user moved on within the window: a selection left behind is his to drop.
    if (focus != m_leftSelection.box) m_leftSelection = {};
}

void WorkspaceWindow::watchSelectionOf(QWidget *focus) {
    if (focus == m_focusBox) return;
    if (m_focusBox) m_focusBox->removeEventFilter(this);
    m_focusBox = lineEditOf(focus) ? focus : nullptr;
    if (m_focusBox) m_focusBox->installEventFilter(this);
}

bool WorkspaceWindow::eventFilter(QObject *watched, QEvent *event) {
    // Before the box handles its focus-out, which drops the selection unless the whole
    // window went inactive.
    if (event->type() == QEvent::FocusOut && watched == m_focusBox) {
        QWidget *next = QApplication::focusWidget();
        const QLineEdit *edit = lineEditOf(m_focusBox);
        // During a change of state a selection kept already stays: on the way back Qt may
        // pass the focus through another box of the window (the edit of a pick list used
        // before) before it comes to the box left, and that box's selection is nobody's.
        const bool keptElsewhere = m_changingState && m_leftSelection.box && m_leftSelection.box != m_focusBox;
        if (edit && edit->hasSelectedText() && !keptElsewhere && (m_changingState || !next || !isAncestorOf(next))) {
            const int start = edit->selectionStart();
            const int end = edit->selectionEnd();
            const int cursor = edit->cursorPosition();
            m_leftSelection = {m_focusBox, edit->text(), cursor == start ? end : start, cursor};
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void WorkspaceWindow::restoreSelection(QWidget *now) {
    if (!m_leftSelection.box || now != m_leftSelection.box) return;
    const LeftSelection left = std::exchange(m_leftSelection, {});
    QLineEdit *edit = lineEditOf(now);
    // Only over the text it was made in: a box that changed meanwhile keeps its own cursor.
    if (!edit || edit->text() != left.text) return;
    edit->setSelection(left.anchor, left.cursor - left.anchor);
}

void WorkspaceWindow::changeEvent(QEvent *event) {
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    // A click into a box of this window while another one was active makes this one active
    // before this frame hears of the click (the workspace is told of the focus first): that
    // focus is where the user put it, not a place the change of state took it to.
    QWidget *before = QApplication::focusWidget();
    if (before && before != m_heardFocus && isAncestorOf(before)) userMovedTo(before);
    const QScopedValueRollback<bool> changing(m_changingState, true);
    QMdiSubWindow::changeEvent(event);
    QWidget *focus = QApplication::focusWidget();
    QWidget *left = m_userFocus;
    if (!left || focus == left || !isAncestorOf(left) || !left->isVisible() || !left->isEnabled()
        || left->focusPolicy() == Qt::NoFocus)
        return;
    // Made the active window with the focus still outside it: the workspace would give the
    // focus to the box it noted when the window lost it, a note it keeps while the user comes
    // back by a click into another box, so older than where the user left it.
    const bool activated = !(static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowActive)
                           && (windowState() & Qt::WindowActive);
    if ((focus && isAncestorOf(focus)) || activated) left->setFocus(Qt::OtherFocusReason);
}

bool WorkspaceWindow::focusNextPrevChild(bool next) {
    // Hidden only while its state changes: the user did not move on.
    if (m_changingState && !isVisible()) return true;
    return QMdiSubWindow::focusNextPrevChild(next);
}

QMdiSubWindow *addToWorkspace(QMdiArea *area, QWidget *window) {
    auto *frame = new WorkspaceWindow;
    frame->setWidget(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    return area->addSubWindow(frame);
}

QMdiSubWindow *mdiSubWindowOf(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) return sub;
        if (w->isWindow()) break;
    }
    return nullptr;
}

QWidget *formOf(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget())) return w;
    return nullptr;
}

void bringToFront(QWidget *window) {
    if (!window) return;
    QWidget *top = window->window();
    if (QMdiSubWindow *sub = mdiSubWindowOf(window)) {
        if (sub->isMinimized()) sub->showNormal();
        else if (sub->isHidden()) sub->show();
        if (QMdiArea *area = sub->mdiArea()) area->setActiveSubWindow(sub);
        else sub->setFocus(Qt::OtherFocusReason);
        // The frame itself may be behind a dialog of ours or minimised.
        if (top->isActiveWindow() || top == sub) return;
    }

    if (top->isMinimized()) {
        // Keep "maximised" when the window was maximised before it was minimised.
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        top->show();
        return;
    }
    QWidget *target = top;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != top && modal->isVisible() && modal->isEnabled()) target = modal;
    // A hidden window (the frame before the login is done) stays hidden.
    target->raise();
    target->activateWindow();
}

bool isWorkedIn(QWidget *widget) {
    if (!widget) return false;
    if (QMdiSubWindow *sub = mdiSubWindowOf(widget))
        return sub->mdiArea() ? sub->mdiArea()->activeSubWindow() == sub : widget->isActiveWindow();
    return widget->isActiveWindow();
}

bool closeWindowOf(QWidget *widget) {
    if (!widget) return false;
    if (QMdiSubWindow *sub = mdiSubWindowOf(widget)) return sub->close();
    return widget->window()->close();
}

} // namespace qz::ui
