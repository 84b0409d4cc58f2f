#pragma once

#include <QString>

#include "platform/db/BoundSql.h"
#include "platform/db/RowVersion.h"

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The monthly payment items per vehicle (table CarPay): what the firm pays out for
// a vehicle in a settlement month, one row per payment item. They are the payment
// side of the owners' deduction statements.

struct CarPayRecord {
    QString workDay;      // "YYYY-MM-DD"
    QString carNo;
    QString carName;
    QString feeList;      // a payment item of CarPayList
    QString balMonth;     // settlement month "YYYY-MM"
    qint64 fee = 0;
    QString feeContent;
    QString feeMemo;
    QString userNo;       // written on insert only
};

// The list of a search: by settlement month (`month` set) or by entry-day period,
// optionally one vehicle by its exact number, the user's own rows unless he sees
// every user's; by vehicle number, then key. Each row carries its version
// (qz::db::RowVersionAt) for a change or delete of it.
struct CarPaySearch {
    QString month;        // "YYYY-MM"; empty: the period
    QString from, to;     // "YYYY-MM-DD"
    QString carNo;        // trimmed; empty: every vehicle
    QString owner;        // only this user's rows; empty: every user's
};
void ReadCarPayList(qz::db::Query &q, const CarPaySearch &search);

// The names of the payment items (CarPayList) for the entry's item box, in name order.
qz::db::BoundSql PaymentItemNamesSql();

// Texts are stored trimmed; NAPBUYN is always "-". The key comes from the database.
qint64 AddCarPay(qz::db::Connection &conn, const CarPayRecord &r);
// Writes the row of the key as it was loaded (`loaded`), inside the caller's
// transaction. False when no row has the key (deleted elsewhere meanwhile); a row
// another PC changed since it was loaded is left as it is (qz::db::ClaimLoadedRow
// throws its refusal). USERNO is kept.
bool ChangeCarPay(qz::db::Connection &conn, qint64 fixId, qz::db::RowVersion loaded, const CarPayRecord &r);
// Likewise for the delete.
bool DeleteCarPay(qz::db::Connection &conn, qint64 fixId, qz::db::RowVersion loaded);

// The vehicle columns of CarPay take as many bytes as the vehicle register's (an
// older database has 20 until the start-up widens it, the register 30), so that
// every registered number and name can be stored.
constexpr int kCarPayVehicleBytes = 30;
