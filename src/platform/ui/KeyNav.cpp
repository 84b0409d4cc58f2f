#include "platform/ui/KeyNav.h"

#include "platform/ui/WindowFront.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace qz::ui {

namespace {

// focusNextPrevChild is protected; naming it through a derived class gives a member
// pointer that may be called on any widget, with the window's own overrides honoured.
struct FocusChain : QWidget {
    static bool move(QWidget *w, bool next) { return (w->*(&FocusChain::focusNextPrevChild))(next); }
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

KeyNav::KeyNav(QWidget *control, Options opts)
    : QObject(control), m_control(control), m_opts(std::move(opts)) {}

void KeyNav::install(QWidget *control, Options opts) {
    if (!control) return;
    auto *nav = new KeyNav(control, std::move(opts));
    control->installEventFilter(nav);
    // Keys go to the focus proxy (the line edit of an editable combo box), not to the control.
    for (QWidget *proxy = control->focusProxy(); proxy; proxy = proxy->focusProxy())
        proxy->installEventFilter(nav);
}

bool KeyNav::moveFocus(QWidget *from, bool forward) {
    if (!from) return false;
    // Start from the parent: a control such as a text edit refuses to give up the focus itself.
    QWidget *start = from->isWindow() || !from->parentWidget() ? from : from->parentWidget();
    return FocusChain::move(start, forward);
}

bool KeyNav::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    const int k = key->key();
    const bool handled = isEnter(k) || (k == Qt::Key_Down && m_opts.downMovesForward) ||
                         (k == Qt::Key_Up && m_opts.upMovesBack);
    if (!handled) return false;

    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so that no shortcut of the window takes it first.
        event->accept();
        return true;
    }
    if (isEnter(k) && m_opts.onEnter && m_opts.onEnter()) return true;
    auto *from = qobject_cast<QWidget *>(watched);
    moveFocus(from ? from : m_control, k != Qt::Key_Up);
    return true;
}

void KeyNav::installCloseOnF12(QWidget *window) {
    if (!window) return;
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F12), window);
    // With children only, so each MDI child answers for itself inside the one frame.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, window, [window] { closeWindowOf(window); });
}

void KeyNav::installSearchOnF2(QWidget *window, std::function<void()> search) {
    if (!window || !search) return;
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F2), window);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, window, std::move(search));
}

} // namespace qz::ui
