/*
 * Keeps the program's one Firebird attachment and at most one explicit transaction, and reports
 * which tables each committed write touched. connect() builds a parameter buffer and attaches.
 * disconnect() first releases the statement of every registered Query, then abandons the
 * transaction and detaches. Writes inside an explicit transaction collect table names in
 * m_written, which are reported to TableChanges only at commit; a statement that commits by itself
 * reports at once, and rollback drops the names. Engine errors go through rethrowNoting(), which
 * marks the connection lost when the error says so. Transaction is a guard that starts or joins
 * the explicit transaction and rolls back unless committed.
 */
#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/FbApi.h"
#include "platform/db/Query.h"
#include "platform/db/SqlScan.h"
#include "platform/db/TableChanges.h"
#include "platform/db/key/StatementKey.h"

#include <ibase.h>
#include <set>
#include <utility>

using namespace Firebird;

namespace qz::db {

// The live queries, added and removed by Query itself; disconnect() walks them so no query keeps a
// statement of a dead attachment. A query registered twice is held once.
struct Connection::QueryList {
    std::set<Query *> queries;
};

namespace {

// Read committed seeing the latest committed version, and no waiting on a locked
// row: the office gets an error to retry instead of a frozen window. A read-only
// one costs the server nothing to keep and holds back no garbage collection.
ITransaction *beginTransaction(IAttachment *att, bool readOnly = false) {
    fb::Xpb tpb(IXpbBuilder::TPB);
    tpb.tag(readOnly ? isc_tpb_read : isc_tpb_write).tag(isc_tpb_read_committed)
        .tag(isc_tpb_rec_version).tag(isc_tpb_nowait);
    fb::Status st;
    return att->startTransaction(&st, tpb.length(), tpb.buffer());
}

// Concurrency (snapshot) isolation, read only: every statement sees the database as
// it stood when the transaction started.
ITransaction *beginSnapshot(IAttachment *att) {
    fb::Xpb tpb(IXpbBuilder::TPB);
    tpb.tag(isc_tpb_read).tag(isc_tpb_concurrency).tag(isc_tpb_nowait);
    fb::Status st;
    return att->startTransaction(&st, tpb.length(), tpb.buffer());
}

// The transaction's number: what RDB$RECORD_VERSION of each row it writes will read.
qint64 transactionNumber(ITransaction *t) {
    // The reply is parsed by hand. Example: {isc_info_tra_id, 3, 0, 0x39, 0x30, 0x00} gives length
    // 3, and the loop from the last byte down builds 0x3039 = 12345. Any other reply yields 0,
    // which committedOwnWrite() never counts.
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    unsigned char buffer[32] = {};
    fb::Status st;
    t->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    // item, two bytes of length (low first), the value (low byte first)
    if (buffer[0] != isc_info_tra_id) return 0;
    const int length = buffer[1] | (buffer[2] << 8);
    // More than 8 bytes would not fit in 64 bits, and a length of zero carries no number.
    if (length <= 0 || length > 8) return 0;
    quint64 number = 0;
    for (int i = length - 1; i >= 0; --i) number = (number << 8) | buffer[3 + i];
    return qint64(number);
}

// Only a server connect gets a timeout: an empty or blank host (the embedded engine) or a timeout
// of zero or less adds nothing.
void addConnectTimeout(fb::Xpb &dpb, const ConnectionParams &p) {
    if (!p.host.trimmed().isEmpty() && p.connectTimeoutSeconds > 0)
        dpb.integer(isc_dpb_connect_timeout, p.connectTimeoutSeconds);
}

} // namespace

Connection::Connection() : m_queries(std::make_unique<QueryList>()) {}

Connection::~Connection() { disconnect(); }

// Example: host " db1 ", port 3050 and database "/data/qz.fdb" give "db1/3050:/data/qz.fdb"; a
// blank host gives the database path alone.
QString Connection::connectString(const ConnectionParams &p) {
    const QString host = p.host.trimmed();
    if (host.isEmpty()) return p.database;
    return host + QLatin1Char('/') + QString::number(p.port) + QLatin1Char(':') + p.database;
}

void Connection::connect() {
    // Already attached: nothing happens, and the hook does not run either.
    if (m_attachment) return;
    // The hook runs before the buffer is built, so parameters it changes are the ones used.
    if (m_beforeConnect) m_beforeConnect(*this);
    try {
        fb::Xpb dpb(IXpbBuilder::DPB);
        dpb.string(isc_dpb_user_name, m_params.user.toUtf8())
            .string(isc_dpb_password, m_params.password.toUtf8())
            .string(isc_dpb_lc_ctype, QByteArrayLiteral("NONE"))
            .integer(isc_dpb_sql_dialect, 3)
            .tag(isc_dpb_utf8_filename);
        addConnectTimeout(dpb, m_params);
        fb::Status st;
        const QByteArray target = fb::pathBytes(connectString(m_params));
        m_attachment = fb::provider()->attachDatabase(&st, target.constData(), dpb.length(), dpb.buffer());
        // Counted only after a successful attach, so Query can tell that its prepared statement
        // belongs to an earlier attachment.
        ++m_generation;
        m_lost = false;
    } catch (const FbException &e) {
        fb::rethrow(e, QStringLiteral("connect"));
    }
    // Every window that lists rows reads them again (qz::ui::TableWatch).
    if (m_generation > 1 && m_reportsChanges) TableChanges::instance().tellReopened();
}

void Connection::disconnect() noexcept {
    if (!m_attachment) return;
    // Statements are released while the attachment still exists.
    for (Query *q : m_queries->queries) q->releaseStatement();
    fb::abandon(m_transaction);
    m_transaction = nullptr;
    m_written.clear();
    m_transactionWrote = false;
    try {
        fb::Status st;
        // On success detach releases the handle; when it fails the handle is released anyway, and
        // nothing escapes this noexcept method.
        m_attachment->detach(&st);
    } catch (const FbException &) {
        m_attachment->release();
    }
    m_attachment = nullptr;
    m_lost = false;
}

void Connection::reconnect() {
    disconnect();
    connect();
}

void Connection::requireConnected() const {
    // Counted among the lost connections: the remedy is the same, a connect.
    if (!m_attachment)
        throw DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."), 0, isc_bad_db_handle,
                      QStringLiteral("not connected"));
}

