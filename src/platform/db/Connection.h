#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace Firebird {
class FbException;
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace qz::db {

class Query;
class StatementKey;
namespace scan {
struct WriteTarget;
}

// How an explicit transaction sees the database.
enum class TransactionMode {
    // Reads and writes; every statement sees the latest committed rows.
    ReadWrite,
    // Reads only, all of them from one snapshot taken when it starts: several
    // queries (a summary and its totals) agree with each other while other PCs save.
    // It locks nothing and keeps no writer waiting.
    ReadOnlySnapshot,
};

struct ConnectionParams {
    QString host;       // empty: open the file directly through the embedded engine
    int port = 3050;
    QString database;   // path of the database file as the engine (or the server) sees it
    QString user;
    QString password;
    // How long a connect to a server may take before it fails. Without it a server
    // that does not answer keeps the window frozen for minutes.
    int connectTimeoutSeconds = 5;
};

// The one database connection. Character set NONE (text is CP949 bytes), read
// committed, and every statement commits by itself unless an explicit
// transaction is open; at most one explicit transaction at a time. Outside it, a
// SELECT that locks no rows runs in a read-only transaction: a SELECT from a
// procedure that writes belongs inside an explicit transaction.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setParams(const ConnectionParams &params) { m_params = params; }
    const ConnectionParams &params() const { return m_params; }
    // Runs before every connect, so that settings changed on disk take effect on a reconnect.
    void setBeforeConnect(std::function<void(Connection &)> hook) { m_beforeConnect = std::move(hook); }
    // Runs once, before the next statement that changes rows (not a select): the place
    // where a test has the server go away in the middle of a write, after its checks.
    void setBeforeNextWrite(std::function<void(Connection &)> hook) { m_beforeNextWrite = std::move(hook); }

    void connect();
    void disconnect() noexcept;
    void reconnect();
    bool isConnected() const { return m_attachment != nullptr; }

    // Known to be broken: an error of the engine said the connection is gone (a
    // server restarted, a network cut, the attachment shut down). Only a connect
    // (or reconnect) clears it. Its own statements and every query on it mark it,
    // whoever catches the error; callers that meet its errors elsewhere pass them to
    // noteError().
    bool isLost() const { return m_lost; }
    void markLost() { m_lost = true; }
    void noteError(const std::exception &e) noexcept;

    // The database is in read-only mode: every write is refused by the engine.
    bool isReadOnlyDatabase();

    // The attach string the client library is given: "path" or "host/port:path".
    static QString connectString(const ConnectionParams &params);

    void startTransaction(TransactionMode mode = TransactionMode::ReadWrite);
    void commit();
    void rollback();
    bool inTransaction() const { return m_transaction != nullptr; }
    // The mode of the open explicit transaction (ReadWrite when none is open).
    TransactionMode transactionMode() const { return m_transaction ? m_mode : TransactionMode::ReadWrite; }

    // Runs one statement without parameters (DDL, maintenance); the data libraries' key
    // (Query) is asked for here too. No private member runs one without it (an explicit
    // instantiation of a template names a private member from any file).
    void executeRaw(StatementKey key, const QString &sql);

    // Tells qz::db::TableChanges which tables each commit wrote, and every connect after
    // the first (a reopen). The data module's connection does; one that stands for
    // another PC in a test does not, since no window of this program would hear of
    // another PC's saves.
    void setReportsChanges(bool on) { m_reportsChanges = on; }
    bool reportsChanges() const { return m_reportsChanges; }
    // What the database writes beside a statement's own table, by the name of the
    // table whose triggers write more or of a procedure (upper case): the tables it
    // also writes. A procedure named nowhere here counts as writing every table.
    void setImpliedWrites(const QHash<QString, QStringList> &writes) { m_impliedWrites = writes; }

    // Creates a new database file (character set NONE, dialect 3).
    static void createDatabase(const ConnectionParams &params, bool forcedWrites = true);

    // The engine's own handles, for Query (and a bench of the bare client library): they
    // ask for the data libraries' key, since a statement run on them passes by Query's
    // transaction check and the table-change notices.
    Firebird::IAttachment *attachment(StatementKey key) const;
    Firebird::ITransaction *transaction(StatementKey key) const;
    // A transaction of its own for one statement outside the explicit one.
    Firebird::ITransaction *startAutoTransaction(StatementKey key, bool readOnly = false);
    // Counts the connects: a query prepared under an earlier one prepares again.
    unsigned generation() const { return m_generation; }

    // Whether `version` (a row's RDB$RECORD_VERSION: the transaction that wrote it) is
    // one of this connection's own committed writes: a row carrying it was last written
    // by this program, through a window the user drove, not by another PC.
    bool committedOwnWrite(qint64 version) const;
    // How many of the latest own writes are known: they matter only while a list or a
    // window shows the rows they wrote, so a few hundred are plenty.
    static constexpr int kOwnWritesKept = 512;

private:
    friend class Query;
    void registerQuery(Query *q);
    void unregisterQuery(Query *q);
    // A statement changed rows of its target. Inside the explicit transaction it is
    // told at the commit; a statement that committed by itself is told at once.
    void noteWrite(const scan::WriteTarget &target, bool committedAlready);
    void requireConnected() const;
    void tellWritten() noexcept;
    // Marks the connection lost when the error says so, then throws on.
    [[noreturn]] void fail(const std::exception &e);
    [[noreturn]] void rethrowNoting(const Firebird::FbException &e, const QString &context);

    ConnectionParams m_params;
    std::function<void(Connection &)> m_beforeConnect;
    std::function<void(Connection &)> m_beforeNextWrite;
    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
    TransactionMode m_mode = TransactionMode::ReadWrite;
    unsigned m_generation = 0;
    bool m_lost = false;
    bool m_reportsChanges = false;
    QHash<QString, QStringList> m_impliedWrites;
    QSet<QString> m_written;   // by the open explicit transaction
    bool m_transactionWrote = false;   // the open explicit transaction changed rows
    // The numbers of the last transactions that wrote and committed here (bounded).
    QList<qint64> m_ownWrites;
    struct QueryList;
    std::unique_ptr<QueryList> m_queries;
};

// A record module's write that must be part of the caller's transaction (several
// statements that stand or fall together, or a row claimed as loaded) says so with
// this first line, and refuses to run without an explicit read-write transaction
// rather than let each statement commit by itself. `what` names the write for the
// programmer who forgot the transaction; nothing has been written when it throws.
void RequireTransaction(const Connection &conn, const char *what);

// Scoped explicit transaction: starts one unless one is already open (then it
// only joins), and rolls back in its destructor unless commit() ran. A guard
// that joins keeps the open transaction's mode.
class Transaction {
public:
    explicit Transaction(Connection &conn, TransactionMode mode = TransactionMode::ReadWrite);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Rolls back what this guard started; a joined guard leaves the transaction
    // alone. Never throws: false when the rollback itself failed (most often the
    // connection is gone), and rollbackError() says why. Either way the connection
    // holds no transaction afterwards, and the server discards the unfinished one.
    bool rollback() noexcept;
    bool rollbackFailed() const { return m_rollbackFailed; }
    QString rollbackError() const { return m_rollbackError; }
    bool owns() const { return m_owns; }

private:
    Connection &m_conn;
    bool m_owns = false;
    bool m_done = false;
    bool m_rollbackFailed = false;
    QString m_rollbackError;
};

} // namespace qz::db
