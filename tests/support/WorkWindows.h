#pragma once

#include "app/WindowOpen.h"
#include "platform/ui/MdiTabBar.h"
#include "shell/WindowPlacer.h"
#include "shell/WindowTable.h"

#include <QMdiArea>
#include <QWidget>

namespace qz::test {

// The shell's window table, registered with the window opener while it lives, for a
// test that drives a window without the main window: what that window opens through
// the opener opens as in the program (a dialog over the window that opened it; a
// workspace window into a workspace of a frame that is never shown).
class WorkWindows {
public:
    WorkWindows() : m_area(&m_frame), m_tabs(&m_frame), m_placer(&m_frame, &m_area, &m_tabs) {
        RegisterWorkWindows(m_placer);
    }
    ~WorkWindows() { qz::app::UnregisterWindows(); }
    WorkWindows(const WorkWindows &) = delete;
    WorkWindows &operator=(const WorkWindows &) = delete;

private:
    QWidget m_frame;
    QMdiArea m_area;
    qz::ui::MdiTabBar m_tabs;
    WindowPlacer m_placer;
};

} // namespace qz::test
