#include "platform/ui/Guarded.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/TableChanges.h"
#include "platform/os/TerminationSignals.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/TableWatch.h"

#include <QWidget>

#include <exception>

namespace qz::ui {

namespace {

int runningActions = 0;

// Counts an action as under way for its scope.
struct Running {
    Running() { ++runningActions; }
    ~Running() { --runningActions; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};

QString unknownErrorText() { return QStringLiteral("알 수 없는 오류가 발생하였습니다."); }

// What an exception says, and what kind of failure it is.
struct Failure {
    QString text;
    bool refusal = false;        // text refused before anything was sent
    bool rowChanged = false;     // the row changed on another PC since it was loaded, or is gone
    bool gone = false;           // the row is gone (told as the window's own notice)
    bool connectionLost = false;
    bool readOnly = false;       // the database is in read-only mode
    bool duplicate = false;      // a second row with the same key
    bool locked = false;         // the row is held by another transaction
    bool stopped = false;        // cancelled, or the program is ending: nothing to tell
};

Failure describe(std::exception_ptr error) {
    Failure f;
    try {
        std::rethrow_exception(error);
    } catch (const qz::db::DbError &e) {
        f.text = qz::db::userText(e);
        // Said in Korean before anything was written: the text stands whatever the window's message.
        f.rowChanged = e.isRowChanged();
        f.refusal = e.context() == QLatin1String("CP949") || f.rowChanged;
        f.connectionLost = e.isConnectionLost();
        f.readOnly = e.isReadOnlyDatabase();
        f.duplicate = e.isUniqueViolation();
        f.locked = e.isLockConflict();
        if (qz::db::needsUserText(e)) qz::db::logEngineText(e, "database action");
    } catch (const RowGone &e) {
        f.text = e.message();
        f.rowChanged = true;
        f.gone = true;
    } catch (const ProgressStopped &) {
        f.stopped = true;
    } catch (const std::exception &e) {
        f.text = qz::db::userText(e);
        if (qz::db::needsUserText(e)) qz::db::logEngineText(e, "action");
    } catch (...) {
        f.text = unknownErrorText();
    }
    if (f.text.isEmpty()) f.text = unknownErrorText();
    return f;
}

void noteOn(qz::db::Connection *conn, std::exception_ptr error) {
    if (!conn) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        conn->noteError(e);
    } catch (...) {
        // Not an error of the data layer: it says nothing about the connection.
    }
}

void show(QWidget *parent, const QString &callerMessage, const Failure &f) {
    if (f.stopped) return;
    if (f.readOnly) MessageBox::information(parent, Guarded::ReadOnlyText());
    else if (f.connectionLost) MessageBox::information(parent, callerMessage.isEmpty() ? Guarded::LostText() : callerMessage);
    else if (!callerMessage.isEmpty() && !f.refusal)
        MessageBox::information(parent, callerMessage.contains(QLatin1String("%1")) ? callerMessage.arg(f.text) : callerMessage);
    else MessageBox::error(parent, f.text);
}

bool ending() { return qz::os::TerminationSignals::received(); }

// What the window of an action that met a lost server shows is read again, keeping what
// was typed, once the server is back: after a write, on a later turn (its next save shows
// its own work); after a read (what it shows could not be read), before its next action.
void markLostFor(QWidget *parent, bool writes) {
    if (!parent) return;
    if (writes) TableWatch::readAgainWhenBack(parent);
    else TableWatch::markUnread(parent);
}

ActionFailure kindOf(const Failure &f) {
    if (f.stopped) return ActionFailure::Stopped;
    if (f.connectionLost && !f.readOnly) return ActionFailure::ConnectionLost;
    if (f.rowChanged) return ActionFailure::Refused;
    return ActionFailure::Other;
}

// The user is told only that the connection is away; why it could not be opened
// again is for the log.
void logReconnectFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qz::db::logEngineText(e, "reconnect");
    } catch (...) {
        qWarning("reconnect: an error of no known kind");
    }
}

