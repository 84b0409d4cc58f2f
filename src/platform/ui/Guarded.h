#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace qz::db {
class Connection;
}

namespace qz::ui {

// What kind of failure ended a guarded action.
enum class ActionFailure {
    ConnectionLost,   // the server is away (or the connection could not be opened again)
    Refused,          // the row changed on another PC, or is gone, since it was loaded
    Stopped,          // cancelled, or the program is ending
    Other,
};

// Thrown inside a guarded action that finds the row it was to change or delete gone
// (another PC deleted it since the window loaded it): the action is rolled back and
// handled as another PC's change is (see Guarded): `message` is shown, the window's
// lists are read again and what the user typed stays.
class RowGone : public std::exception {
public:
    explicit RowGone(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "the row is gone"; }

private:
    QString m_message;
};

// Runs a handler of a user action that touches the database, so that no error
// ever reaches Qt's event loop: any exception is caught, the transaction the
// action started is rolled back, and the user is told through MessageBox.
//
//   qz::ui::Guarded::remove(this, DM->AdoConnR)        // "자료를 삭제시 오류가 발생하였습니다."
//       .afterCommit([this] { GridCarFix->reload([this] { QyCarMile.close(); QyCarMile.open(); }); })
//       .run([&] { ...deletes on DM->AdoConnR... });
//
// The message is the caller's; without one the error's text is shown, and a
// "%1" in it is replaced by that text. That text is always Korean: a refusal of
// this program's own (text that CP949 cannot hold names the character to change)
// as it stands, the engine's failures said in Korean by their kind
// (qz::db::userText); the engine's own English text goes to the log only.
//
// Every guarded action watches the shared connection (setSharedConnection, the
// data module's) unless it is given another (inTransaction, watching) or told it
// touches no database (withoutConnection), so that no window can forget to: a
// step of a save that only reads first (a check of the vehicle) brings a lost
// connection back as the save itself does.
//
// A lost connection (the engine's network and shutdown errors, or a rollback that
// fails) never shows the engine's text: it shows the lost-connection message (the
// window's, else LostText()), once, and the connection is marked as lost; nothing
// of the window changes. The next guarded action on a connection marked lost, or
// closed, opens it again first (once; when that fails the message is shown and the
// action does not run), and the other windows then read their lists again
// (TableWatch).
//
// A write refused because its row changed on another PC since it was loaded
// (qz::db::ClaimLoadedRow), or because the row is gone (RowGone), shows the
// refusal and has the window read its lists again as its table watches do
// (TableWatch::readAgain): the rows as the other PC left them, the current row
// kept by key, what the user typed kept.
// A database in read-only mode is said to be so (ReadOnlyText()), not reported as
// the window's failure. An action stopped by its progress panel (cancel, or the
// program being told to end) is rolled back and reported as nothing.
class Guarded {
public:
    explicit Guarded(QWidget *parent, const QString &failMessage = QString());

    // The everyday actions: a save or a delete, in a transaction on `conn`, with the
    // standard failure message (or the window's own) and the standard lost-connection
    // message of a save ("... 다시 추가 혹은 수정해 주십시오.") or a delete
    // ("... 다시 삭제해 주십시오.").
    static Guarded save(QWidget *parent, qz::db::Connection &conn, const QString &failMessage = QString());
    static Guarded remove(QWidget *parent, qz::db::Connection &conn, const QString &failMessage = QString());

    // A step of a save or delete that only reads first (a check of a name, the next
    // key): watching the shared connection, with the save's or the delete's message
    // when the server is away, as the write itself would say.
    static Guarded checkBeforeSave(QWidget *parent, const QString &failMessage = QString());
    static Guarded checkBeforeDelete(QWidget *parent, const QString &failMessage = QString());
    // The first step of a save whose checks look at what the window read (a record
    // loaded at its opening, the items of a drop-down): what the window could not read
    // (it was opened while the server was away) is read now, keeping what was typed, so
    // that the checks and the save meet the row as it is. Touches the database only
    // then, or to open a lost connection again; false (the save's message shown) when
    // the connection cannot be opened.
    static bool readBeforeSave(QWidget *parent);

    static QString SaveFailedText();     // "자료를 저장 중 오류가 발생하였습니다."
    static QString DeleteFailedText();   // "자료를 삭제시 오류가 발생하였습니다."
    static QString SaveLostText();       // "네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오."
    static QString DeleteLostText();     // "네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."
    static QString LostText();           // any other action on a lost connection
    static QString ReadOnlyText();       // a write refused by a database in read-only mode
    // A delete that meets a row another PC holds (in the middle of its own save).
    static QString DeleteLockedText();

