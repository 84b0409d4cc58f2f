#pragma once

#include <QString>

// How the main window places and opens its work windows. Every work window
// exists at most once, held in a global QPointer that becomes null when the
// window is destroyed; the window frees itself when it is closed.

enum class WindowPlace {
    Child,    // a child window inside the main window's MDI area
    Window,   // an ordinary top-level window
    Modal,    // a dialog shown modally
};

// Kind A: child windows and ordinary windows.
struct KindAOptions {
    bool tab = true;              // register the window with the tab bar
    bool tabBeforeShow = false;   // the parts and deduction lists get their tab before they show
    QString tabCaption;           // empty: the window's own caption
};

// Kind B: modal dialogs.
struct KindBOptions {
    enum class Reuse {
        NewEachTime,       // created on every use, the global reference not consulted
        WhenClosed,        // created only while the global reference is null
        NothingWhileOpen,  // an open instance makes the entry do nothing
    };
    Reuse reuse = Reuse::NewEachTime;
    bool restoreWhenMinimised = false;   // an open minimised dialog is restored instead of shown again
    bool tab = false;
};

// A work window whose search the main window re-runs when another window had to
// reopen the lost connection (TFmMain::RefreshOpenWindows).
class TSearchWindow {
public:
    virtual void BtnSearchClick() = 0;

protected:
    ~TSearchWindow() = default;
};
