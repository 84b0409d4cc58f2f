#pragma once

#include "app/WindowOpen.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <functional>
#include <type_traits>

class QMdiArea;

namespace qz::ui {
class MdiTabBar;
}

// Where the work windows of the main window go: into its workspace (with their tab), as
// windows of their own, or as modal dialogs; and whether any of them is open. The main
// window hands over its frame, workspace and tab bar; the window table and the menu
// entries open windows through it.
class WindowPlacer {
public:
    WindowPlacer(QWidget *frame, QMdiArea *area, qz::ui::MdiTabBar *tabs);

    // Any window in the workspace.
    bool ChildWindowsOpen() const;
    // Any workspace window, or any other visible window of the program than the frame.
    bool OtherWindowsOpen() const;

    void AddMdiTab(QWidget *window, const QString &caption = {}, const QIcon &image = {});

    // A work window: created while the opener keeps no instance of T (justCreated runs then
    // only), restored when minimised, otherwise shown, brought forward and given its tab.
    template <class T>
    T *OpenWorkWindow(WindowPlace place, const std::type_identity_t<std::function<T *(QWidget *parent)>> &create,
                      const std::type_identity_t<std::function<void(T *)>> &justCreated = {},
                      const WorkWindowOptions &opts = {}) {
        T *w = qz::app::OpenedWindow<T>();
        if (!w) {
            w = create(place == WindowPlace::Child ? nullptr : m_frame);
            qz::app::KeepWindow(w);
            Adopt(w, place);
            if (justCreated) justCreated(w);
        }
        ShowWorkWindow(w, opts);
        return w;
    }

    // A dialog: created as `how` says, restored when minimised (when asked),
    // otherwise shown modally. Returns when the dialog is closed; it has freed
    // itself by then.
    template <class T>
    void OpenDialog(const DialogOptions &how, const std::type_identity_t<std::function<T *(QWidget *parent)>> &create,
                    const std::type_identity_t<std::function<void(T *)>> &justCreated = {}) {
        static_assert(std::is_base_of_v<QDialog, T>, "a dialog is a QDialog");
        T *w = qz::app::OpenedWindow<T>();
        if (how.reuse == DialogOptions::Reuse::NothingWhileOpen && w) return;
        if (how.reuse == DialogOptions::Reuse::NewEachTime || !w) {
            w = create(m_frame);
            qz::app::KeepWindow(w);
            Adopt(w, WindowPlace::Modal);
            if (justCreated) justCreated(w);
        }
        RunDialog(w, how);
    }

    // The frame the windows open over (parent of dialogs and messages).
    QWidget *frame() const { return m_frame; }

private:
    void Adopt(QWidget *window, WindowPlace place);
    void ShowWorkWindow(QWidget *window, const WorkWindowOptions &opts);
    void RunDialog(QDialog *dialog, const DialogOptions &how);

    QWidget *m_frame;
    QMdiArea *m_area;
    qz::ui::MdiTabBar *m_tabs;
};
