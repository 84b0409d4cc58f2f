/*
 * Holds the program's single database connection and the settings it is opened with. The
 * constructor hooks every connect so that host, database file, user and password are read again
 * from the settings files in the program folder, and makes this connection the one guarded actions
 * use; the destructor withdraws that registration and clears the global DM when it points here.
 * Settings files are found in the program folder whatever their letter case, and tests can move
 * that folder with SetAppFolder. Once CloseConnectionForGood has run, the hook refuses every later
 * connect.
 */
#include "app/DM.h"

#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/os/FileNames.h"
#include "platform/os/Profile.h"
#include "platform/ui/Guarded.h"
#include "data/registers/CompanyRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>

// The destructor clears this only while it still names the instance being destroyed, so a newer
// module is left in place.
TDM *DM = nullptr;

namespace {
// Empty until SetAppFolder gets a non-empty folder; while it is empty, AppFolder falls back to the
// executable's folder.
QString g_appFolder;

// Appends '/' unless the path is empty or already ends in either separator: "C:/x" becomes
// "C:/x/", "C:\x\" stays as it is, and "" stays empty.
QString withSeparator(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

TDM::TDM(QObject *parent) : QObject(parent) {
    // The hook runs before each connect, so settings edited while the program runs take effect at
    // the next reconnect.
    AdoConnR.setBeforeConnect([this](qz::db::Connection &c) { AdoConnRBeforeConnect(c); });
    // Every window hears which tables a commit on it changed, and shows them anew.
    AdoConnR.setReportsChanges(true);
    AdoConnR.setImpliedWrites(qz::db::Schema::triggerWrites());
    // Every guarded action of a window watches this connection unless told otherwise.
    qz::ui::Guarded::setSharedConnection(&AdoConnR);
}

TDM::~TDM() {
    // The shared connection is withdrawn only if nobody replaced it, so guarded actions are not
    // left pointing at a member about to be destroyed.
    if (qz::ui::Guarded::sharedConnection() == &AdoConnR) qz::ui::Guarded::setSharedConnection(nullptr);
    AdoConnR.disconnect();
    if (DM == this) DM = nullptr;
}

QString TDM::FirmName() { return ReadFirmName(AdoConnR); }

// An empty folder brings back the default of AppFolder instead of storing an empty prefix.
void TDM::SetAppFolder(const QString &folder) { g_appFolder = folder.isEmpty() ? QString() : withSeparator(folder); }

QString TDM::AppFolder() {
    if (!g_appFolder.isEmpty()) return g_appFolder;
    return withSeparator(QCoreApplication::applicationDirPath());
}

QString TDM::SettingsFile(const QString &name) {
    const QString folder = AppFolder();
    // When no file matches in any letter case, folder + name is returned exactly as given.
    const QString found = qz::os::findIgnoringCase(folder, name);
    return found.isEmpty() ? folder + name : found;
}

QString TDM::ReadDataPath() {
    // When the key is absent, the DATA folder under the program folder is used.
    return qz::os::Profile::readString(SettingsFile(QStringLiteral("Sovel.ini")), QStringLiteral("Sovel"),
                                       QStringLiteral("DataPath"), AppFolder() + QStringLiteral("DATA/"));
}

QString TDM::ReadServerName() {
    return qz::os::Profile::readString(SettingsFile(QStringLiteral("SOVEL.INI")), QStringLiteral("SOVEL"),
                                       QStringLiteral("SERVERNAME"), QString());
}

QString TDM::ReadDbUser() {
    return qz::os::Profile::readString(SettingsFile(QStringLiteral("SOVEL.INI")), QStringLiteral("SOVEL"),
                                       QStringLiteral("DBUSER"), QStringLiteral(QZ_DEFAULT_DB_USER));
}

QString TDM::ReadDbPassword() {
    return qz::os::Profile::readString(SettingsFile(QStringLiteral("SOVEL.INI")), QStringLiteral("SOVEL"),
                                       QStringLiteral("DBPASSWORD"), QStringLiteral(QZ_DEFAULT_DB_PASSWORD));
}

bool TDM::ProbeServerPort(const QString &host, const QString &port, int waitMs) {
    // A connect within the wait is the whole probe: writing into the database
    // server's port would only disturb it.
    bool ok = false;
    // Example: " 3050 " trims to 3050 and passes; "0", "70000" or "abc" return false before any
    // socket is opened.
    const int p = port.trimmed().toInt(&ok);
    if (!ok || p <= 0 || p > 65535 || host.trimmed().isEmpty()) return false;
    QTcpSocket socket;
    socket.connectToHost(host.trimmed(), quint16(p));
    const bool connected = socket.waitForConnected(waitMs);
    socket.abort();
    return connected;
}

void TDM::CloseConnectionForGood() noexcept {
    // The flag is set before disconnecting, so the hook refuses any reconnect tried from then on.
    m_closedForGood = true;
    AdoConnR.disconnect();   // rolls the open transaction back first
}

void TDM::AdoConnRBeforeConnect(qz::db::Connection &conn) {
    // Throwing from the hook stops the connect; the error carries zero codes and the operation
    // name "connect".
    if (m_closedForGood)
        throw qz::db::DbError(QStringLiteral("프로그램을 끝내는 중이라 데이터베이스에 연결하지 않습니다."), 0, 0,
                              QStringLiteral("connect"));
    conn.setParams(ConnectionParamsFromSettings());
}

QString TDM::DatabaseFile() {
    QString dataPath = ReadDataPath();
    // Without this, a DataPath of "D:/data" would give "D:/datatarvo.fdb"; an empty DataPath
    // leaves just the file name.
    if (!dataPath.isEmpty()) dataPath = withSeparator(dataPath);
    return dataPath + QStringLiteral("tarvo.fdb");
}

qz::db::ConnectionParams TDM::ConnectionParamsFromSettings() {
    qz::db::ConnectionParams p;
    p.host = ReadServerName().trimmed();
    // The port is fixed; only the host comes from the settings.
    p.port = 3050;
    p.database = DatabaseFile();
    p.user = ReadDbUser();
    p.password = ReadDbPassword();
    return p;
}
