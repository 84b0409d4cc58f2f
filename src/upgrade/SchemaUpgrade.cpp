/*
 * Runs numbered schema steps against a database whose progress is kept in the single DBVERSION row
 * with ID 1: the highest step passed and a space-separated list of steps still waiting.
 * RunUpgradeSteps first reads that row without a lock to decide whether anything is due. It then
 * makes the table and row if they are missing. For each due step, underLock opens a transaction,
 * re-reads the row with a lock, checks the step again, runs it and writes the row back in that
 * same transaction. Lock conflicts go through the whileLocked callback, and every failure ends as
 * an UpgradeResult rather than an exception.
 */
#include "upgrade/SchemaUpgrade.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/key/StatementKey.h"

#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <algorithm>

using qz::db::Connection;
using qz::db::DbError;
using qz::db::Query;
using qz::db::Transaction;

namespace {

QString versionTable() { return QStringLiteral("DBVERSION"); }

// Two minutes of waiting for another PC's steps; a step that takes longer is one
// nobody should wait for at a start.
constexpr int kLockAttempts = 600;
constexpr int kLockPauseMs = 200;

// The default whileLocked. Attempts 0 to 599 each sleep 200 ms and allow one more try, and attempt
// 600 gives up: 600 × 200 ms is the two minutes.
bool waitForLock(int attempt) {
    if (attempt >= kLockAttempts) return false;
    QThread::msleep(kLockPauseMs);
    return true;
}

// Tokens that are not whole numbers and repeated numbers are dropped, and the rest are sorted, so
// "7 3 x 3" reads as [3, 7].
QList<int> parseWaiting(const QString &text) {
    QList<int> steps;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (ok && !steps.contains(n)) steps << n;
    }
    std::sort(steps.begin(), steps.end());
    return steps;
}

// The inverse of parseWaiting. An empty list writes an empty string, which the WAITING column's
// NOT NULL accepts.
QString waitingText(const QList<int> &steps) {
    QStringList parts;
    for (int n : steps) parts << QString::number(n);
    return parts.join(u' ');
}

SchemaVersion readRow(Connection &conn, bool lock) {
    // The locked form is read only inside underLock's transaction, and a lock conflict raised here
    // is taken there as another PC holding the row.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select VERSION, WAITING from DBVERSION where ID=1") + (lock ? QStringLiteral(" with lock") : QString()));
    q.open();
    // With no row, the default version -1 comes back, and makeVersionRow takes that as the signal
    // to insert the row.
    if (q.isEmpty()) return {};
    return {int(q.field(0).asInt()), parseWaiting(q.field(1).asText())};
}

// Example: with version 5 and waiting [3], steps 3 and 6 are due and step 4 is not.
bool due(const UpgradeStep &step, const SchemaVersion &v) { return step.number > v.version || v.waiting.contains(step.number); }

bool anyDue(const std::vector<UpgradeStep> &steps, const SchemaVersion &v) {
    return std::any_of(steps.begin(), steps.end(), [&](const UpgradeStep &s) { return due(s, v); });
}

// Thrown when another PC kept the version row longer than the caller would wait.
struct GaveUpWaiting {};

// Another PC making the same table or row at the same moment.
bool isClash(const DbError &e) { return e.isLockConflict() || e.isUniqueViolation(); }