void Connection::noteError(const std::exception &e) noexcept {
    // Only a DbError that reports a lost connection, met while attached, sets the flag.
    if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->isConnectionLost() && m_attachment) m_lost = true;
}

void Connection::fail(const std::exception &e) {
    noteError(e);
    // A bare throw rethrows the exception being handled, so this must be called only from inside a
    // catch block, as rethrowNoting() does.
    throw;
}

void Connection::rethrowNoting(const FbException &e, const QString &context) {
    try {
        // The engine exception becomes a DbError with the context, which is noted and then thrown
        // on unchanged.
        fb::rethrow(e, context);
    } catch (const DbError &d) {
        fail(d);
    }
}

bool Connection::isReadOnlyDatabase() {
    requireConnected();
    const unsigned char items[] = {isc_info_db_read_only, isc_info_end};
    unsigned char buffer[16] = {};
    try {
        fb::Status st;
        m_attachment->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    } catch (const FbException &e) {
        rethrowNoting(e, QStringLiteral("database info"));
    }
    // item, two bytes of length (low first), the value
    if (buffer[0] != isc_info_db_read_only) return false;
    // Example: {isc_info_db_read_only, 1, 0, 1} gives true; any other item in the reply gives
    // false.
    const int length = buffer[1] | (buffer[2] << 8);
    return length > 0 && buffer[3] != 0;
}

void Connection::startTransaction(TransactionMode mode) {
    requireConnected();
    // There is no nesting: a second start throws, while the Transaction guard joins instead.
    if (m_transaction)
        throw DbError(QStringLiteral("이미 진행 중인 작업(트랜잭션)이 있습니다."), 0, 0, QStringLiteral("transaction"));
    try {
        m_transaction = mode == TransactionMode::ReadOnlySnapshot ? beginSnapshot(m_attachment)
                                                                  : beginTransaction(m_attachment);
        // The mode is kept only once the engine has started the transaction.
        m_mode = mode;
    } catch (const FbException &e) {
        rethrowNoting(e, QStringLiteral("start transaction"));
    }
}