// A connection marked lost, or closed, is opened again before an action uses it:
// once, since a server that does not answer keeps the window waiting for the
// connect's timeout. False when it could not be opened. The other windows read
// their lists again; the parent's action reads what it needs.
bool reopenIfBroken(QWidget *parent, qz::db::Connection &conn) {
    if (conn.isConnected() && !conn.isLost()) return true;
    try {
        const TableWatch::ReopenedBy by(parent);
        conn.reconnect();
        return true;
    } catch (...) {
        logReconnectFailure(std::current_exception());
        return false;
    }
}

} // namespace

namespace {
// The data module's connection: what an action given no other watches.
qz::db::Connection *g_shared = nullptr;
} // namespace

Guarded::Guarded(QWidget *parent, const QString &failMessage)
    : m_parent(parent), m_failMessage(failMessage), m_conn(g_shared) {}

void Guarded::setSharedConnection(qz::db::Connection *conn) { g_shared = conn; }

qz::db::Connection *Guarded::sharedConnection() { return g_shared; }

QString Guarded::SaveFailedText() { return QStringLiteral("자료를 저장 중 오류가 발생하였습니다."); }
QString Guarded::DeleteFailedText() { return QStringLiteral("자료를 삭제시 오류가 발생하였습니다."); }
QString Guarded::SaveLostText() {
    return QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오.");
}
QString Guarded::DeleteLostText() { return QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."); }
QString Guarded::LostText() {
    return QStringLiteral("서버와의 네트웍이 끊어졌던것 같습니다.\r\r네트웍 연결을 확인하신후 다시 시도해 주십시오.");
}
QString Guarded::DeleteLockedText() {
    return QStringLiteral("다른 PC에서 이 자료를 사용하고 있어서 삭제하지 못했습니다.\r\r잠시 후 다시 삭제해 주십시오.");
}
QString Guarded::ReadOnlyText() {
    return QStringLiteral("데이터베이스가 읽기 전용 상태여서 자료를 저장하거나 삭제할 수 없습니다.\r\r"
                          "서버 관리자에게 데이터베이스를 읽기/쓰기 상태로 바꾸어 달라고 하세요.");
}

Guarded Guarded::save(QWidget *parent, qz::db::Connection &conn, const QString &failMessage) {
    Guarded g(parent, failMessage.isEmpty() ? SaveFailedText() : failMessage);
    g.inTransaction(conn).whenConnectionLost(SaveLostText());
    return g;
}

Guarded Guarded::remove(QWidget *parent, qz::db::Connection &conn, const QString &failMessage) {
    Guarded g(parent, failMessage.isEmpty() ? DeleteFailedText() : failMessage);
    g.inTransaction(conn).whenConnectionLost(DeleteLostText()).whenLocked(DeleteLockedText());
    return g;
}

Guarded Guarded::checkBeforeSave(QWidget *parent, const QString &failMessage) {
    Guarded g(parent, failMessage);
    g.whenConnectionLost(SaveLostText());
    return g;
}

Guarded Guarded::checkBeforeDelete(QWidget *parent, const QString &failMessage) {
    Guarded g(parent, failMessage);
    g.whenConnectionLost(DeleteLostText());
    return g;
}

bool Guarded::readBeforeSave(QWidget *parent) { return checkBeforeSave(parent).run({}); }

Guarded &Guarded::inTransaction(qz::db::Connection &conn) {
    m_conn = &conn;
    m_ownTransaction = true;
    return *this;
}

Guarded &Guarded::watching(qz::db::Connection &conn) {
    m_conn = &conn;
    m_ownTransaction = false;
    return *this;
}

Guarded &Guarded::withoutConnection() {
    m_conn = nullptr;
    m_ownTransaction = false;
    return *this;
}

Guarded &Guarded::whenConnectionLost(const QString &message) {
    m_lostMessage = message;
    return *this;
}

Guarded &Guarded::whenDuplicate(const QString &message) {
    m_duplicateMessage = message;
    return *this;
}

Guarded &Guarded::whenLocked(const QString &message) {
    m_lockedMessage = message;
    return *this;
}

Guarded &Guarded::onFailure(std::function<void()> cleanup) {
    if (!cleanup) m_onFailure = {};
    else m_onFailure = [cleanup = std::move(cleanup)](ActionFailure) { cleanup(); };
    return *this;
}

Guarded &Guarded::onFailure(std::function<void(ActionFailure)> cleanup) {
    m_onFailure = std::move(cleanup);
    return *this;
}

Guarded &Guarded::afterCommit(std::function<void()> step, const QString &failMessage) {
    m_afterCommit = std::move(step);
    m_afterCommitMessage = failMessage;
    return *this;
}

bool Guarded::anyRunning() { return runningActions > 0; }

bool Guarded::run(const std::function<void()> &action) {
    // The program is ending: nothing new starts, and nobody is told.
    if (ending()) return false;
    const Running running;
    if (m_conn && !m_conn->inTransaction() && !reopenIfBroken(m_parent, *m_conn)) {
        if (m_onFailure) runReported(m_parent, [this] { m_onFailure(ActionFailure::ConnectionLost); });
        MessageBox::information(m_parent, m_lostMessage.isEmpty() ? LostText() : m_lostMessage);
        markLostFor(m_parent, m_ownTransaction);
        return false;
    }
    // What the window could not read (it met the server away) is read before the action
    // goes on: a save never writes over a row, or beside a list, it never showed.
    if (m_conn && m_parent && !m_conn->inTransaction()) TableWatch::readIfUnread(m_parent);

    const quint64 commitsBefore = qz::db::TableChanges::instance().lastCommit();
    const bool hadTransaction = m_conn && m_conn->inTransaction();
    const bool ownsTransaction = m_conn && m_ownTransaction && !hadTransaction;
    std::exception_ptr error;
    try {
        if (ownsTransaction) m_conn->startTransaction();
        if (action) action();
        // A signal taken while the action ran: its work is not kept, whatever the
        // event loop managed to do about the connection meanwhile.
        if (ending()) throw ProgressStopped(ProgressStopped::Why::Ending);
        if (ownsTransaction) {
            // The transaction went with the connection (closed under the action):
            // nothing of it was kept, so it must not be reported as saved.
            if (!m_conn->isConnected())
                throw qz::db::DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."), 0, 0,
                                      QStringLiteral("not connected"));
            // A transaction this run began and the action left open is committed here.
            if (m_conn->inTransaction()) m_conn->commit();
        }
    } catch (...) {
        error = std::current_exception();
    }

    if (error) {
        bool rollbackFailed = false;
        if (m_conn && !hadTransaction && m_conn->inTransaction()) {
            try {
                m_conn->rollback();
            } catch (...) {
                rollbackFailed = true;
            }
        }
        noteOn(m_conn, error);
        Failure f = describe(error);
        if (rollbackFailed && m_conn) {
            // A rollback that fails is taken as a lost connection.
            m_conn->markLost();
            f.connectionLost = true;
        }
        const ActionFailure kind = ending() ? ActionFailure::Stopped : kindOf(f);
        if (m_onFailure) runReported(m_parent, [&] { m_onFailure(kind); });
        switch (kind) {
        case ActionFailure::Stopped: break;
        case ActionFailure::ConnectionLost:
            // Nothing more: a search now would meet the same lost server (a second
            // message) or clear what the user typed; the next action reconnects.
            MessageBox::information(m_parent, m_lostMessage.isEmpty() ? LostText() : m_lostMessage);
            markLostFor(m_parent, m_ownTransaction);
            break;
        case ActionFailure::Refused:
            if (f.gone) MessageBox::information(m_parent, f.text);
            else show(m_parent, QString(), f);
            // The rows as the other PC left them, so that the row is chosen again as it
            // is now and not refused a second time; the fields keep what was typed.
            if (m_parent && (!m_conn || (m_conn->isConnected() && !m_conn->isLost()))) TableWatch::readAgain(m_parent);
            break;
        case ActionFailure::Other: {
            QString message = m_failMessage;
            if (f.locked && !m_lockedMessage.isEmpty()) message = m_lockedMessage;
            else if (f.duplicate && !m_duplicateMessage.isEmpty()) message = m_duplicateMessage;
            show(m_parent, message, f);
            break;
        }
        }
        return false;
    }

    // The window shows its own work (its afterCommit, and what its handler does next,
    // a message box included); the others hear of the commit.
    const auto ownWork = [&] {
        if (m_parent && qz::db::TableChanges::instance().lastCommit() != commitsBefore) TableWatch::ownWriteShown(m_parent);
    };
    ownWork();
    if (m_afterCommit) {
        runReported(m_parent, m_afterCommit, m_afterCommitMessage);
        ownWork();
    }
    return true;
}

