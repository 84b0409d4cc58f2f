#pragma once

#include "platform/db/RowVersion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qz::db {
class Connection;
}

// The vehicle register (table Car) and the inspection periods of each vehicle
// (CarCheck). Every write works inside the caller's transaction and throws the
// database's error.

// The register's text columns that a save writes, as the register window shows them.
const QStringList &VehicleTextColumns();

struct VehicleRecord {
    // (column, text) of VehicleTextColumns(); a column outside them is refused.
    // Texts are stored trimmed.
    QList<QPair<QString, QString>> texts;
    qint64 manageFee = 0;   // MANAGEBI
    bool inUse = true;      // CARSAYONG: "사용" or "미사용"
};

// A number the register has already is refused by the database.
void AddVehicle(qz::db::Connection &conn, const VehicleRecord &vehicle, const QString &userNo);
// Writes the vehicle `loadedCarNo`, loaded in the state `loaded` (its number may change);
// the maker stays. False when no vehicle had that number (deleted meanwhile): nothing
// written. A vehicle another PC changed since it was loaded is left as it is
// (qz::db::ClaimLoadedRow throws its refusal); so are the changes and deletes below.
bool ChangeVehicle(qz::db::Connection &conn, const QString &loadedCarNo, qz::db::RowVersion loaded,
                   const VehicleRecord &vehicle);
// The vehicle, shown in the state `shown`, leaves the register; its repairs, fuel,
// expenses and insurance stay with its number. False when it was gone.
bool DeleteVehicle(qz::db::Connection &conn, const QString &carNo, qz::db::RowVersion shown);

// An inspection period of a vehicle: from `start` to `end` ("YYYY-MM-DD") at `place`.
struct InspectionPeriod {
    QString carNo;
    QString start;
    QString end;
    QString place;   // JANGSO
};

void AddInspectionPeriod(qz::db::Connection &conn, const InspectionPeriod &period, const QString &userNo);
// Writes the vehicle's period that starts on `loadedStart`, loaded in the state `loaded`.
// The number of rows written: 0 when it is gone, more than 1 when an older database
// holds that start twice (the caller rolls such a change back).
qint64 ChangeInspectionPeriod(qz::db::Connection &conn, const QString &loadedStart, qz::db::RowVersion loaded,
                              const InspectionPeriod &period);
// Deletes the vehicle's period that starts on `start`, shown in the state `shown`: the
// number of rows deleted, as above.
qint64 DeleteInspectionPeriod(qz::db::Connection &conn, const QString &carNo, const QString &start,
                              qz::db::RowVersion shown);
