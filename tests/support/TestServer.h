#pragma once

#include <QString>
#include <gtest/gtest.h>

// The SYSDBA password of the Firebird server on 127.0.0.1:3050 that scripts/test
// provides, into `var`. Without one the client/server test is skipped, except
// under CI, where it must run and so fails.
#define QZ_TEST_SERVER_PASSWORD_OR_SKIP(var)                                                                 \
    const QString var = qEnvironmentVariable("QZ_TEST_SERVER_PASSWORD");                                     \
    if (var.isEmpty()) {                                                                                     \
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "CI: no Firebird server password (QZ_TEST_SERVER_PASSWORD)"; \
        GTEST_SKIP() << "no Firebird server started for this run";                                           \
    }

#include "platform/db/Connection.h"
#include "support/TempDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qz::test {

// The database file `database` through the test's server on 127.0.0.1:3050, as SYSDBA.
// The connect waits for the server's answer far longer than the program's few seconds:
// that server shares the machine with builds and other test programs, and so loaded it
// has taken more than five seconds to answer a connect (the client then gives up with
// "connection rejected by remote interface"). A server that does not answer in time is
// tested on a port of the test's own that never answers.
inline qz::db::ConnectionParams serverParams(const QString &database, const QString &password) {
    qz::db::ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = 3050;
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = password;
    p.connectTimeoutSeconds = 120;
    return p;
}

// A fresh database in a folder of its own that the server's account can reach,
// opened through the server on 127.0.0.1 with `password`.
struct ServerDatabase {
    explicit ServerDatabase(const QString &password) : dir(QDir::tempPath() + QStringLiteral("/qz-server-XXXXXX")) {
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        params = serverParams(dir.filePath(QStringLiteral("tarvo.fdb")), password);
        makeFreshDatabase(params.database);
    }
    QString file(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    qz::db::ConnectionParams params;
};

} // namespace qz::test
