#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "support/TempDb.h"
#include "support/TestServer.h"
#include "platform/db/key/StatementKey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qz::db;
using qz::test::TempDb;

namespace {

QByteArray backupOf(const ConnectionParams &p) {
    QByteArray bytes;
    const qint64 n = services::backup(p, [&](const char *data, qsizetype size) { bytes.append(data, size); });
    EXPECT_EQ(n, bytes.size());
    return bytes;
}

// Restores the bytes into `params.database`, returning the report's lines.
QStringList restoreFrom(const ConnectionParams &p, const QByteArray &bytes, qsizetype chunk = 1 << 20) {
    qsizetype at = 0;
    QStringList lines;
    services::restore(
        p,
        [&](char *buffer, qsizetype size) {
            const qsizetype n = std::min({size, chunk, bytes.size() - at});
            memcpy(buffer, bytes.constData() + at, size_t(n));
            at += n;
            return n;
        },
        [&](const QString &line) { lines << line; });
    return lines;
}

void addRows(Connection &conn, int n) {
    Query ins(conn, qz::db::kStatementKey, QStringLiteral("insert into BUSINESS (CARNO, CUSTNO, TEL) values (:N, :K, :T)"));
    conn.startTransaction();
    for (int i = 0; i < n; ++i)
        ins.bind(QStringLiteral("N"), QStringLiteral("(주)똠방건설 %1").arg(i))
            .bind(QStringLiteral("K"), QStringLiteral("2025-01-01-%1").arg(i, 5, 10, QLatin1Char('0')))
            .bind(QStringLiteral("T"), QStringLiteral("02-123-%1").arg(i))
            .exec();
    conn.commit();
}

QString clientsText(Connection &conn) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select CARNO, CUSTNO, TEL from BUSINESS order by CUSTNO"));
    q.open();
    QStringList rows;
    for (int r = 0; r < q.rowCount(); ++r)
        rows << q.at(r, 0).asText() + u'|' + q.at(r, 1).asText() + u'|' + q.at(r, 2).asText();
    return rows.join(u'\n');
}

} // namespace

// Backup and restore through the embedded engine: the restored file holds the same
// rows, Korean text included, and the report comes line by line.
TEST(Services, EmbeddedBackupAndRestoreRoundTrip) {
    TempDb db;
    addRows(db.conn(), 3000);
    const QString before = clientsText(db.conn());
    // The live connection stays attached: a backup does not need the database alone.
    const QByteArray bytes = backupOf(db.params());
    ASSERT_GT(bytes.size(), 10000);

    ConnectionParams target = db.params();
    target.database = db.dir() + QStringLiteral("/restored.fdb");
    // Small pieces make the service ask for data many times.
    const QStringList lines = restoreFrom(target, bytes, 1000);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("BUSINESS"))) << lines.join(u'\n').toStdString();

    Connection restored;
    restored.setParams(target);
    restored.connect();
    EXPECT_EQ(clientsText(restored), before);
}

TEST(Services, FailuresAreReportedWithTheEnginesText) {
    QTemporaryDir dir;
    // A database that is not there.
    ConnectionParams missing = qz::test::embeddedParams(dir.filePath(QStringLiteral("none.fdb")));
    int chunks = 0;
    try {
        services::backup(missing, [&](const char *, qsizetype) { ++chunks; });
        FAIL() << "backup of a missing database succeeded";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("none.fdb"))) << e.message().toStdString();
    }
    EXPECT_EQ(chunks, 0);

    // A file that is no backup: refused, and no database file is left behind.
    ConnectionParams target = qz::test::embeddedParams(dir.filePath(QStringLiteral("new.fdb")));
    const QByteArray junk(200000, 'x');
    EXPECT_THROW(restoreFrom(target, junk), DbError);
    EXPECT_FALSE(QFile::exists(target.database));

    // A target that exists already is never overwritten.
    TempDb db;
    const QByteArray bytes = backupOf(db.params());
    ConnectionParams existing = db.params();
    const qint64 size = QFileInfo(existing.database).size();
    db.conn().disconnect();
    EXPECT_THROW(restoreFrom(existing, bytes), DbError);
    EXPECT_EQ(QFileInfo(existing.database).size(), size);
}

