#pragma once

// A program folder for a benchmark that drives a window: settings for a
// stand-alone PC, a fresh database, the data module connected and the top
// administrator logged in.

#include "Program.h"

#include "platform/os/Profile.h"

#include <QDir>
#include <QString>

namespace qz::bench {

// `fill` gets the new database's connection before the data module opens it.
template <class Fill>
void openProgramFolder(const QString &dir, const Fill &fill) {
    QDir(dir).mkpath(QStringLiteral("DATA"));
    const QString sovel = dir + QStringLiteral("/SOVEL.INI");
    qz::os::Profile::writeString(sovel, QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), dir + QStringLiteral("/DATA/"));
    qz::os::Profile::writeString(sovel, QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QString());
    TDM::SetAppFolder(dir);
    {
        qz::db::Connection conn;
        qz::db::Schema::createDatabase(conn, embedded(dir + QStringLiteral("/DATA/tarvo.fdb")), false);
        fill(conn);
    }
    DM = new TDM;
    DM->AdoConnR.connect();
    logInAsTopAdministrator();
}

} // namespace qz::bench
