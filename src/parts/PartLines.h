#pragma once

#include "parts/PartRecords.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
}

// Purchase lines (BupumOrder) and parts issued to repairs (BupumUse). A line
// copies the number, name, class and size of one registered part. Every function
// works inside the caller's transaction; keys come from the database.

// What a line is worth: quantity, unit price and amount (won). The amount is
// proposed as quantity x price and may be typed over.
struct LineValues {
    qint64 quantity = 0;
    qint64 price = 0;
    qint64 amount = 0;
};

struct PurchaseLine {
    QString day;            // WORKDAY
    QString supplierCode;   // CUSTNO of the supplier picked
    QString supplier;       // CUSTCOM
    PartRow part;
    LineValues values;
};

qint64 InsertPurchase(qz::db::Connection &conn, const PurchaseLine &line);   // the new ORDERID
bool UpdatePurchase(qz::db::Connection &conn, qint64 orderId, const PurchaseLine &line);   // false: gone
bool DeletePurchase(qz::db::Connection &conn, qint64 orderId);

struct IssueLine {
    QString day;    // WORKDAY
    QString link;   // ID: the repair's parts link
    PartRow part;
    LineValues values;
    QString carNo;  // the repair's vehicle
    QString userNo; // written on insert only
};

qint64 InsertIssue(qz::db::Connection &conn, const IssueLine &line);   // the new USEID
bool UpdateIssue(qz::db::Connection &conn, qint64 useId, const IssueLine &line);   // false: gone
bool DeleteIssue(qz::db::Connection &conn, qint64 useId);
bool IssueExists(qz::db::Connection &conn, qint64 useId);

// The supplier of that name when exactly one has it; `refusal` says otherwise.
std::optional<QString> SupplierCodeOfName(qz::db::Connection &conn, const QString &name, QString *refusal);
// The supplier's name stored under the code, or nothing when it is gone.
std::optional<QString> SupplierNameOfCode(qz::db::Connection &conn, const QString &code);
QString SupplierMissingMessage();   // "등록이 되어있지 않은 매입처입니다. ..."
