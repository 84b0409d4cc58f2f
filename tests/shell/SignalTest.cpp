// The program ended by SIGTERM, SIGINT and SIGHUP, as a real process in a program
// folder of its own: it must leave through its normal end.

#include "platform/db/Query.h"
#include "app/DM.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct SignalCase {
    const char *mode;   // where the program is when the signal comes (see the driver)
    int signal;
    const char *name;
};

const SignalCase kCases[] = {
    {"login", SIGTERM, "SIGTERM at the login"},
    {"login", SIGINT, "SIGINT at the login"},
    {"login", SIGHUP, "SIGHUP at the login"},
    {"transaction", SIGTERM, "SIGTERM with a transaction open at the login"},
    {"main", SIGTERM, "SIGTERM with a transaction open under the main window"},
    {"main", SIGINT, "SIGINT with a transaction open under the main window"},
    {"main", SIGHUP, "SIGHUP with a transaction open under the main window"},
};

} // namespace

TEST(EndOnSignal, TheProgramClosesThroughItsExitPath) {
    for (const SignalCase &c : kCases) {
        SCOPED_TRACE(c.name);
        qz::test::ProgramFolder folder;
        {
            TDM dm;   // a user to log in with, written before the program runs
            dm.AdoConnR.connect();
            qz::test::AppFixture::addUserTo(dm.AdoConnR, QStringLiteral("KIM"), QStringLiteral("pw1"), QStringLiteral("HI"));
        }
        // The program folder is the folder of the executable.
        const QString exe = folder.file(QStringLiteral("qintreze"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QZ_SIGNAL_CHILD_EXE), exe));
        // The single-instance lock goes to a temporary folder of this run only.
        QTemporaryDir tmp;
        const QString lockFile = tmp.filePath(QStringLiteral("qintreze-%1.lock").arg(::getuid()));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QZ_PWHASH_FAST"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(exe, {QString::fromLatin1(c.mode), QStringLiteral("kim"), QStringLiteral("pw1")});
        ASSERT_TRUE(qz::test::childStarted(child));
        QByteArray out;
        ASSERT_TRUE(qz::test::childPrinted(child, "ready\n", out)) << out.constData() << child.readAllStandardError().constData();
        EXPECT_TRUE(QFileInfo::exists(lockFile));

        ASSERT_EQ(::kill(pid_t(child.processId()), c.signal), 0);
        ASSERT_TRUE(qz::test::childEnded(child)) << "still running after the signal";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
        EXPECT_FALSE(QFileInfo::exists(lockFile)) << "the single-instance lock was left behind";

        // The database opens, and the row of the unfinished transaction is not in it.
        qz::db::Connection conn;
        conn.setParams(qz::test::embeddedParams(folder.databaseFile()));
        conn.connect();
        qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from COMUSER where COMNAME='HALF WRITTEN'"));
        q.open();
        EXPECT_EQ(q.field(0).asInt(), 0);
        qz::db::Query users(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from USERID"));
        users.open();
        EXPECT_EQ(users.field(0).asInt(), 1);
    }
}