// A sink that throws stops the backup; the exception comes through as it was.
TEST(Services, ASinkThatFailsStopsTheBackup) {
    TempDb db;
    addRows(db.conn(), 2000);
    int calls = 0;
    EXPECT_THROW(services::backup(db.params(),
                                  [&](const char *, qsizetype) {
                                      if (++calls == 2) throw std::runtime_error("disk full");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2);
    // The engine is free again for the next backup.
    EXPECT_GT(backupOf(db.params()).size(), 0);
}

// The embedded engine: shut down only while no other attachment is open, and
// nothing attaches until it is back online.
TEST(Services, EmbeddedShutdownAndOnline) {
    TempDb db;
    EXPECT_THROW(services::shutDown(db.params()), DbError);
    EXPECT_NO_THROW(db.count(QStringLiteral("COMUSER")));
    db.conn().disconnect();
    services::shutDown(db.params());
    EXPECT_THROW(db.conn().connect(), DbError);
    services::bringOnline(db.params());
    db.conn().connect();
    EXPECT_EQ(db.count(QStringLiteral("COMUSER")), 1);
}

// Through the server on 127.0.0.1: the backup's bytes come back to this process,
// and the restore's file is made by the server.
TEST(Services, ServerBackupWhileTheFileIsHeldAndRestore) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    qz::test::ServerDatabase server(password);
    const ConnectionParams &p = server.params;
    Connection live;
    live.setParams(p);
    live.connect();
    addRows(live, 500);
    const QByteArray bytes = backupOf(p);   // the live attachment holds the file meanwhile
    ASSERT_GT(bytes.size(), 1000);

    ConnectionParams target = p;
    target.database = server.file(QStringLiteral("restored.fdb"));
    restoreFrom(target, bytes);
    Connection restored;
    restored.setParams(target);
    restored.connect();
    EXPECT_EQ(clientsText(restored), clientsText(live));
    restored.disconnect();

    // Shut down only while no one else is attached; then back online.
    EXPECT_THROW(services::shutDown(p), DbError);
    EXPECT_NO_THROW(Query(live, qz::db::kStatementKey, QStringLiteral("select 1 from rdb$database")).open());
    live.disconnect();
    services::shutDown(p);
    EXPECT_THROW(live.connect(), DbError);
    services::bringOnline(p);
    live.connect();
    EXPECT_EQ(clientsText(live).count(u'\n'), 499);
}

// The server answers a backup's query within a second: with the bytes it has, marked
// "truncated" when more follow, or marked "timed out" when the backup had nothing
// more for it yet. Here the backup's own attachment is held up for longer than that
// (a connect trigger that waits while QZ_STALL has a row), so its first answers time
// out with more to come; the backup still comes whole.
TEST(Services, AServerBackupThatKeepsTheServiceWaitingComesWhole) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    qz::test::ServerDatabase server(password);
    const ConnectionParams &p = server.params;
    Connection live;
    live.setParams(p);
    live.connect();
    addRows(live, 2000);
    live.executeRaw(qz::db::kStatementKey, QStringLiteral("create table QZ_STALL (MS integer)"));
    live.executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create trigger QZ_STALL_CONNECT on connect as "
        "declare since timestamp; declare ms integer; "
        "begin "
        "  ms = (select first 1 MS from QZ_STALL); "
        "  since = cast('NOW' as timestamp); "
        "  while (datediff(millisecond from since to cast('NOW' as timestamp)) < coalesce(ms, 0)) do ms = ms; "
        "end"));
    live.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into QZ_STALL values (2500)"));
    const QString before = clientsText(live);
    live.disconnect();

    QElapsedTimer waited;
    waited.start();
    const QByteArray bytes = backupOf(p);
    EXPECT_GE(waited.elapsed(), 2500);

    ConnectionParams target = p;
    target.database = server.file(QStringLiteral("restored.fdb"));
    restoreFrom(target, bytes);
    Connection restored;
    restored.setParams(target);
    restored.connect();
    EXPECT_EQ(clientsText(restored), before);
}
