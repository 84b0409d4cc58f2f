#pragma once

#include "data/parts/PartRecords.h"
#include "platform/db/RowVersion.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// Purchase lines (BupumOrder) and parts issued to repairs (BupumUse). A line
// copies the number, name, class and size of one registered part. Every function
// works inside the caller's transaction; keys come from the database. A change or
// delete takes the line's state as it was loaded and leaves a line changed on
// another PC since as it is (qz::db::ClaimLoadedRow throws its refusal).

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

qint64 AddPurchase(qz::db::Connection &conn, const PurchaseLine &line);   // the new ORDERID
// False when the line is gone.
bool ChangePurchase(qz::db::Connection &conn, qint64 orderId, qz::db::RowVersion loaded, const PurchaseLine &line);
bool DeletePurchase(qz::db::Connection &conn, qint64 orderId, qz::db::RowVersion loaded);

struct IssueLine {
    QString day;    // WORKDAY
    QString link;   // ID: the repair's parts link
    PartRow part;
    LineValues values;
    QString carNo;  // the repair's vehicle
    QString userNo; // written on insert only
};

// Writes the line as it is, under its own link and vehicle; the new USEID.
qint64 AddIssueLine(qz::db::Connection &conn, const IssueLine &line);

// What the save of an issued part found.
enum class IssueSaved {
    Written,
    RepairGone,   // another PC deleted the repair: nothing written
    IssueGone,    // the part changed was deleted meanwhile: nothing written
};
// The save of a part issued to the repair `fixId`: the repair takes the link of the
// line's day (ChangeRepairLinkForIssue, which may move the link with every part under it),
// and the line takes the repair's link and vehicle (written into `line`). AddIssue
// gives the new USEID in `useId`. ChangeIssue claims the part of `useId`, loaded in
// the state `loaded`, before anything else is written, so that the moved link is
// not taken for another PC's change. Throws DbError; DbError::isDateKeyRefusal() tells
// a day whose links are used up.
IssueSaved AddIssue(qz::db::Connection &conn, qint64 fixId, IssueLine &line, qint64 *useId);
IssueSaved ChangeIssue(qz::db::Connection &conn, qint64 useId, qz::db::RowVersion loaded, qint64 fixId, IssueLine &line);
// False when the part is gone.
bool DeleteIssue(qz::db::Connection &conn, qint64 useId, qz::db::RowVersion loaded);

// ---- the entry windows' lists ----
// The purchase lines of one day ("YYYY-MM-DD") with all their columns and their state
// as read (qz::db::RowVersionAt), in the order they were entered.
void ReadPurchaseDayList(qz::db::Query &q, const QString &day);
// The parts issued under one repair's link (ID) with all their columns and their state
// as read, by name.
void ReadRepairPartsList(qz::db::Query &q, const QString &link);

// The supplier of that name when exactly one has it; `refusal` says otherwise.
std::optional<QString> FindSupplierCode(qz::db::Connection &conn, const QString &name, QString *refusal);
// The supplier's name stored under the code, or nothing when it is gone.
std::optional<QString> FindSupplierName(qz::db::Connection &conn, const QString &code);
QString SupplierMissingMessage();   // "등록이 되어있지 않은 매입처입니다. ..."