    // A guarded action (or a searchWithReconnect) is under way: a progress panel of it
    // lets the event loop turn, and nothing that reads on its own (a window's refresh)
    // should run in the middle of it.
    static bool anyRunning();

    // The connection every window shares; an action given no connection watches it.
    // The data module sets it (and clears it when it goes); nullptr: none.
    static void setSharedConnection(qz::db::Connection *conn);
    static qz::db::Connection *sharedConnection();

    // The action runs in a transaction on the connection: started here unless one
    // is open already, committed when the action returns (unless it committed
    // itself), rolled back when it throws.
    Guarded &inTransaction(qz::db::Connection &conn);
    // Only watches the connection (reads, checks): a transaction that the action
    // started and left open when it threw is rolled back, and a lost connection is
    // recognised and reopened as above.
    Guarded &watching(qz::db::Connection &conn);
    // The action touches no database (a file, a printer), or one of its own that it
    // looks after itself: it neither waits for a lost shared connection to be opened
    // again nor marks it by its errors.
    Guarded &withoutConnection();
    // When the connection is lost (or the rollback fails, which says as much) this
    // message is shown instead, and nothing else runs: what the user typed, the
    // window's lists, their current rows and ticks stay as they were, so that the
    // same action can be run again. The next action on the connection opens it
    // again first (once; the window's own save then reloads what it shows), and the
    // other windows read their lists again (TableWatch).
    Guarded &whenConnectionLost(const QString &message);
    // A key clash (a second row with the same key) shows this message instead.
    Guarded &whenDuplicate(const QString &message);
    // A row held by another transaction (another PC's save under way) shows this
    // message instead (the delete preset's is DeleteLockedText()).
    Guarded &whenLocked(const QString &message);
    // Runs after any failure, before the message (cancel a pending edit, hide a panel);
    // the second form is told what kind of failure it was.
    Guarded &onFailure(std::function<void()> cleanup);
    Guarded &onFailure(std::function<void(ActionFailure)> cleanup);
    // Runs once the action's work is committed (reload the list, position it).
    // Its failure is reported on its own, with `failMessage` or the error's text:
    // the saved work is not reported as failed.
    Guarded &afterCommit(std::function<void()> step, const QString &failMessage = QString());

    // True when the action's work went through (even if afterCommit then failed).
    bool run(const std::function<void()> &action);

private:
    QWidget *m_parent;
    QString m_failMessage;
    qz::db::Connection *m_conn = nullptr;
    bool m_ownTransaction = false;
    QString m_lostMessage;
    QString m_duplicateMessage;
    QString m_lockedMessage;
    std::function<void(ActionFailure)> m_onFailure;
    std::function<void()> m_afterCommit;
    QString m_afterCommitMessage;
};

// The plain form: runs the action (watching the shared connection) and shows
// `failMessage` (or the error's text) on any exception.
bool guarded(QWidget *parent, const QString &failMessage, const std::function<void()> &action);
// The same, watching the connection the action uses (see Guarded::watching).
bool guarded(QWidget *parent, qz::db::Connection &conn, const QString &failMessage, const std::function<void()> &action);

// Runs a callback of the caller's (a hook, a refresh) and reports an exception
// with its (Korean) text instead of letting it escape. True when it ran through.
bool runReported(QWidget *parent, const std::function<void()> &step, const QString &failMessage = QString());

struct SearchOutcome {
    bool ok = false;            // a run of the search went through
    bool reconnected = false;   // the connection was opened again on the way, and that succeeded
};

// What makes searchWithReconnect close and reopen the connection.
enum class ReconnectOn {
    LostConnection,   // the engine says the connection is gone; any other error shows its own text
    AnyError,         // any error of the search (its window's rule); the lost message after the retries
};

// A search that reconnects: a connection marked lost (or closed) is opened again
// first; when `search` throws (see ReconnectOn) the connection is closed and
// opened again and the search runs again, at most `maxReconnects` times. When the
// connection cannot be brought back, or the retries are used up, `lostMessage` is
// shown (never the engine's text for a lost connection). A reopen has the other
// windows read their lists again (TableWatch); the parent's search reads its own.
SearchOutcome searchWithReconnect(QWidget *parent, qz::db::Connection &conn, const std::function<void()> &search,
                                  const QString &lostMessage, int maxReconnects = 2,
                                  ReconnectOn on = ReconnectOn::LostConnection);

} // namespace qz::ui
