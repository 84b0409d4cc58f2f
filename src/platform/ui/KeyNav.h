#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace qz::ui {

struct KeyNavOptions {
    bool upMovesBack = true;
    bool downMovesForward = true;
    // When set and it returns true, Enter is taken by it instead of moving on
    // (the password field logs in once both fields are filled).
    std::function<bool()> onEnter;
    // Likewise for Up and Down (a pick list under the edit takes them while it is
    // open). When one returns false the key does what the flags above say.
    std::function<bool()> onUp;
    std::function<bool()> onDown;
};

// Keyboard habits of the entry windows: Enter and Down move to the next control in
// tab order, Up to the previous one. The Enter key never reaches the control, so
// it neither beeps nor presses a dialog's default button.
class KeyNav : public QObject {
    Q_OBJECT
public:
    using Options = KeyNavOptions;

    static void install(QWidget *control, Options opts = {});
    // F12 anywhere in the window closes it (its MDI child window when it is one).
    static void installCloseOnF12(QWidget *window);
    // F2 anywhere in the window runs its search.
    static void installSearchOnF2(QWidget *window, std::function<void()> search);
    // Esc anywhere in the window runs every handler added for it (pick lists, side
    // panels); a handler returns true when it closed something. When none did, a
    // dialog is rejected as Esc would do without them.
    static void addEscapeHandler(QWidget *window, std::function<bool()> handler);
    // Runs the Esc handlers of the window as the key does; true when one closed something.
    static bool escape(QWidget *window);

    // Moves the focus as Tab / Shift+Tab would from `from`, within its window.
    static bool moveFocus(QWidget *from, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyNav(QWidget *control, Options opts);

    QWidget *m_control;
    Options m_opts;
};

} // namespace qz::ui
