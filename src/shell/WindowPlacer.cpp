/*
 * Puts the main window's work windows into its MDI workspace, as top-level windows or as modal
 * dialogs, and says whether any other window is open. Adopt runs once on each new instance: it
 * makes the window free itself on close and wraps a child in a workspace frame. ShowWorkWindow and
 * RunDialog run on every opening and bring a minimised instance forward instead of showing it
 * again.
 */
#include "shell/WindowPlacer.h"

#include "platform/ui/MdiTabBar.h"
#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

WindowPlacer::WindowPlacer(QWidget *frame, QMdiArea *area, qz::ui::MdiTabBar *tabs)
    : m_frame(frame), m_area(area), m_tabs(tabs) {}

bool WindowPlacer::ChildWindowsOpen() const { return !m_area->subWindowList().isEmpty(); }

// Hidden windows, popups, tooltips and the desktop widget do not count, so only visible real
// windows besides the frame make this true.
bool WindowPlacer::OtherWindowsOpen() const {
    if (ChildWindowsOpen()) return true;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (const QWidget *w : tops) {
        if (w == m_frame || !w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        return true;
    }
    return false;
}

void WindowPlacer::AddMdiTab(QWidget *window, const QString &caption, const QIcon &image) {
    m_tabs->AddMdiTab(window, caption, image);
}

void WindowPlacer::Adopt(QWidget *window, WindowPlace place) {
    // Freeing on close nulls the opener's reference, so the next opening creates a new instance.
    window->setAttribute(Qt::WA_DeleteOnClose);
    switch (place) {
    case WindowPlace::Child: {
        QMdiSubWindow *sub = qz::ui::addToWorkspace(m_area, window);
        // A window that closes itself takes its frame along.
        QObject::connect(window, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
        break;
    }
    case WindowPlace::Window:
    case WindowPlace::Modal:
        // A window created with a parent is a child widget; the flag turns it into its own window
        // while it keeps that parent.
        if (!window->isWindow()) window->setWindowFlag(place == WindowPlace::Modal ? Qt::Dialog : Qt::Window, true);
        break;
    }
}

void WindowPlacer::ShowWorkWindow(QWidget *window, const WorkWindowOptions &opts) {
    QWidget *frame = qz::ui::mdiSubWindowOf(window);
    // A child window's minimised state and visibility belong to its workspace frame; any other
    // window is its own frame.
    if (!frame) frame = window;
    if (frame->isMinimized()) {
        qz::ui::bringToFront(window);
        return;
    }
    if (opts.tab && opts.tabBeforeShow) AddMdiTab(window, opts.tabCaption);
    frame->show();
    window->show();
    qz::ui::bringToFront(window);
    if (opts.tab && !opts.tabBeforeShow) AddMdiTab(window, opts.tabCaption);
}

void WindowPlacer::RunDialog(QDialog *dialog, const DialogOptions &how) {
    // Without restoreWhenMinimised a minimised dialog is run modally again.
    if (how.restoreWhenMinimised && dialog->isMinimized()) {
        qz::ui::bringToFront(dialog);
        return;
    }
    dialog->exec();
}
