#pragma once

#include "platform/db/BoundSql.h"

#include <QString>
#include <QStringList>

namespace qz::db {
class Connection;
} // namespace qz::db

// What the dispatch entry panel offers to pick from: its pick lists (each compares :TEXT
// with "like :TEXT escape '\'", bound by the list) and the work time classes of its box.

// Clients of the register (Business): CarNo, SaupJaNo, CustNo, Tel; by name.
qz::db::BoundSql EntryClientPickSql();
// Partner firms (Baljucher): CarNo, SaupJaNo, CustNo, Tel; by name.
qz::db::BoundSql EntryPartnerPickSql();
// Vehicles of the register by number: CarNo, CarName, Boss, WorkSpot, Tel, CarJu; with
// `inUseOnly` the vehicles marked "미사용" stay out (blank or no mark counts as in use).
qz::db::BoundSql EntryVehiclePickSql(bool inUseOnly);
// Operators (CONSULTANT) by name: Name, SCode; only those `owner` registered unless empty.
qz::db::BoundSql EntryOperatorPickSql(const QString &owner);

// The work time classes (CarGubun) as stored.
QStringList ReadJobTimes(qz::db::Connection &conn);
