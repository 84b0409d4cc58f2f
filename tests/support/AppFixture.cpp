/*
 * Builds what the tests run in. ProgramFolder writes the INI settings and a fresh database into a
 * temporary directory and makes that the data module's application folder. AppFixture, built on
 * it, creates the global data module and connects it. AppFixture's destructor runs before
 * ProgramFolder's, so the module is deleted while its folder still exists. The remaining helpers
 * add users, set the login state, run queries, wait for refreshes and count commits.
 */
#include "support/AppFixture.h"

#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/ui/TableWatch.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "data/registers/Passwords.h"
#include "data/registers/UserAccounts.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace qz::test {

ProgramFolder::ProgramFolder() {
    // The DATA folder must exist before DATAPATH names it and before the database file is made
    // inside it.
    QDir(m_dir.path()).mkpath(QStringLiteral("DATA"));
    setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), m_dir.path() + QStringLiteral("/DATA/"));
    setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QString());
    // Starts as NO; a test that needs YES, such as the teardown test, sets it after construction.
    setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("NO"));
    makeFreshDatabase(databaseFile());
    // Set last, once the folder holds its settings and database.
    TDM::SetAppFolder(m_dir.path());
}

// Runs before m_dir is destroyed, so the application folder is cleared before the directory itself
// is removed.
ProgramFolder::~ProgramFolder() { TDM::SetAppFolder(QString()); }

void ProgramFolder::setIni(const QString &fileName, const QString &section, const QString &key, const QString &value) {
    qz::os::Profile::writeString(file(fileName), section, key, value);
}

void ProgramFolder::removeFile(const QString &fileName) { QFile::remove(file(fileName)); }

AppFixture::AppFixture() {
    // Cleared before the data module is created, so nobody is logged in while it connects.
    ClearLoginState();
    DM = new TDM;
    DM->AdoConnR.connect();
}

AppFixture::~AppFixture() {
    delete DM;
    // Nulled so that later code sees no data module rather than a deleted one.
    DM = nullptr;
    ClearLoginState();
}

qz::db::Connection &AppFixture::conn() { return DM->AdoConnR; }

void AppFixture::addUser(const QString &id, const QString &password, const QString &grade, const QString &name) {
    addUserTo(conn(), id, password, grade, name);
}

void AppFixture::addUserTo(qz::db::Connection &conn, const QString &id, const QString &password, const QString &grade,
                           const QString &name) {
    // Grade "HI" is stored as an empty grade with the top flag set; any other grade is stored as
    // given with the flag clear. For example, loginAs("KIM", "HI") gives grade "" and top true.
    const bool top = grade == QLatin1String("HI");
    UserAccounts::AddUser(conn, {id, name, QString(), top ? QString() : grade, top}, Passwords::Hash(password));
}

void AppFixture::loginAs(const QString &id, const QString &grade, const QString &name) {
    // Every user added this way has the password "pw".
    addUser(id, QStringLiteral("pw"), grade, name);
    SetLoginState(id, grade, name);
}

QString AppFixture::scalar(const QString &sql) {
    qz::db::Query q(conn(), qz::db::kStatementKey, sql);
    q.open();
    // A query with no rows yields an empty string, which count's toInt turns into 0.
    return q.isEmpty() ? QString() : q.field(0).asText();
}

QStringList AppFixture::rows(const QString &sql) { return rowsOf(conn(), sql); }

int AppFixture::count(const QString &table, const QString &where) {
    QString sql = QStringLiteral("select count(*) from ") + table;
    // The condition is appended as raw SQL: count("USERID", "ID='KIM'") runs "select count(*) from
    // USERID where ID='KIM'".
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    return scalar(sql).toInt();
}

} // namespace qz::test

namespace qz::test {

void settle() {
    // However long the machine takes: a refresh held back by a busy connection tries
    // again after a while, and a refresh may make another one due.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (!qz::ui::TableWatch::anyDue()) return;
        // Gives up after 30 seconds, records a failure and returns instead of hanging the run.
        if (clock.elapsed() > 30000) {
            ADD_FAILURE() << "a refresh that was due never ran";
            return;
        }
        QThread::msleep(2);
    }
}

} // namespace qz::test

namespace qz::test {

int commitsChanging(const QSignalSpy &told, const QString &table) {
    int n = 0;
    // Each signal's first argument is a set of table names; a commit counts once however it
    // touched the table.
    for (const QList<QVariant> &signal : told) n += signal.at(0).value<QSet<QString>>().contains(table) ? 1 : 0;
    return n;
}

} // namespace qz::test
