#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

#include <QString>

namespace qz::db {
class Connection;
class Query;
}

// The alarm catalogue (table Alarm): the standard distance, mileage, days or date of
// each alarm name, and whether the name follows a vehicle's inspection or insurance
// date. The vehicles' rules (CarAlarm) are made from its names. Every write works
// inside the caller's transaction and throws the database's error.

struct AlarmEntry {
    QString name;        // ALARMNAME, trimmed
    qint64 runKm = 0;    // SRUNKM
    qint64 mileage = 0;  // SMILE
    qint64 days = 0;     // SDAY
    QString date;        // SDATE "YYYY-MM-DD"; empty is stored as the blank mask's "-  -"
    QString linkKind;    // GUBUN: empty, or the kind of date the name follows
};

// A name the catalogue has already is refused by the database.
void AddAlarmEntry(qz::db::Connection &conn, const AlarmEntry &entry);
// Writes the entry named `loadedName`, loaded in the state `loaded`; a new name goes
// into the vehicles' rules made from it as well. False when no entry had that name
// (deleted meanwhile): nothing written. An entry another PC changed since it was
// loaded is left as it is (qz::db::ClaimLoadedRow throws its refusal).
bool ChangeAlarmEntry(qz::db::Connection &conn, const QString &loadedName, qz::db::RowVersion loaded,
                      const AlarmEntry &entry);
// Whether a vehicle's rule is made from the name: such an entry stays.
bool IsAlarmEntryInUse(qz::db::Connection &conn, const QString &name);
// False when no entry had the name; refused as a change is when it changed since it was loaded.
bool DeleteAlarmEntry(qz::db::Connection &conn, const QString &name, qz::db::RowVersion loaded);

// Opens the catalogue's list: every entry by name, each with its version
// (qz::db::RowVersionAt) for a change or delete of it.
void ReadAlarmCatalogueList(qz::db::Query &q);

// The pick list of entry names: those holding the typed text (":TEXT", an escaped LIKE)
// that begin with it as well (":PREFIX", bound at each search), by name, with their
// standard distance, mileage, days and date.
qz::db::BoundSql AlarmNamePickSql();
