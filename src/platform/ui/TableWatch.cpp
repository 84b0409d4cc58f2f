#include "platform/ui/TableWatch.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace qz::ui {

namespace {

// Set on a window whose read met a lost server while it was being made (a read in its
// constructor): the watches it makes afterwards start unread.
constexpr char kUnreadProperty[] = "qzUnread";

QSet<QString> upperSet(const QStringList &tables) {
    QSet<QString> out;
    for (const QString &t : tables) out.insert(t.trimmed().toUpper());
    return out;
}

QStringList namesOf(std::initializer_list<const char16_t *> tables) {
    QStringList out;
    for (const char16_t *t : tables) out << QString::fromUtf16(t);
    return out;
}

// Every watch alive, for anyDue().
QList<TableWatch *> &watches() {
    static QList<TableWatch *> all;
    return all;
}

// The widgets that share their windows' reconnects, with their groups.
struct ReconnectMember {
    QPointer<QWidget> widget;
    QString group;
};
QList<ReconnectMember> &reconnectMembers() {
    static QList<ReconnectMember> all;
    return all;
}

QSet<QString> reconnectGroupsOf(const QWidget *window) {
    QSet<QString> groups;
    for (const ReconnectMember &m : std::as_const(reconnectMembers()))
        if (m.widget && formOf(m.widget) == window) groups.insert(m.group);
    return groups;
}

bool sharesReconnect(const QWidget *window, const QWidget *reopener) {
    return window == reopener || reconnectGroupsOf(window).intersects(reconnectGroupsOf(reopener));
}

// Where the user works while a window behind reads its lists again: the active
// window, the workspace's active window and the focus. A refresh that moved them
// (a handler that gives a widget of its window the focus, which brings that window
// forward in the workspace) has them put back when it ends; the field typed into
// never hears that it lost the focus meanwhile, so its text, cursor and selection
// stay as they were and it tells no one that its editing finished. The window the
// user works in keeps its own ways with the focus.
class UserPlaceKept : public QObject {
public:
    explicit UserPlaceKept(QWidget *refreshed) {
        if (isWorkedIn(refreshed)) return;
        m_keeping = true;
        m_active = QApplication::activeWindow();
        if (QMdiSubWindow *child = mdiSubWindowOf(refreshed)) m_area = child->mdiArea();
        if (m_area) m_child = m_area->activeSubWindow();
        m_focus = QApplication::focusWidget();
        if (m_focus) m_focus->installEventFilter(this);
    }
    ~UserPlaceKept() override {
        if (!m_keeping) return;
        if (m_active && QApplication::activeWindow() != m_active) m_active->activateWindow();
        // The focus first: given back, it makes its own workspace window the active one again.
        if (m_focus && QApplication::focusWidget() != m_focus) m_focus->setFocus(Qt::OtherFocusReason);
        if (m_area && m_child && m_area->activeSubWindow() != m_child) m_area->setActiveSubWindow(m_child);
        if (!m_focus) return;
        m_focus->removeEventFilter(this);
        // It could not be given back (another window is active by now): it hears so now.
        if (m_focusHeldOut && QApplication::focusWidget() != m_focus) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(m_focus, &out);
        }
    }
    UserPlaceKept(const UserPlaceKept &) = delete;
    UserPlaceKept &operator=(const UserPlaceKept &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_focus || (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn))
            return QObject::eventFilter(watched, event);
        m_focusHeldOut = event->type() == QEvent::FocusOut;
        return true;
    }

private:
    bool m_keeping = false;
    bool m_focusHeldOut = false;   // a focus-out it did not hear of
    QPointer<QWidget> m_active;
    QPointer<QMdiArea> m_area;
    QPointer<QMdiSubWindow> m_child;
    QPointer<QWidget> m_focus;
};

} // namespace

TableWatch::TableWatch(QWidget *window, const QStringList &tables, std::function<void()> refresh)
    : QObject(window), m_window(window), m_tables(upperSet(tables)), m_refresh(std::move(refresh)) {
    setObjectName(QStringLiteral("TableWatch"));
    if (const QWidget *form = formOf(m_window)) m_unread = m_refresh && form->property(kUnreadProperty).toBool();
    m_window->installEventFilter(this);
    watches().append(this);
    connect(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged, this, &TableWatch::changed);
    connect(&qz::db::TableChanges::instance(), &qz::db::TableChanges::reopened, this, &TableWatch::reopened);
}

