#pragma once

#include "platform/db/RowVersion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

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

// Every vehicle of the register with each row's version (qz::db::RowVersionAt), by number.
void ReadVehicleList(qz::db::Query &q);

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

// The vehicle's periods with each row's version, the latest end day first.
void ReadInspectionPeriodList(qz::db::Query &q, const QString &carNo);
// The latest period of every vehicle (those ending on its latest end day), by end day,
// then number: CARNO, STARTDAY, ENDDAY and the place as NAME and as TEL, the fields of
// the inspection list.
void ReadLatestInspectionList(qz::db::Query &q);

// Another period of the vehicle that starts (or else ends) on the same day as the one
// to be written; the period that starts on `loadedStart` (the one a change writes over,
// empty for an add) does not count.
enum class InspectionClash { None, SameStart, SameEnd };
InspectionClash FindInspectionClash(qz::db::Connection &conn, const QString &carNo, const QString &start,
                                    const QString &end, const QString &loadedStart);
// The vehicle's latest end day (trimmed) among its periods but the one that starts on
// `excludedStart`; empty when there is none.
QString ReadLatestInspectionEnd(qz::db::Connection &conn, const QString &carNo, const QString &excludedStart);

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
