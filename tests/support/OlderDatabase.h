#pragma once

#include "platform/db/Connection.h"
#include "upgrade/SchemaUpgrade.h"

#include <QString>

#include <initializer_list>

namespace qz::test {

// A database as the older program left it, restored into Firebird 3
// (OlderSchema.sql): every table, with what the upgrade steps change in its older
// shape (narrow columns, no version row, no unique keys on the ledgers and parts
// links, register rows without keys, keys given by generators and triggers, ...),
// and rows that the steps' data fixes must mend.
QString OlderSchemaScript();

// Creates the file (through the server when params name a host) with that schema;
// `conn` is left connected to it.
void makeOlderDatabase(qz::db::Connection &conn, const qz::db::ConnectionParams &params);

// The start-up's upgrade on a database whose version row is gone, as on one made
// before the row existed: every step runs and looks at what the database has.
UpgradeResult upgradeFromScratch(qz::db::Connection &conn);

// The program's steps of those numbers, in that order (for a database built by hand
// with only the tables they change).
std::vector<UpgradeStep> upgradeSteps(std::initializer_list<int> numbers);

} // namespace qz::test