bool guarded(QWidget *parent, const QString &failMessage, const std::function<void()> &action) {
    return Guarded(parent, failMessage).run(action);
}

bool guarded(QWidget *parent, qz::db::Connection &conn, const QString &failMessage, const std::function<void()> &action) {
    return Guarded(parent, failMessage).watching(conn).run(action);
}

bool runReported(QWidget *parent, const std::function<void()> &step, const QString &failMessage) {
    if (!step) return true;
    try {
        step();
        return true;
    } catch (...) {
        show(parent, failMessage, describe(std::current_exception()));
        return false;
    }
}

SearchOutcome searchWithReconnect(QWidget *parent, qz::db::Connection &conn, const std::function<void()> &search,
                                  const QString &lostMessage, int maxReconnects, ReconnectOn on) {
    SearchOutcome outcome;
    if (ending()) return outcome;
    const Running running;
    const auto giveUp = [&](const Failure &f) {
        if (!ending()) MessageBox::information(parent, lostMessage.isEmpty() ? (f.connectionLost ? Guarded::LostText() : f.text) : lostMessage);
        // What the window shows is unread until the server is back.
        if (parent && (f.connectionLost || !conn.isConnected() || conn.isLost())) TableWatch::markUnread(parent);
        return outcome;
    };
    int reconnects = 0;
    // A connection known to be broken is opened again before the search.
    // The other windows read their lists again (TableWatch); this search reads its own.
    const TableWatch::ReopenedBy by(parent, true);
    if (!conn.isConnected() || conn.isLost()) {
        ++reconnects;
        try {
            conn.reconnect();
            outcome.reconnected = true;
        } catch (...) {
            logReconnectFailure(std::current_exception());
            Failure f;
            f.connectionLost = true;
            return giveUp(f);
        }
    }
    // What else the window shows and could not read is read with it.
    if (parent && !conn.inTransaction()) TableWatch::readIfUnread(parent);
    for (;;) {
        Failure f;
        try {
            search();
            outcome.ok = true;
            return outcome;
        } catch (...) {
            noteOn(&conn, std::current_exception());
            f = describe(std::current_exception());
        }
        if (f.stopped || ending()) return outcome;
        const bool lost = f.connectionLost || !conn.isConnected() || conn.isLost();
        if (!lost && (on == ReconnectOn::LostConnection || f.refusal)) {
            show(parent, QString(), f);
            return outcome;
        }
        if (reconnects >= maxReconnects) return giveUp(f);
        ++reconnects;
        try {
            conn.reconnect();
            outcome.reconnected = true;
        } catch (...) {
            logReconnectFailure(std::current_exception());
            // Open all the same (another path reconnected it): search again; otherwise give up.
            if (!conn.isConnected()) return giveUp(f);
        }
    }
}

} // namespace qz::ui
