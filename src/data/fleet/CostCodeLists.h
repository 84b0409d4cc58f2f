#pragma once

#include "platform/db/BoundSql.h"

#include <QString>

namespace qz::db {
class Query;
}

// The code lists the cost windows and their report selector pick from: repair shops
// (CarFixCom), filling stations (CarOilCom), expense items (CarFeeList) and the
// standard repair texts (CarRepair). Every entry is offered, whoever made it. The pick
// lists compare their pattern (":TEXT") with an escaped LIKE and are ordered by name.

qz::db::BoundSql RepairShopPickSql();
qz::db::BoundSql FillingStationPickSql();
qz::db::BoundSql ExpenseItemPickSql();
qz::db::BoundSql RepairContentPickSql();

// Every expense item's name, by name, for an item box.
qz::db::BoundSql ExpenseItemNamesSql();

// Opens the standard repair texts for the repair window's list: every column, in the
// order the database gives them.
void ReadRepairContentList(qz::db::Query &q);
// Opens the names of the standard repair texts, by name: every one, or those holding
// `typed` (trimmed; an escaped LIKE on the bytes, which the caller narrows to whole
// characters).
void ReadRepairContentNameList(qz::db::Query &q);
void ReadRepairContentNameList(qz::db::Query &q, const QString &typed);
