/*
 * Tests how TDM takes the database location, server and password from the settings file in the
 * program folder, and tests TDM::ProbeServerPort. qz::test::ProgramFolder provides that folder.
 * Each call to AdoConnRBeforeConnect fills AdoConnR's parameters from the file as it stands at
 * that call.
 */
#include "platform/db/Query.h"
#include "app/DM.h"
#include "support/AppFixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

// The file, section and key names match in any letter case, and SERVERNAME is trimmed. With a host
// and no port the connect string uses 3050, and without a host it is the database path alone.
TEST(DataModuleSettings, PathsComeFromSovelIniWhateverTheLetterCase) {
    qz::test::ProgramFolder folder;
    EXPECT_TRUE(TDM::AppFolder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(TDM::ReadDataPath(), folder.dir() + QStringLiteral("/DATA/"));
    EXPECT_EQ(TDM::ReadServerName(), QString());

    // Without SERVERNAME and DATAPATH: the local file in the program folder's DATA.
    folder.removeFile(QStringLiteral("SOVEL.INI"));
    folder.setIni(QStringLiteral("sovel.ini"), QStringLiteral("sovel"), QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_EQ(TDM::ReadDataPath(), TDM::AppFolder() + QStringLiteral("DATA/"));
    TDM dm;
    dm.AdoConnRBeforeConnect(dm.AdoConnR);
    EXPECT_EQ(dm.AdoConnR.params().host, QString());
    EXPECT_EQ(dm.AdoConnR.params().database, TDM::AppFolder() + QStringLiteral("DATA/tarvo.fdb"));
    EXPECT_EQ(qz::db::Connection::connectString(dm.AdoConnR.params()), dm.AdoConnR.params().database);
    dm.AdoConnR.connect();   // the fresh database is there
    EXPECT_TRUE(dm.AdoConnR.isConnected());

    folder.setIni(QStringLiteral("sovel.ini"), QStringLiteral("SOVEL"), QStringLiteral("servername"), QStringLiteral(" 127.0.0.9 "));
    folder.setIni(QStringLiteral("sovel.ini"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), QStringLiteral("/srv/qz"));
    // Called again after the file changed, it picks up the new values.
    dm.AdoConnRBeforeConnect(dm.AdoConnR);
    EXPECT_EQ(qz::db::Connection::connectString(dm.AdoConnR.params()), QStringLiteral("127.0.0.9/3050:/srv/qz/tarvo.fdb"));
    EXPECT_FALSE(dm.AdoConnR.params().password.isEmpty());   // a default, never empty
}

TEST(DataModuleSettings, PasswordComesFromTheSettingsFile) {
    qz::test::ProgramFolder folder;
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DBPASSWORD"), QStringLiteral("s3cret"));
    TDM dm;
    dm.AdoConnRBeforeConnect(dm.AdoConnR);
    EXPECT_EQ(dm.AdoConnR.params().password, QStringLiteral("s3cret"));
}

// ProbeServerPort is true only when a TCP connection opens within the wait, given in milliseconds.
// It sends nothing, so the server's peer reads no bytes. A closed port, a port that is not a
// number and an empty host all give false.
TEST(ProbeServerPort, ConnectsWithinTheWaitAndSendsNothing) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString port = QString::number(server.serverPort());
    EXPECT_TRUE(TDM::ProbeServerPort(QStringLiteral("127.0.0.1"), port, 500));
    ASSERT_TRUE(server.waitForNewConnection(1000));
    QTcpSocket *peer = server.nextPendingConnection();
    peer->waitForReadyRead(200);
    EXPECT_EQ(peer->readAll(), QByteArray());   // not one byte reached the server's port

    server.close();
    EXPECT_FALSE(TDM::ProbeServerPort(QStringLiteral("127.0.0.1"), port, 500));
    EXPECT_FALSE(TDM::ProbeServerPort(QStringLiteral("127.0.0.1"), QStringLiteral("x"), 500));
    EXPECT_FALSE(TDM::ProbeServerPort(QString(), QStringLiteral("3050"), 500));
}
