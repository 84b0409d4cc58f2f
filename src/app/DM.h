#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QObject>
#include <QString>
#include <memory>

// The data module: the one database connection every window uses (it reports the
// tables each commit changed and is the connection guarded actions watch), the
// firm's own record for report headers, the program folder with its settings files,
// and the settings the connection is opened with.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    qz::db::Connection AdoConnR;

    // The program folder with a trailing separator.
    static QString AppFolder();
    // Tests run the program's code against a folder of their own.
    static void SetAppFolder(const QString &folder);
    // A settings file of the program folder; the name matches without regard to
    // letter case, as it did where these files come from.
    static QString SettingsFile(const QString &name);

    static QString ReadDataPath();
    static QString ReadServerName();
    static QString ReadDbUser();
    static QString ReadDbPassword();
    // The database file as the engine (or the server) sees it: DATAPATH + "tarvo.fdb".
    static QString DatabaseFile();
    // What the connection is opened with, read from the settings now.
    static qz::db::ConnectionParams ConnectionParamsFromSettings();
    // True when a TCP connection to host:port is accepted within waitMs. Sends nothing.
    static bool ProbeServerPort(const QString &host, const QString &port, int waitMs);
    // The firm's name as report headers and footers print it: SangHo of the own-firm record as
    // stored now (ReadFirmName), read at each call; empty when there is none.
    QString FirmName();

    // Fills the database path and host from SOVEL.INI before every connect.
    void AdoConnRBeforeConnect(qz::db::Connection &conn);

    // The program is ending on a signal: the open transaction is rolled back, the
    // connection closed, and no window can open it again (a connect raises).
    void CloseConnectionForGood() noexcept;

private:
    bool m_closedForGood = false;
};

// The one data module (created by the start-up before the main window).
extern TDM *DM;
