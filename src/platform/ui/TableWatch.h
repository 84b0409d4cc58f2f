#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QWidget;

namespace qz::ui {

// A window's word on which tables it shows. Made once in the constructor, owned by
// the window:
//
//   auto *shows = new qz::ui::TableWatch(this, {u"CARALARM", u"CAR"}, [this] { refresh(); });
//   shows->searchOnFirstShow([this] { BtnSearchClick(); });
//
// When a commit of the program changed one of the tables (qz::db::TableChanges),
// `refresh` runs once on a later turn of the event loop, however many commits came
// meanwhile; a window that is not visible runs it when it is shown again. A refresh
// repeats the window's last search as its inputs stand (what the user typed stays;
// the grids' reload() keeps the current row by key) and shows no message of its own
// when it finds nothing, nor any failure (MessageBox::Quiet: it is logged). It waits
// while a guarded action is under way or a transaction is open on the shared
// connection, so that it never reads in the middle of another action's work; a
// dialog that changed the rows (a code list opened from the window) is shown over
// the window refreshed. A window's own writes are left to the window: what
// a guarded action of its own committed (Guarded) does not refresh it, since its
// handler shows its work as it always did (reloads, keeps the entry fields, moves to
// the saved row); other windows refresh. A refresh never takes the user away from
// the window they work in: around the refresh of any other window, the active
// window, the workspace's active window and the focus are kept and put back if the
// refresh moved them (the field typed into does not hear it lost the focus).
//
// A reopen of the shared connection after it was lost or closed (told by the data
// layer, qz::db::TableChanges::reopened) refreshes every watch as a change of all
// its tables would, except those of the window whose action reopened it
// (ReopenedBy), which reads what it needs itself.
//
// searchOnFirstShow runs the window's search once, when it is first shown (before
// the window's own showEvent); changes before that are left to it.
class TableWatch : public QObject {
    Q_OBJECT
public:
    TableWatch(QWidget *window, const QStringList &tables, std::function<void()> refresh);
    TableWatch(QWidget *window, std::initializer_list<const char16_t *> tables, std::function<void()> refresh);
    ~TableWatch() override;

    TableWatch &searchOnFirstShow(std::function<void()> search);
    // Only the search at the first show, for a window whose rows are the user's work
    // until saved (an editor of one record): nothing refreshes it.
    static TableWatch *onFirstShow(QWidget *window, std::function<void()> search);
    // The tables change with the window's choice (a list of another kind).
    void setTables(const QStringList &tables);
    const QSet<QString> &tables() const { return m_tables; }
    // A change is waiting for the window to be shown (or the refresh to be free to run).
    bool isStale() const { return m_stale || m_scheduled; }
    // The window has just read what this watch shows by itself (a reload it makes
    // anyway): the changes told so far need no refresh of their own.
    void markRead();

    // An action of the window of `widget` committed and shows its work itself: the
    // window's watches need not refresh for the commits told so far. Guarded calls it
    // when an action of the window went through.
    static void ownWriteShown(QWidget *widget);

    // The window of `widget` reads what it shows again now, each watch by its refresh
    // (what the user typed stays, the lists keep their current rows by key): a save
    // of the window was refused because its row changed on another PC or is gone
    // (Guarded). A failure is logged, as a refresh's is.
    static void readAgain(QWidget *widget);

    // The window of `widget` met a lost server (Guarded): it reads what it shows again,
    // by its refreshes (what was typed stays), once the connection is back, even when
    // its own action opens it again; a search of its own that reopens it reads them.
    static void readAgainWhenBack(QWidget *widget);

    // A read of the window of `widget` met a lost server (its search, a refresh, a read
    // in its constructor), or it was first shown while the server was away: what it
    // shows is unread. The window's next action with the connection back reads it first
    // (readIfUnread), before its checks and writes, so that a save never starts from a
    // list or a row the window could not read; another window's reopen reads it on a
    // later turn. Watches the window makes after this (in its constructor) start unread.
    static void markUnread(QWidget *widget);
    // What the window of `widget` shows and could not read is read now, by the refreshes
    // of its unread watches (quiet, keeping what was typed, as any refresh): Guarded,
    // searchWithReconnect and the connection probe call it once the connection is there.
    // A refresh that meets the server lost again leaves its watch unread.
    static void readIfUnread(QWidget *widget);

    // While it lives, a reopen of the connection is the work of the window of `widget`
    // (a guarded action, a search that reconnects, a connection probe): that window is
    // not refreshed for it, nor are those that share its reconnects, unless it met the
    // server lost since its last read and the reopen is no search of its lists
    // (`readsItsLists`).
    class ReopenedBy {
    public:
        explicit ReopenedBy(QWidget *widget, bool readsItsLists = false);
        ~ReopenedBy();
        ReopenedBy(const ReopenedBy &) = delete;
        ReopenedBy &operator=(const ReopenedBy &) = delete;

    private:
        // The watches it spares, marked on themselves: no pointer to the window is kept.
        QList<QPointer<TableWatch>> m_spared;
    };
    // Windows that hold the same rows through one entry panel (the daily dispatch
    // window and the dispatch record editor) share their reconnects: a reconnect made by
    // one of them does not refresh the other, whose list and fields stay as they are.
    // `widget` is the window or a part of it; the group is any name they agree on.
    static void shareReconnects(QWidget *widget, const QString &group);

    // A refresh of a shown window is on its way: it runs on a later turn of the event
    // loop (one held back by an action that is still under way is not due). Tests turn
    // the event loop until none is.
    static bool anyDue();

    // How long a refresh that may not run yet waits before it tries again.
    static constexpr int BusyRetryMs = 100;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed(const QSet<QString> &tables, quint64 commit);
    void reopened(quint64 event);
    void schedule(int delayMs = 0);
    void runPending();
    static bool busy();
    // The watches with a refresh of the window of `widget`, its panels' included.
    static QList<QPointer<TableWatch>> watchesOfWindow(QWidget *widget);
    void refreshNow();
    void shown();

    QWidget *m_window;
    QSet<QString> m_tables;
    std::function<void()> m_refresh;
    std::function<void()> m_firstSearch;
    bool m_shownOnce = false;
    bool m_stale = false;
    bool m_scheduled = false;
    bool m_heldBack = false;       // scheduled again because it could not run yet
    bool m_running = false;
    quint64 m_pendingCommit = 0;   // the latest commit that changed a shown table, or reopen
    quint64 m_coveredCommit = 0;   // what the window shows is as of this commit or later
    int m_spareReopens = 0;        // ReopenedBy alive for its window or one sharing its reconnects
    bool m_readWhenBack = false;   // the window met the server lost: read again at the next reopen
    bool m_unread = false;         // a read of it met the server lost: read before its next action
};

} // namespace qz::ui