TableWatch::~TableWatch() { watches().removeOne(this); }

TableWatch::TableWatch(QWidget *window, std::initializer_list<const char16_t *> tables, std::function<void()> refresh)
    : TableWatch(window, namesOf(tables), std::move(refresh)) {}

TableWatch &TableWatch::searchOnFirstShow(std::function<void()> search) {
    m_firstSearch = std::move(search);
    return *this;
}

TableWatch *TableWatch::onFirstShow(QWidget *window, std::function<void()> search) {
    auto *watch = new TableWatch(window, QStringList(), {});
    watch->searchOnFirstShow(std::move(search));
    return watch;
}

void TableWatch::setTables(const QStringList &tables) { m_tables = upperSet(tables); }

void TableWatch::ownWriteShown(QWidget *widget) {
    QWidget *window = formOf(widget);
    if (!window) return;
    const quint64 last = qz::db::TableChanges::instance().lastCommit();
    // Its panels' watches too, but not those of a dialog it owns: that is another window.
    for (TableWatch *w : window->findChildren<TableWatch *>())
        if (formOf(w->m_window) == window) w->m_coveredCommit = std::max(w->m_coveredCommit, last);
}

QList<QPointer<TableWatch>> TableWatch::watchesOfWindow(QWidget *widget) {
    QList<QPointer<TableWatch>> mine;
    QWidget *window = formOf(widget);
    if (!window) return mine;
    // Its panels' watches too, but not those of a dialog it owns: that is another window.
    for (TableWatch *w : window->findChildren<TableWatch *>())
        if (w->m_refresh && formOf(w->m_window) == window) mine.append(w);
    return mine;
}

void TableWatch::readAgain(QWidget *widget) {
    for (const QPointer<TableWatch> &w : watchesOfWindow(widget))
        if (w && !w->m_running) w->refreshNow();
}

void TableWatch::markRead() {
    m_coveredCommit = std::max(m_coveredCommit, qz::db::TableChanges::instance().lastCommit());
    m_stale = false;
}

void TableWatch::changed(const QSet<QString> &tables, quint64 commit) {
    if (!qz::db::TableChanges::touches(tables, m_tables)) return;
    // Its first search is still to come and reads what is there by then.
    if (m_firstSearch && !m_shownOnce) return;
    m_pendingCommit = std::max(m_pendingCommit, commit);
    schedule();
}

void TableWatch::reopened(quint64 event) {
    if (!m_refresh) return;
    if (m_firstSearch && !m_shownOnce) return;
    // The action that reopened it reads what it needs; the window keeps its list and
    // what is typed into its fields.
    if (m_spareReopens > 0) return;
    m_readWhenBack = false;
    m_unread = false;
    m_pendingCommit = std::max(m_pendingCommit, event);
    schedule();
}

void TableWatch::readAgainWhenBack(QWidget *widget) {
    for (const QPointer<TableWatch> &w : watchesOfWindow(widget)) w->m_readWhenBack = true;
}

void TableWatch::markUnread(QWidget *widget) {
    QWidget *form = formOf(widget);
    if (!form) return;
    // Only while it is being made: once shown, it has made its watches.
    if (!form->isVisible()) form->setProperty(kUnreadProperty, true);
    for (const QPointer<TableWatch> &w : watchesOfWindow(widget)) w->m_unread = true;
}

void TableWatch::readIfUnread(QWidget *widget) {
    QWidget *form = formOf(widget);
    if (!form) return;
    form->setProperty(kUnreadProperty, QVariant());
    QList<QPointer<TableWatch>> unread;
    for (const QPointer<TableWatch> &w : watchesOfWindow(widget)) {
        // A first search still to come reads it all.
        if (!w->m_unread || (w->m_firstSearch && !w->m_shownOnce)) continue;
        w->m_unread = false;
        unread.append(w);
    }
    for (const QPointer<TableWatch> &w : std::as_const(unread))
        if (w && !w->m_running) w->refreshNow();
}

