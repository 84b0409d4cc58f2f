#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qz::ui {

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
