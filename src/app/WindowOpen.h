#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <functional>

class QWidget;

// How the main window places and opens its work windows. Every work window
// exists at most once: the opener keeps that instance by its class name until it
// is destroyed; the window frees itself when it is closed.

enum class WindowPlace {
    Child,    // a child window inside the main window's MDI area
    Window,   // an ordinary top-level window
    Modal,    // a dialog shown modally
};

// Work windows: children of the workspace and windows of their own.
struct WorkWindowOptions {
    bool tab = true;              // register the window with the tab bar
    bool tabBeforeShow = false;   // the parts and deduction lists get their tab before they show
    QString tabCaption;           // empty: the window's own caption
};

// Dialogs: shown modally. They get no tab: the work area cannot show them, and while
// one is up the tab bar would point at it with the area showing the window behind.
struct DialogOptions {
    enum class Reuse {
        NewEachTime,       // created on every use, an open instance not consulted
        WhenClosed,        // created only while no instance is open
        NothingWhileOpen,  // an open instance makes the entry do nothing
    };
    Reuse reuse = Reuse::NewEachTime;
    bool restoreWhenMinimised = false;   // an open minimised dialog is restored instead of shown again
};

namespace qz::app {

// What an opened window needs, by name (the expiry list's "mode", the cost
// report's "printKind"); handed to its constructor, never set on a global first.
using WindowArgs = QVariantHash;
using WindowOpenFn = std::function<void(const WindowArgs &args)>;

// The window opener. The shell registers, per window class, how that window is
// created and placed (workspace child, window or modal dialog, its tab, whether
// an open one is reused). A window opens every other through it, whatever folder
// that one lives in; a modal one has been closed again when the call returns.
void RegisterWindow(const QString &className, WindowOpenFn open);
void UnregisterWindows();
bool WindowRegistered(const QString &className);
// Every class name registered, sorted.
QStringList RegisteredWindows();
// False when no opener is registered for the class (no main window).
bool OpenWindow(const QString &className, const WindowArgs &args = {});

// A window that opens a dialog of its own names itself in the arguments: the dialog
// is then made over it (its parent), as a window that made the dialog itself would.
WindowArgs Over(QWidget *opener, WindowArgs args = {});
// The window a dialog is opened over; null when its opener named none.
QWidget *OpenerOf(const WindowArgs &args);

// The one instance of each window class, known by its class name ("TFmCarRun"):
// whoever creates a window (the shell's table, the start-up) hands it to the opener,
// which keeps it until it is destroyed. Null while none is open. Nobody else holds a
// window by a global, and no window creates another: it asks the opener.
void KeepWindow(QWidget *window);
QWidget *OpenedWindow(const QString &className);
template <class T>
T *OpenedWindow() {
    return qobject_cast<T *>(OpenedWindow(QString::fromLatin1(T::staticMetaObject.className())));
}

} // namespace qz::app
