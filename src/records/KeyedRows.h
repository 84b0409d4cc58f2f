#pragma once

#include "platform/db/RowVersion.h"
#include "records/RowWrites.h"

#include <QString>

namespace qz::db {
class Connection;
}

// The rows of the registers keyed "YYYY-MM-DD-NNNNN" (clients, partner firms, further
// company names, part suppliers): what their record modules (FirmRecords,
// CompanyRecords, SupplierRecords) write them with. Table and column names are the
// record module's constants; the values come as plain values, each bound under its
// column's name. Every function works inside the caller's transaction and refuses
// to run without one.

struct KeyedTable {
    QString table;       // "Business"
    QString keyColumn;   // "CUSTNO"
};

// Adds a row under the next free key of today; returns the key. Throws the
// database's error (a duplicate name the table's unique index refuses).
QString AddKeyedRow(qz::db::Connection &conn, const KeyedTable &table, const ColumnValues &values);

// Writes the values over the row of `key`, loaded in the state `loaded`. False when
// no row has the key any more (deleted on another PC); a row another PC changed
// since it was loaded is left as it is (qz::db::ClaimLoadedRow throws its refusal).
bool ChangeKeyedRow(qz::db::Connection &conn, const KeyedTable &table, const QString &key, qz::db::RowVersion loaded,
                    const ColumnValues &values);

// Deletes the row of `key`, shown in the state `shown`. False when no row had it;
// refused as above when it changed since.
bool DeleteKeyedRow(qz::db::Connection &conn, const KeyedTable &table, const QString &key, qz::db::RowVersion shown);
