/*
 * Runs the new-database tool as a child process and checks both what it builds and what it
 * refuses. runTool starts the executable, feeds the given bytes to its standard input, waits for
 * it, and returns its exit code and standard error. The success test opens the new file and reads
 * back the one administrator row and the stored password hash. The refusal test reuses one file
 * path for every case, so each case also checks that no earlier run left a file behind.
 */
#include "platform/db/Query.h"
#include "data/registers/Passwords.h"
#include "support/ChildProcess.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Outcome of one run of the tool: its exit code and everything it wrote to standard error.
struct ToolRun {
    int code;   // -1: it did not end by itself (crashed, or still running when its room was spent)
    QString err;
};

// Writes all of the input at once and then closes standard input, so any prompt read gets end of
// input instead of waiting forever.
ToolRun runTool(const QStringList &args, const QByteArray &input) {
    QProcess p;
    p.start(QStringLiteral(QZ_NEWDB_EXE), args);
    qz::test::childStarted(p);
    p.write(input);
    p.closeWriteChannel();
    const bool ended = qz::test::childEnded(p);
    // After a crash, exitCode() carries no meaning, so any ending other than a normal exit is
    // reported as -1.
    const bool byItself = ended && p.exitStatus() == QProcess::NormalExit;
    return {byItself ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(NewDbTool, MakesTheDatabaseWithItsFirstTopAdministratorHashed) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tarvo.fdb"));
    // The ID is given as " kim " and is expected back as "KIM", so surrounding spaces are trimmed
    // and the ID is upper-cased. The password line "pass word\n" loses its newline but keeps the
    // inner space.
    const ToolRun r = runTool({file, QStringLiteral("--admin-id"), QStringLiteral(" kim "), QStringLiteral("--admin-name"),
                           QStringLiteral("김철수"), QStringLiteral("--admin-password-stdin")},
                          QByteArray("pass word\n"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    qz::db::Connection conn;
    conn.setParams(qz::test::embeddedParams(file));
    conn.connect();
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select * from USERID"));
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("ID")).asText(), QStringLiteral("KIM"));
    EXPECT_EQ(q.field(QStringLiteral("USERNAME")).asText(), QStringLiteral("김철수"));
    EXPECT_EQ(q.field(QStringLiteral("HIMASTER")).asText(), QStringLiteral("ADMIN"));
    EXPECT_EQ(q.field(QStringLiteral("GUBUN")).asText(), QStringLiteral("최고관리자"));
    const QString stored = q.field(QStringLiteral("PASS")).asText();
    // The stored value must not contain the plain password, only something Passwords::Verify
    // accepts for it.
    EXPECT_FALSE(stored.contains(QStringLiteral("pass")));
    EXPECT_EQ(Passwords::Verify(stored, QStringLiteral("pass word")), Passwords::Match::Yes);
    // The rest of the schema is there too.
    qz::db::Query t(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from CARYONG"));
    EXPECT_NO_THROW(t.open());
}

TEST(NewDbTool, RefusesBadInputAndLeavesNoFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tarvo.fdb"));
    struct Case { QStringList args; QByteArray input; QString message; };
    const Case cases[] = {
        {{QStringLiteral("--admin-id"), QStringLiteral("admin"), QStringLiteral("--admin-name"), QStringLiteral("x"),
          QStringLiteral("--admin-password-stdin")},
         "pw\n", QStringLiteral("ADMIN은 예약어로 사용할 수 없는 ID 입니다.")},
        {{QStringLiteral("--admin-id"), QStringLiteral("lee"), QStringLiteral("--admin-name"), QStringLiteral("x"),
          QStringLiteral("--admin-password-stdin")},
         "  \n", QStringLiteral("암호를 설정하세요")},
        // Asked on the terminal: the two passwords differ.
        {{}, "park\n박\nfirst\nsecond\n", QStringLiteral("입력한 암호와 재입력 암호가 틀립니다.")},
    };
    for (const Case &c : cases) {
        // The third case passes no options after the file, so its four input lines answer the
        // prompts, and the last two are the passwords that differ.
        const ToolRun r = runTool(QStringList{file} << c.args, c.input);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Every case uses the same path, so this also proves that a refused run removes anything
        // it had started to write.
        EXPECT_FALSE(QFile::exists(file));
    }

    // A password on the command line is not taken at all.
    const ToolRun onCommandLine = runTool({file, QStringLiteral("--admin-id"), QStringLiteral("lee"), QStringLiteral("--admin-name"),
                                           QStringLiteral("x"), QStringLiteral("--admin-password"), QStringLiteral("secret")},
                                          "");
    // The option parser's refusal, not any other way of ending.
    EXPECT_EQ(onCommandLine.code, 1) << onCommandLine.err.toStdString();
    EXPECT_TRUE(onCommandLine.err.contains(QStringLiteral("admin-password"))) << onCommandLine.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));

    // Creates an empty file at the target path, so a size still equal to 0 afterwards shows that
    // the tool left it untouched.
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const ToolRun r = runTool({file, QStringLiteral("--admin-id"), QStringLiteral("lee"), QStringLiteral("--admin-name"),
                           QStringLiteral("x"), QStringLiteral("--admin-password-stdin")},
                          "pw\n");
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(QFile(file).size(), 0);   // an existing file is never replaced
}
