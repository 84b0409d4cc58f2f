#include "platform/ui/Guarded.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

#include <exception>

namespace qz::ui {

namespace {

QString unknownErrorText() { return QStringLiteral("알 수 없는 오류가 발생하였습니다."); }

// What an exception says, and what kind of failure it is.
struct Failure {
    QString text;
    bool refusal = false;        // text refused before anything was sent
    bool connectionLost = false;
};

Failure describe(std::exception_ptr error) {
    Failure f;
    try {
        std::rethrow_exception(error);
    } catch (const qz::db::DbError &e) {
        f.text = e.message();
        f.refusal = e.context() == QLatin1String("CP949");
        f.connectionLost = e.isConnectionLost();
    } catch (const std::exception &e) {
        f.text = qz::db::errorText(e);
    } catch (...) {
        f.text = unknownErrorText();
    }
    if (f.text.isEmpty()) f.text = unknownErrorText();
    return f;
}

void show(QWidget *parent, const QString &callerMessage, const Failure &f) {
    if (!callerMessage.isEmpty() && !f.refusal) MessageBox::information(parent, callerMessage);
    else MessageBox::error(parent, f.text);
}

} // namespace

Guarded::Guarded(QWidget *parent, const QString &failMessage) : m_parent(parent), m_failMessage(failMessage) {}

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

Guarded &Guarded::whenRollbackFails(const QString &message, std::function<void()> then) {
    m_rollbackMessage = message;
    m_afterRollbackFails = std::move(then);
    return *this;
}

Guarded &Guarded::onFailure(std::function<void()> cleanup) {
    m_onFailure = std::move(cleanup);
    return *this;
}

Guarded &Guarded::afterCommit(std::function<void()> step, const QString &failMessage) {
    m_afterCommit = std::move(step);
    m_afterCommitMessage = failMessage;
    return *this;
}

bool Guarded::run(const std::function<void()> &action) {
    const bool hadTransaction = m_conn && m_conn->inTransaction();
    std::exception_ptr error;
    try {
        if (m_conn && m_ownTransaction && !hadTransaction) m_conn->startTransaction();
        if (action) action();
        // A transaction this run began and the action left open is committed here.
        if (m_conn && m_ownTransaction && !hadTransaction && m_conn->inTransaction()) m_conn->commit();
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
        const Failure f = describe(error);
        if (m_onFailure) runReported(m_parent, m_onFailure);
        if (!m_rollbackMessage.isEmpty() && (rollbackFailed || f.connectionLost)) {
            MessageBox::information(m_parent, m_rollbackMessage);
            if (m_afterRollbackFails) runReported(m_parent, m_afterRollbackFails);
        } else {
            show(m_parent, m_failMessage, f);
        }
        return false;
    }

    if (m_afterCommit) runReported(m_parent, m_afterCommit, m_afterCommitMessage);
    return true;
}

bool guarded(QWidget *parent, const QString &failMessage, const std::function<void()> &action) {
    return Guarded(parent, failMessage).run(action);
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
                                  const QString &lostMessage, int maxReconnects) {
    SearchOutcome outcome;
    for (int attempt = 0;; ++attempt) {
        Failure f;
        try {
            search();
            outcome.ok = true;
            return outcome;
        } catch (...) {
            f = describe(std::current_exception());
        }
        if (!f.connectionLost && conn.isConnected()) {
            show(parent, QString(), f);
            return outcome;
        }
        if (attempt >= maxReconnects) {
            MessageBox::information(parent, lostMessage.isEmpty() ? f.text : lostMessage);
            return outcome;
        }
        try {
            conn.reconnect();
        } catch (...) {
            // Open all the same (another path reconnected it): search again; otherwise give up.
            if (!conn.isConnected()) {
                outcome.reconnected = true;
                MessageBox::information(parent, lostMessage.isEmpty() ? describe(std::current_exception()).text : lostMessage);
                return outcome;
            }
        }
        outcome.reconnected = true;
    }
}

} // namespace qz::ui
