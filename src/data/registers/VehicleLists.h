#pragma once

#include "platform/db/BoundSql.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The vehicles of the register (table Car) as pick lists and lookups offer them.

// The columns a vehicle pick list reads besides the number and the name.
enum class VehiclePickFields {
    LoadAndTon,      // LOAD, TON
    KindAndUse,      // CARJONG, CARUSE
    OwnerAndBizNo,   // WORKSPOT, BOSS, BIZNO, TEL
    Owner,           // BOSS, WORKSPOT, TEL
};

struct VehiclePick {
    VehiclePickFields fields = VehiclePickFields::LoadAndTon;
    bool byName = false;      // the pattern is matched against the name (CARNAME), else the number
    QString owner;            // only the vehicles this user registered; empty: every vehicle
    bool inUseOnly = false;   // leave out the vehicles marked "미사용"
};

// The pick list's statement: the vehicles whose number (or name) matches the pattern
// in :TEXT, by that column, with `owner` and the in-use mark bound.
qz::db::BoundSql VehiclePickSql(const VehiclePick &pick);

// The condition that keeps the vehicles in use on Car's column CARSAYONG (with a table
// alias when given): marked "사용", blank or without a mark. It binds :INUSE, which
// BindVehicleInUse fills.
QString VehicleInUseCondition(const QString &alias = QString());
void BindVehicleInUse(qz::db::Query &q);

// The vehicle's name in the register, or nothing when the number is not registered.
// The number is compared as given, blanks around it removed.
std::optional<QString> ReadVehicleName(qz::db::Connection &conn, const QString &carNo);
