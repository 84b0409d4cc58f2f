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
