#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qz::db {
class Connection;
}

namespace qz::ui {

// Runs a handler of a user action that touches the database, so that no error
// ever reaches Qt's event loop: any exception is caught, the transaction the
// action started is rolled back, and the user is told through MessageBox.
//
//   qz::ui::Guarded(this, QStringLiteral("자료를 삭제시 오류가 발생하였습니다."))
//       .inTransaction(DM->AdoConnR)
//       .whenRollbackFails(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."),
//                          [this] { BtnSearchClick(); })
//       .afterCommit([this] { GridCarFix->reload([this] { QyCarMile.close(); QyCarMile.open(); }); })
//       .run([&] { ...deletes on DM->AdoConnR... });
//
// The message is the caller's; without one the error's own text is shown. A
// refusal of text that CP949 cannot hold always shows its own text, which names
// the character to change.
class Guarded {
public:
    explicit Guarded(QWidget *parent, const QString &failMessage = QString());

    // The action runs in a transaction on the connection: started here unless one
    // is open already, committed when the action returns (unless it committed
    // itself), rolled back when it throws.
    Guarded &inTransaction(qz::db::Connection &conn);
    // Only watches the connection: a transaction that the action started and left
    // open when it threw is rolled back.
    Guarded &watching(qz::db::Connection &conn);
    // When the rollback itself fails, or the error says the connection is gone,
    // this message is shown instead, and `then` runs (the window searches again).
    Guarded &whenRollbackFails(const QString &message, std::function<void()> then = {});
    // Runs after any failure, before the message (cancel a pending edit, hide a panel).
    Guarded &onFailure(std::function<void()> cleanup);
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
    QString m_rollbackMessage;
    std::function<void()> m_afterRollbackFails;
    std::function<void()> m_onFailure;
    std::function<void()> m_afterCommit;
    QString m_afterCommitMessage;
};

// The plain form: runs the action and shows `failMessage` (or the error's text) on any exception.
bool guarded(QWidget *parent, const QString &failMessage, const std::function<void()> &action);

// Runs a callback of the caller's (a hook, a refresh) and reports an exception
// with its text instead of letting it escape. True when it ran through.
bool runReported(QWidget *parent, const std::function<void()> &step, const QString &failMessage = QString());

struct SearchOutcome {
    bool ok = false;            // a run of the search went through
    bool reconnected = false;   // the connection was opened again on the way
};

// A search that reconnects when the connection has gone: when `search` throws
// because the connection is lost (or closed), the connection is opened again
// and the search runs again, at most `maxReconnects` times. When it cannot be
// brought back, `lostMessage` is shown; any other error shows its own text at
// once, since reconnecting would not help it.
SearchOutcome searchWithReconnect(QWidget *parent, qz::db::Connection &conn, const std::function<void()> &search,
                                  const QString &lostMessage, int maxReconnects = 2);

} // namespace qz::ui