// The table and its one row, for a database that has neither. Two PCs may do this at
// once: the one that comes second waits for the first and goes on with what it made.
void makeVersionRow(Connection &conn, const std::function<bool(int)> &whileLocked) {
    // Each pass starts from a fresh look at the table and row, so after a clash the next pass
    // finds what the other PC made and returns without making it again.
    for (int attempt = 0;; ++attempt) {
        bool creating = false;
        try {
            if (!qz::db::Schema::tableExists(conn, versionTable())) {
                creating = true;
                Transaction t(conn);
                conn.executeRaw(qz::db::kStatementKey, QStringLiteral("CREATE TABLE DBVERSION (ID SMALLINT NOT NULL, VERSION INTEGER NOT NULL, "
                                               "WAITING VARCHAR(200) DEFAULT '' NOT NULL, CONSTRAINT PK_DBVERSION PRIMARY KEY (ID))"));
                t.commit();
            }
            // A version of 0 or more means the row is already there, possibly inserted by another
            // PC a moment earlier.
            if (readRow(conn, false).version >= 0) return;
            Transaction t(conn);
            conn.executeRaw(qz::db::kStatementKey, QStringLiteral("INSERT INTO DBVERSION (ID, VERSION, WAITING) VALUES (1, 0, '')"));
            t.commit();
            return;
        } catch (const DbError &e) {
            // The other PC's table may be committed by the time ours is refused, and
            // then the engine says only that the table exists.
            const bool madeMeanwhile = creating && qz::db::Schema::tableExists(conn, versionTable());
            // Errors that are neither a clash nor a table made meanwhile go to the caller; the
            // rest fall through to wait and loop.
            if (!isClash(e) && !madeMeanwhile) throw;
        }
        if (!whileLocked(attempt)) throw GaveUpWaiting{};
    }
}

// Updates only, so the row must already exist; makeVersionRow guarantees that before any step
// runs. It joins the caller's open transaction.
void writeRow(Connection &conn, const SchemaVersion &v) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update DBVERSION set VERSION=:VERSION, WAITING=:WAITING where ID=1"));
    q.bindInt(QStringLiteral("VERSION"), v.version).bind(QStringLiteral("WAITING"), waitingText(v.waiting));
    q.exec();
}

QString stepLine(const UpgradeStep &step) { return QStringLiteral("%1단계: %2").arg(step.number).arg(step.name); }

QString failedMessage(const UpgradeStep &step, const std::exception &e) {
    return QStringLiteral("데이터베이스를 이 프로그램에 맞게 고치는 중에 에러가 발생하여 프로그램을 시작할 수 없습니다.\r\r")
           + stepLine(step) + QStringLiteral("\r") + qz::db::userText(e)
           + QStringLiteral("\r\r이 단계에서 바꾼 것은 모두 되돌렸습니다. 원인을 해결한 뒤 프로그램을 다시 시작해 주십시오.");
}

QString busyMessage(const UpgradeStep &step) {
    return QStringLiteral("다른 PC가 데이터베이스를 이 프로그램에 맞게 고치고 있어서 기다렸으나 끝나지 않았습니다.\r\r") + stepLine(step)
           + QStringLiteral("\r\r잠시 후 프로그램을 다시 시작해 주십시오.");
}

QString readOnlyMessage(const UpgradeStep &step) {
    return QStringLiteral("데이터베이스가 읽기 전용 상태여서 이 프로그램에 맞게 고칠 수 없습니다.\r\r") + stepLine(step)
           + QStringLiteral("\r\r서버 관리자에게 데이터베이스를 읽기/쓰기 상태로 바꾸어 달라고 하세요.");
}

// Runs `work` in a transaction that holds the version row, as the row stands once
// locked; false (nothing done) when the step is no longer due then.
bool underLock(Connection &conn, const UpgradeStep &step, const std::function<bool(int)> &whileLocked,
               const std::function<void(SchemaVersion &)> &work) {
    // Each attempt opens its own transaction, and a conflict rolls it back before waiting, so this
    // PC holds nothing while the other one finishes.
    for (int attempt = 0;; ++attempt) {
        Transaction t(conn);
        SchemaVersion row;
        try {
            row = readRow(conn, true);
        } catch (const DbError &e) {
            if (!e.isLockConflict()) throw;
            t.rollback();
            if (!whileLocked(attempt)) throw GaveUpWaiting{};
            continue;
        }
        if (!due(step, row)) return false;   // another PC went through it meanwhile
        work(row);
        // Written in the same transaction as the step's work, so the step's changes and the new
        // version commit together or not at all.
        writeRow(conn, row);
        t.commit();
        return true;
    }
}

} // namespace