TableWatch::ReopenedBy::ReopenedBy(QWidget *widget, bool readsItsLists) {
    const QWidget *reopener = formOf(widget);
    if (!reopener) return;
    for (TableWatch *w : std::as_const(watches())) {
        if (!sharesReconnect(formOf(w->m_window), reopener)) continue;
        // What it showed may be older than the outage: an action's reopen has it read again
        // (on a later turn, and not where the action's own commit shows its work); a search
        // of its lists reads them itself.
        if (w->m_readWhenBack && !readsItsLists) continue;
        w->m_readWhenBack = false;
        // What it could not read is read before the reopener's action goes on
        // (readIfUnread); another window sharing the reconnect reads it on a later turn.
        if (w->m_unread && formOf(w->m_window) != reopener) continue;
        ++w->m_spareReopens;
        m_spared.append(w);
    }
}

TableWatch::ReopenedBy::~ReopenedBy() {
    for (const QPointer<TableWatch> &w : std::as_const(m_spared))
        if (w) --w->m_spareReopens;
}

void TableWatch::shareReconnects(QWidget *widget, const QString &group) {
    QList<ReconnectMember> &all = reconnectMembers();
    all.removeIf([](const ReconnectMember &m) { return m.widget.isNull(); });
    all.append({widget, group});
}

bool TableWatch::anyDue() {
    for (const TableWatch *w : std::as_const(watches()))
        if (w->m_scheduled && !(w->m_heldBack && (busy() || w->m_running))) return true;
    return false;
}

void TableWatch::schedule(int delayMs) {
    if (m_scheduled) return;
    m_scheduled = true;
    m_heldBack = delayMs > 0;
    // Never from inside the commit: the action that committed finishes first.
    QTimer::singleShot(delayMs, this, &TableWatch::runPending);
}

bool TableWatch::busy() {
    // Another action is in the middle of its work (its progress panel lets the event
    // loop turn, or a question is asked inside its transaction).
    if (Guarded::anyRunning()) return true;
    const qz::db::Connection *c = Guarded::sharedConnection();
    return c && c->inTransaction();
}

void TableWatch::runPending() {
    m_scheduled = false;
    m_heldBack = false;
    if (m_pendingCommit <= m_coveredCommit) return;
    if (!m_window->isVisible()) {
        m_stale = true;
        return;
    }
    if (busy() || m_running) {
        schedule(BusyRetryMs);
        return;
    }
    refreshNow();
}

void TableWatch::refreshNow() {
    m_stale = false;
    // Whatever was committed up to now is read by this refresh.
    m_coveredCommit = qz::db::TableChanges::instance().lastCommit();
    if (!m_refresh) return;
    const QScopedValueRollback<bool> running(m_running, true);
    // Nobody asked for this read: a failure is logged, not shown, and the user stays
    // where they work.
    const MessageBox::Quiet quiet;
    const UserPlaceKept place(m_window);
    try {
        m_refresh();
    } catch (const std::exception &e) {
        // Nobody asked for this read: the window keeps what it showed, and the user's
        // next search or action meets the failure and says so.
        qz::db::logEngineText(e, "refresh after a change");
        const auto *db = dynamic_cast<const qz::db::DbError *>(&e);
        if (db && db->isConnectionLost()) m_unread = true;
    }
}

void TableWatch::shown() {
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_firstSearch) {
            m_stale = false;
            m_coveredCommit = qz::db::TableChanges::instance().lastCommit();
            const QScopedValueRollback<bool> running(m_running, true);
            try {
                m_firstSearch();
            } catch (const std::exception &e) {
                // The window's search says what it met; what escaped it is only logged.
                qz::db::logEngineText(e, "first search");
            }
        }
        // First shown while the server is away: whatever it read on its way here, itself or
        // by its first search, met the loss.
        const qz::db::Connection *c = Guarded::sharedConnection();
        if (m_refresh && c && (!c->isConnected() || c->isLost())) m_unread = true;
        if (m_firstSearch) return;
    }
    if (!m_stale) return;
    if (busy() || m_running) schedule(BusyRetryMs);
    else refreshNow();
}

bool TableWatch::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Show) shown();
    return QObject::eventFilter(watched, event);
}

} // namespace qz::ui