void Connection::commit() {
    if (!m_transaction) return;
    try {
        fb::Status st;
        // The number must be read before commit releases the handle, and only a transaction that
        // wrote is asked; the flag is cleared even if commit throws.
        const qint64 number = std::exchange(m_transactionWrote, false) ? transactionNumber(m_transaction) : 0;
        m_transaction->commit(&st);   // releases the handle on success
        m_transaction = nullptr;
        if (number != 0) {
            // Bounded: once kOwnWritesKept numbers are held, the oldest is dropped before the new
            // one goes in.
            if (m_ownWrites.size() >= kOwnWritesKept) m_ownWrites.removeFirst();
            m_ownWrites.append(number);
        }
    } catch (const FbException &e) {
        rethrowNoting(e, QStringLiteral("commit"));
    }
    tellWritten();
}

bool Connection::committedOwnWrite(qint64 version) const { return version != 0 && m_ownWrites.contains(version); }

void Connection::rollback() {
    if (!m_transaction) return;
    // The connection forgets the transaction before the engine call, so it holds none afterwards
    // even when the rollback fails; the written tables are dropped because nothing was committed.
    ITransaction *t = m_transaction;
    m_transaction = nullptr;
    m_written.clear();
    m_transactionWrote = false;
    try {
        fb::Status st;
        t->rollback(&st);
    } catch (const FbException &e) {
        // A failed rollback still leaves the handle, so it is released here.
        t->release();
        rethrowNoting(e, QStringLiteral("rollback"));
    }
}

IAttachment *Connection::attachment(StatementKey) const { return m_attachment; }

ITransaction *Connection::transaction(StatementKey) const { return m_transaction; }

// The caller owns the returned transaction and must commit or release it.
ITransaction *Connection::startAutoTransaction(StatementKey, bool readOnly) {
    requireConnected();
    return beginTransaction(m_attachment, readOnly);
}

