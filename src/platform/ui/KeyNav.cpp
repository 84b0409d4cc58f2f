#include "platform/ui/KeyNav.h"

#include "platform/ui/WindowFront.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <vector>

namespace qz::ui {

namespace {

// focusNextPrevChild is protected; naming it through a derived class gives a member
// pointer that may be called on any widget, with the window's own overrides honoured.
struct FocusChain : QWidget {
    static bool move(QWidget *w, bool next) { return (w->*(&FocusChain::focusNextPrevChild))(next); }
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The Esc handlers of one window, behind one shortcut.
class EscapeHub : public QObject {
public:
    explicit EscapeHub(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("qz_escape_hub"));
        auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!run())
                if (auto *dialog = qobject_cast<QDialog *>(m_window.data())) dialog->reject();
        });
    }

    static EscapeHub *of(QWidget *window, bool create) {
        if (auto *hub = window->findChild<EscapeHub *>(QStringLiteral("qz_escape_hub"), Qt::FindDirectChildrenOnly))
            return hub;
        return create ? new EscapeHub(window) : nullptr;
    }

    void add(std::function<bool()> handler) { m_handlers.push_back(std::move(handler)); }

    bool run() {
        bool closed = false;
        // Every handler runs: Esc closes all that is open, not just the first.
        const auto handlers = m_handlers;
        for (const auto &h : handlers)
            if (h()) closed = true;
        return closed;
    }

private:
    QPointer<QWidget> m_window;
    std::vector<std::function<bool()>> m_handlers;
};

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
    const bool enter = isEnter(k);
    const bool up = k == Qt::Key_Up;
    const bool down = k == Qt::Key_Down;
    const bool claimed = enter || (down && (m_opts.downMovesForward || m_opts.onDown)) ||
                         (up && (m_opts.upMovesBack || m_opts.onUp));
    if (!claimed) return false;

    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so that no shortcut of the window takes it first.
        event->accept();
        return true;
    }
    if (enter && m_opts.onEnter && m_opts.onEnter()) return true;
    if (up && m_opts.onUp && m_opts.onUp()) return true;
    if (down && m_opts.onDown && m_opts.onDown()) return true;
    // A hook that declined leaves the key to the control when moving is off.
    if ((up && !m_opts.upMovesBack) || (down && !m_opts.downMovesForward)) return false;
    auto *from = qobject_cast<QWidget *>(watched);
    moveFocus(from ? from : m_control, !up);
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

void KeyNav::addEscapeHandler(QWidget *window, std::function<bool()> handler) {
    if (!window || !handler) return;
    EscapeHub::of(window, true)->add(std::move(handler));
}

bool KeyNav::escape(QWidget *window) {
    EscapeHub *hub = window ? EscapeHub::of(window, false) : nullptr;
    return hub && hub->run();
}

} // namespace qz::ui
