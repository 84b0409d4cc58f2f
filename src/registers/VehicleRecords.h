#pragma once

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
// Writes the vehicle `loadedCarNo` (its number may change); the maker stays. False when
// no vehicle had that number (deleted meanwhile): nothing written.
bool ChangeVehicle(qz::db::Connection &conn, const QString &loadedCarNo, const VehicleRecord &vehicle);
// The vehicle leaves the register; its repairs, fuel, expenses and insurance stay with
// its number. False when it was gone.
bool DeleteVehicle(qz::db::Connection &conn, const QString &carNo);

// An inspection period of a vehicle: from `start` to `end` ("YYYY-MM-DD") at `place`.
struct InspectionPeriod {
    QString carNo;
    QString start;
    QString end;
    QString place;   // JANGSO
};

void AddInspectionPeriod(qz::db::Connection &conn, const InspectionPeriod &period, const QString &userNo);
// Writes the vehicle's period that starts on `loadedStart`. The number of rows written:
// 0 when it is gone, more than 1 when an older database holds that start twice (the
// caller rolls such a change back).
qint64 ChangeInspectionPeriod(qz::db::Connection &conn, const QString &loadedStart, const InspectionPeriod &period);
// Deletes the vehicle's period that starts on `start`: the number of rows deleted, as above.
qint64 DeleteInspectionPeriod(qz::db::Connection &conn, const QString &carNo, const QString &start);
