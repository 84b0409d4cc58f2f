#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
} // namespace qz::db

// The small code lists (work time classes, repair contents, expense and payment items,
// repair shops, filling stations, fuel prices). Other tables store a chosen name as
// text, so a change or a delete here leaves the rows that carry the old name as they
// are. The writes work inside the caller's transaction and say what happened;
// CodeRowActions.h runs them for the windows, with the messages and checks they share.

enum class CodeList { WorkTimes, RepairContents, ExpenseItems, PaymentItems, RepairShops, FillingStations, FuelPrices };

// Where a list keeps its rows, for the window that shows them.
struct CodeTable {
    QString table;        // "CarGubun"
    QString nameColumn;   // "GUBUN": each name once
    QString keyColumn;    // the row's key: "AUTOINC" (assigned by the database) or the name column
};
CodeTable CodeTableOf(CodeList list);

// The list's rows as its window shows them, each with its version
// (qz::db::RowVersionAt): the work times as stored, the others by name.
void ReadCodeList(qz::db::Query &q, CodeList list);

// A row: its name (trimmed by the caller) and what the list holds besides: the phone
// and address of a repair shop or filling station, the unit price of a fuel as plain
// decimal text ("1650.5"), which the database takes into its NUMERIC column exactly.
struct CodeValues {
    QString name;
    QString tel;
    QString address;
    QString price;
};

// The key of a row other than `exceptKey` that holds the name (trailing blanks do not
// count: Firebird compares "LPG " equal to "LPG").
std::optional<QString> FindCodeNamed(qz::db::Connection &conn, CodeList list, const QString &name,
                                     const QString &exceptKey = QString());

// Adds the row; returns its key (the database's, or the name).
QString AddCodeRow(qz::db::Connection &conn, CodeList list, const CodeValues &values);
// Writes the row of `key`, loaded in the state `loaded`; returns its key now (the new
// name of a list keyed by name), or nothing when it is gone. A row another PC changed
// since it was loaded is left as it is (qz::db::ClaimLoadedRow throws its refusal), and
// so is a key that more than one row of an older database shares (throws DbError).
std::optional<QString> ChangeCodeRow(qz::db::Connection &conn, CodeList list, const QString &key,
                                     qz::db::RowVersion loaded, const CodeValues &values);
// Deletes the row of `key`, shown in the state `shown`. False when not exactly one row
// had it: the caller rolls its transaction back then. Refused as above when it
// changed since it was shown.
bool DeleteCodeRow(qz::db::Connection &conn, CodeList list, const QString &key, qz::db::RowVersion shown);