void Connection::executeRaw(StatementKey, const QString &sql) {
    requireConnected();
    const QByteArray text = Cp949::encode(sql);
    ITransaction *own = nullptr;
    try {
        ITransaction *tra = m_transaction;
        // Outside an explicit transaction the statement gets its own, committed right after it
        // runs; autoCommit then tells noteWrite() to report at once.
        if (!tra) tra = own = beginTransaction(m_attachment);
        fb::Status st;
        m_attachment->execute(&st, tra, unsigned(text.size()), text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
        const bool autoCommit = own != nullptr;
        if (own) {
            own->commit(&st);
            own = nullptr;
        }
        // The engine does not count the rows here: a write is taken as one that changed some.
        const scan::WriteTarget target = scan::writeTarget(sql);
        if (target.kind != scan::WriteTarget::Kind::None) noteWrite(target, autoCommit);
    } catch (const FbException &e) {
        // own is still set only if the failure came before its commit.
        fb::abandon(own);
        rethrowNoting(e, sql.left(200));
    }
}

void Connection::noteWrite(const scan::WriteTarget &target, bool committedAlready) {
    // Kept whether or not changes are reported, since commit() uses it to record the own-write
    // number.
    if (target.kind != scan::WriteTarget::Kind::None && m_transaction && !committedAlready) m_transactionWrote = true;
    if (!m_reportsChanges) return;
    QSet<QString> tables;
    switch (target.kind) {
    case scan::WriteTarget::Kind::None: return;
    case scan::WriteTarget::Kind::Table:
        tables.insert(target.name);
        // Example: a write to ORDERS with implied writes {ORDERS: [STOCK]} marks ORDERS and STOCK.
        for (const QString &t : m_impliedWrites.value(target.name)) tables.insert(t);
        break;
    case scan::WriteTarget::Kind::Procedure: {
        const auto it = m_impliedWrites.constFind(target.name);
        // A procedure with no entry may write anything, so every table counts as changed.
        if (it == m_impliedWrites.cend()) tables.insert(TableChanges::anyTable());
        else for (const QString &t : *it) tables.insert(t);
        break;
    }
    case scan::WriteTarget::Kind::Unknown: tables.insert(TableChanges::anyTable()); break;
    }
    m_written.unite(tables);
    // No explicit transaction holds it: the statement has committed by itself.
    if (committedAlready || !m_transaction) tellWritten();
}

void Connection::tellWritten() noexcept {
    if (m_written.isEmpty()) return;
    // m_written is emptied even when nothing is reported, so names never carry over into the next
    // transaction.
    const QSet<QString> tables = std::exchange(m_written, {});
    if (!m_reportsChanges) return;
    try {
        TableChanges::instance().tell(tables);
    } catch (const std::exception &e) {
        // The commit stands; a listener that failed only misses a refresh.
        logEngineText(e, "table changes");
    }
}

void Connection::createDatabase(const ConnectionParams &p, bool forcedWrites) {
    try {
        fb::Xpb dpb(IXpbBuilder::DPB);
        dpb.string(isc_dpb_user_name, p.user.toUtf8())
            .string(isc_dpb_password, p.password.toUtf8())
            .string(isc_dpb_lc_ctype, QByteArrayLiteral("NONE"))
            .string(isc_dpb_set_db_charset, QByteArrayLiteral("NONE"))
            .integer(isc_dpb_sql_dialect, 3)
            .integer(isc_dpb_set_db_sql_dialect, 3)
            .integer(isc_dpb_page_size, 16384)
            .integer(isc_dpb_force_write, forcedWrites ? 1 : 0)
            .tag(isc_dpb_utf8_filename);
        addConnectTimeout(dpb, p);
        fb::Status st;
        const QByteArray target = fb::pathBytes(connectString(p));
        // The new database's attachment serves no use here and is detached at once; a failed
        // detach releases the handle and rethrows into the outer catch, which turns it into a
        // DbError.
        IAttachment *att = fb::provider()->createDatabase(&st, target.constData(), dpb.length(), dpb.buffer());
        try {
            att->detach(&st);   // releases the handle on success
        } catch (const FbException &) {
            att->release();
            throw;
        }
    } catch (const FbException &e) {
        fb::rethrow(e, QStringLiteral("create database"));
    }
}

void RequireTransaction(const Connection &conn, const char *what) {
    // Only an open read-write transaction passes; a read-only snapshot throws as well.
    if (conn.inTransaction() && conn.transactionMode() == TransactionMode::ReadWrite) return;
    throw DbError(QStringLiteral("프로그램 오류: %1 은(는) 트랜잭션 안에서만 실행할 수 있습니다.").arg(QLatin1String(what)));
}

void Connection::registerQuery(Query *q) { m_queries->queries.insert(q); }
void Connection::unregisterQuery(Query *q) { m_queries->queries.erase(q); }

Transaction::Transaction(Connection &conn, TransactionMode mode) : m_conn(conn) {
    if (!m_conn.inTransaction()) {
        m_conn.startTransaction(mode);
        // Only a guard that started the transaction owns it; a joining guard never commits or
        // rolls back.
        m_owns = true;
    }
}

Transaction::~Transaction() {
    // The check of inTransaction() skips a transaction that was already ended through the
    // connection itself. Only DbError is caught here.
    if (m_owns && !m_done && m_conn.inTransaction()) {
        try {
            m_conn.rollback();
        } catch (const DbError &) {
            // Nothing more can be done here; the next use of the connection reports the loss.
        }
    }
}

void Transaction::commit() {
    // A joined guard only marks itself done, and the owner commits.
    if (m_owns && !m_done) m_conn.commit();
    m_done = true;
}

bool Transaction::rollback() noexcept {
    // Set first, so the destructor never tries the rollback again, even after a failure.
    m_done = true;
    if (!m_owns) return true;
    try {
        m_conn.rollback();
        return true;
    } catch (const std::exception &e) {
        m_rollbackFailed = true;
        m_rollbackError = errorText(e);
        return false;
    }
}

} // namespace qz::db
