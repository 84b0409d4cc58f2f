#pragma once

#include <QStringList>

namespace qz::db {
class Connection;
}

// What the engine says of a database as a whole: who else holds it open, whether it
// can be used at all, and whether it is this program's. The backup window asks before
// it restores or swaps a file; each call throws the database's error.

// Attachments to the connection's database other than this one (the engine's own
// workers left out).
int ReadOtherAttachments(qz::db::Connection &conn);

// The database is shut down (any shutdown mode but online).
bool IsDatabaseShutDown(qz::db::Connection &conn);

// Some index of the database is inactive: a restore that could not build it again
// (duplicate keys) leaves it so.
bool IsAnyIndexInactive(qz::db::Connection &conn);

// The tables the program cannot start without.
const QStringList &RequiredTables();

// Those of RequiredTables() the database lacks, in their order.
QStringList ReadMissingRequiredTables(qz::db::Connection &conn);
