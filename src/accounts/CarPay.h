#pragma once

#include <QString>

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
// every user's; by vehicle number, then key.
struct CarPaySearch {
    QString month;        // "YYYY-MM"; empty: the period
    QString from, to;     // "YYYY-MM-DD"
    QString carNo;        // trimmed; empty: every vehicle
};
void OpenCarPayList(qz::db::Query &q, const CarPaySearch &search);

// Texts are stored trimmed; NAPBUYN is always "-". The key comes from the database.
qint64 InsertCarPay(qz::db::Connection &conn, const CarPayRecord &r);
// False when no row has the key (deleted elsewhere meanwhile); USERNO is kept.
bool UpdateCarPay(qz::db::Connection &conn, qint64 fixId, const CarPayRecord &r);
bool DeleteCarPay(qz::db::Connection &conn, qint64 fixId);

// The vehicle columns of CarPay take as many bytes as the vehicle register's (an
// older database has 20 until the start-up widens it, the register 30), so that
// every registered number and name can be stored.
constexpr int kCarPayVehicleBytes = 30;
