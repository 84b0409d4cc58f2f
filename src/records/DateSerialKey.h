#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// Keys made of a date and a serial number of that date, "YYYY-MM-DD-NNNNN": clients,
// partner firms, further company names and part suppliers take the day they were
// added, ledger rows their work date. The first key of a day ends in "-00001".
//
// Table and column names come from the program's code, never from what a user typed
// (they are checked to be plain names); the date travels as a bound parameter.

// The key of a date and a serial (1 to 99999).
QString DateSerialKey(const QDate &date, int serial);

// The next key of the date in table.keyColumn: the largest serial stored under that
// date plus one, or "-00001" when the date has none. Keys of other dates do not count;
// gaps are not filled. It only reads, inside the connection's open transaction if one
// is open, so two PCs asking at the same moment get the same answer: a record module
// that adds a row uses WriteWithDateSerialKey instead.
QString NextDateSerialKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn,
                          const QDate &date);

// Writes one row under the next free key of the date. `write(key)` runs the caller's
// INSERT (or the UPDATE that gives a row its new key) with that key bound as a
// parameter. When another PC stored the same key first (committed or not yet), the
// write fails on the key column's unique index and the next serial is tried, so
// neither PC ends with a duplicate key or loses its row; any other error (a duplicate
// name, a value too long) is thrown as it came. Returns the key written.
//
// It runs only inside the caller's Transaction (qz::db::RequireTransaction): a failed
// attempt is undone by the server on its own and the transaction goes on. The key column must carry a unique index or
// key constraint (db/schema.sql has one for every such table); without one the call
// refuses with a DbError before writing anything.
//
// `alsoAbove` names further columns (table, column) whose keys of the date count
// too: a new key is drawn above every one of them (a repair's parts link stays
// above the links that issued parts still carry after their repair was deleted).
struct KeyColumn {
    QString table;
    QString column;
};
QString WriteWithDateSerialKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn,
                               const QDate &date, const std::function<void(const QString &key)> &write,
                               const QList<KeyColumn> &alsoAbove = {});

// Keys made of a date text and the count of that date, unpadded: the first key of
// 2009-03-05 is "2009-03-050", then "2009-03-051", ... "2009-03-0510" (stored tax
// invoices). The next count is the largest of the date's counts read as a number
// plus one (as text "-059" would come after "-0510"); keys whose rest is not a
// number do not count. `day` is the date text the keys begin with.
QString NextDateCountKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn, const QString &day);

// A refusal of these functions that the user can act on (every serial of the date is
// used, or the key column has no unique index) is a DbError whose isDateKeyRefusal().

// WriteWithDateSerialKey for count keys: the same retry on a clash of the key, the
// same need of a unique index on the key column.
QString WriteWithDateCountKey(qz::db::Connection &conn, const QString &table, const QString &keyColumn,
                              const QString &day, const std::function<void(const QString &key)> &write);

// Whether a unique index (or a key constraint) holds exactly the key column.
bool HasUniqueKeyIndex(qz::db::Connection &conn, const QString &table, const QString &keyColumn);
