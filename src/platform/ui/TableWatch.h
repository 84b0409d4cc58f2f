#pragma once

#include <QObject>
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
// the saved row); other windows refresh.
//
// searchOnFirstShow runs the window's search once, when it is first shown (before
// the window's own showEvent); changes before that are left to it.
class TableWatch : public QObject {
    Q_OBJECT
public:
    TableWatch(QWidget *window, const QStringList &tables, std::function<void()> refresh);
    TableWatch(QWidget *window, std::initializer_list<const char16_t *> tables, std::function<void()> refresh);

    TableWatch &searchOnFirstShow(std::function<void()> search);
    // Only the search at the first show, for a window whose rows are the user's work
    // until saved (an editor of one record): nothing refreshes it.
    static TableWatch *onFirstShow(QWidget *window, std::function<void()> search);
    // The tables change with the window's choice (a list of another kind).
    void setTables(const QStringList &tables);
    const QSet<QString> &tables() const { return m_tables; }
    // A change is waiting for the window to be shown (or the refresh to be free to run).
    bool isStale() const { return m_stale || m_scheduled; }

    // An action of the window of `widget` committed and shows its work itself: the
    // window's watches need not refresh for the commits told so far. Guarded calls it
    // when an action of the window went through.
    static void ownWriteShown(QWidget *widget);
    // The window a widget belongs to: itself or the nearest ancestor that is a window
    // of its own (a top-level window, a dialog, a workspace child).
    static QWidget *windowOf(QWidget *widget);

    // How long a refresh that may not run yet waits before it tries again.
    static constexpr int BusyRetryMs = 100;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed(const QSet<QString> &tables, quint64 commit);
    void schedule(int delayMs = 0);
    void runPending();
    bool busy() const;
    void refreshNow();
    void shown();

    QWidget *m_window;
    QSet<QString> m_tables;
    std::function<void()> m_refresh;
    std::function<void()> m_firstSearch;
    bool m_shownOnce = false;
    bool m_stale = false;
    bool m_scheduled = false;
    bool m_running = false;
    quint64 m_pendingCommit = 0;   // the latest commit that changed a shown table
    quint64 m_coveredCommit = 0;   // what the window shows is as of this commit or later
};

} // namespace qz::ui
