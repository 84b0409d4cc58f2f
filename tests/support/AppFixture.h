#pragma once

#include "platform/db/Connection.h"

#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qz::test {

// A program folder of its own: SOVEL.INI for a stand-alone PC, KELM.INI, and a
// fresh DATA/tarvo.fdb. While it lives, the program's code treats it as the folder
// of the running program.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    QString dir() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString databaseFile() const { return file(QStringLiteral("DATA/tarvo.fdb")); }
    void setIni(const QString &fileName, const QString &section, const QString &key, const QString &value);
    void removeFile(const QString &fileName);

private:
    QTemporaryDir m_dir;
};

// A program folder with the data module created and connected (as after a good
// start-up), and nobody logged in yet. The main window is not created.
class AppFixture : public ProgramFolder {
public:
    AppFixture();
    ~AppFixture();

    qz::db::Connection &conn();

    // Adds a USERID row (password hashed) and sets the login state as a
    // successful login as that user would. Grade is "HI" for a top administrator,
    // or "A급 사용자", "B급 사용자", "C급 사용자".
    void loginAs(const QString &id, const QString &grade, const QString &name = QStringLiteral("테스트"));
    // Only the USERID row.
    static void addUserTo(qz::db::Connection &conn, const QString &id, const QString &password, const QString &grade,
                          const QString &name = QStringLiteral("테스트"));
    void addUser(const QString &id, const QString &password, const QString &grade, const QString &name = QStringLiteral("테스트"));

    QString scalar(const QString &sql);
    // Every row of the query, its fields' texts joined by '|'.
    QStringList rows(const QString &sql);
    int count(const QString &table, const QString &where = QString());
};

} // namespace qz::test

namespace qz::test {

// Lets the event loop run what is queued, and waits until no refresh of a shown
// window is due any more (qz::ui::TableWatch::anyDue): what a commit or a reconnect
// asked for has run, as it has before the user's next action. A refresh held back by
// an action still under way or an open transaction is not waited for.
void settle();

// How many commits a spy on qz::db::TableChanges::tablesChanged heard that changed the table.
int commitsChanging(const QSignalSpy &told, const QString &table);

} // namespace qz::test
