#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/RowVersion.h"

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The rows of the vehicle cost tables as the cost windows write them: repairs
// (CarFix), fuel (CarOil) and other expenses (CarFee). Each window writes one row
// per save, inside the caller's transaction; the key comes from the database.

// A repair. An empty out-date is stored as "-  -", the text every reader of the
// table takes for "no date"; the in-date always equals the work day.
struct RepairRecord {
    QString workDay;
    QString carNo;
    QString carName;
    QString chulgoDay;   // "" when not out yet
    qint64 mile = 0;
    QString fixCompany;
    qint64 fixMoney = 0;
    QString fix;         // the three-line repair text, CR LF between lines
    QString bigo;
    QString userNo;      // written on insert only
};

// A filling: unit price and litres in tenths (one decimal place).
struct FuelRecord {
    QString workDay;
    QString carNo;
    QString carName;
    QString carOil;
    qint64 priceTenths = 0;
    qint64 amount = 0;
    qint64 litresTenths = 0;
    QString oilCompany;
    qint64 mile = 0;
    QString userNo;
};

// Another expense. Its settlement month (BALMONTH) is the work day's year and
// month, written with every save, so that the owners' deduction statements,
// which select by settlement month, find it.
struct ExpenseRecord {
    QString workDay;
    QString carNo;
    QString carName;
    QString feeList;
    qint64 fee = 0;
    QString feeContent;
    QString feeMemo;
    QString userNo;
};

enum class CostTable { Repairs, Fuel, Expenses };

QString CostTableName(CostTable table);   // "CarFix", "CarOil", "CarFee"
QString CostKeyField(CostTable table);    // "FIXID", "OILID", "FIXID"

// Opens the day list of a cost window: the rows of one work day (only those `owner`
// created, unless it is empty), by vehicle number and key, each with its version
// (qz::db::RowVersionAt).
void ReadCostDayList(qz::db::Query &q, CostTable table, const QString &day, const QString &owner);

// A change writes the row of the key as it was loaded (`loaded`): false when no row
// has the key any more; a row another PC changed since is left as it is
// (qz::db::ClaimLoadedRow throws its refusal). Inside the caller's transaction.
qint64 AddRepair(qz::db::Connection &conn, const RepairRecord &r);
// The parts issued to the repair take its vehicle.
bool ChangeRepair(qz::db::Connection &conn, qint64 fixId, qz::db::RowVersion loaded, const RepairRecord &r);
qint64 AddFuel(qz::db::Connection &conn, const FuelRecord &r);
bool ChangeFuel(qz::db::Connection &conn, qint64 oilId, qz::db::RowVersion loaded, const FuelRecord &r);
qint64 AddExpense(qz::db::Connection &conn, const ExpenseRecord &r);
bool ChangeExpense(qz::db::Connection &conn, qint64 fixId, qz::db::RowVersion loaded, const ExpenseRecord &r);
// False when no row had the key; refused as a change is when it changed since it was loaded.
bool DeleteCostRow(qz::db::Connection &conn, CostTable table, qint64 key, qz::db::RowVersion loaded);

// The parts issued to a repair (BupumUse rows with the repair's parts link), one
// line each: "name size x quantity". Empty when it has none or no link.
QStringList ReadIssuedPartsOfRepair(qz::db::Connection &conn, qint64 fixId);
// Opens the parts issued under a repair's parts link (its ID), by name: the link,
// name, size, unit price, quantity and amount of each.
void ReadPartsIssuedToRepair(qz::db::Query &q, const QString &link);

// The settlement month of a work day, "YYYY-MM"; empty for a text that is not a date.
QString SettlementMonth(const QString &workDay);