SchemaVersion ReadSchemaVersion(Connection &conn) {
    // Checking the table first lets a database without DBVERSION read as version -1 instead of
    // failing on the query.
    if (!qz::db::Schema::tableExists(conn, versionTable())) return {};
    return readRow(conn, false);
}

UpgradeResult RunUpgradeSteps(Connection &conn, const std::vector<UpgradeStep> &steps, const UpgradeOptions &options) {
    const std::function<bool(int)> whileLocked = options.whileLocked ? options.whileLocked : waitForLock;
    UpgradeResult result;
    const UpgradeStep *current = nullptr;
    // The failed step's number is taken from current. It is 0 while the pseudo-step below is
    // current, that is, while the version table and row are being made.
    const auto fail = [&](const QString &message) {
        result.ok = false;
        result.failedStep = current ? current->number : 0;
        result.message = message;
        return result;
    };
    UpgradeStep first{0, QStringLiteral("데이터베이스 버전 기록 만들기"), {}, false};
    current = &first;
    try {
        const SchemaVersion seen = ReadSchemaVersion(conn);
        // The fast path for a current database: nothing was written, and ok stays true.
        if (!anyDue(steps, seen)) return result;
        // A read-only database reports the first due step without attempting any write.
        if (conn.isReadOnlyDatabase()) {
            for (const UpgradeStep &s : steps)
                if (due(s, seen)) {
                    current = &s;
                    break;
                }
            return fail(readOnlyMessage(*current));
        }
        makeVersionRow(conn, whileLocked);
        for (const UpgradeStep &step : steps) {
            current = &step;
            // The row is re-read before each step, so steps another PC finished since the first
            // read are skipped.
            if (!due(step, readRow(conn, false))) continue;
            UpgradeStepOutcome outcome;
            try {
                const bool ran = underLock(conn, step, whileLocked, [&](SchemaVersion &row) {
                    outcome = step.run(conn);
                    // max keeps the version from going back when a waiting step below it is
                    // retried. Example: with version 9 and waiting [3], rerunning step 3 keeps 9
                    // and drops 3 from the list, unless the step ends waiting again.
                    row.version = std::max(row.version, step.number);
                    row.waiting.removeAll(step.number);
                    if (outcome.waiting) row.waiting << step.number;
                });
                if (!ran) continue;
            } catch (const GaveUpWaiting &) {
                throw;
            } catch (const std::exception &e) {
                // Only a waitsOnFailure step on a live connection is recorded as waiting; it
                // passes the version and joins the list in a new locked transaction. Its notices
                // are not collected.
                if (!step.waitsOnFailure || conn.isLost()) throw;
                // Only speed depends on it: the step waits for the next start.
                qz::db::logEngineText(e, "schema upgrade step (left for the next start)");
                underLock(conn, step, whileLocked, [&](SchemaVersion &row) {
                    row.version = std::max(row.version, step.number);
                    if (!row.waiting.contains(step.number)) row.waiting << step.number;
                });
                result.ran << step.number;
                continue;
            }
            result.ran << step.number;
            result.notices << outcome.notices;
        }
    } catch (const GaveUpWaiting &) {
        // Giving up on the lock is reported as busy, naming whichever step was current, including
        // the pseudo-step 0.
        return fail(busyMessage(*current));
    } catch (const std::exception &e) {
        qWarning("schema upgrade stopped at step %d", current->number);
        qz::db::logEngineText(e, "schema upgrade");
        return fail(failedMessage(*current, e));
    }
    return result;
}

UpgradeResult UpgradeDatabase(Connection &conn, const UpgradeOptions &options) {
    return RunUpgradeSteps(conn, SchemaUpgradeSteps(), options);
}

// The number of the last entry, which is the highest only because the steps are kept in order;
// with no steps it is 0.
int CurrentSchemaVersion() {
    const std::vector<UpgradeStep> &steps = SchemaUpgradeSteps();
    return steps.empty() ? 0 : steps.back().number;
}
