#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace qz::db {

class StatementKey;

// The database objects a fresh database needs, from db/schema.sql (built into the program).
class Schema {
public:
    static QString script();
    // Splits a script into statements: ";" ends one, "SET TERM x ;" changes the terminator
    // (for stored function bodies); comments and literals are respected.
    static QStringList statements(const QString &script);
    // Runs every statement, each committed on its own (a table must be committed before use):
    // any text, so only the data layer, the data libraries and the tests can pass the key.
    static void apply(Connection &conn, StatementKey key, const QString &script);
    // Creates the file and all objects. The connection is left open on the new database.
    static void createDatabase(Connection &conn, const ConnectionParams &params, bool forcedWrites = true);
    // Whether the table has the column (names in any letter case), for the start-up
    // upgrades of older databases. Throws DbError when the catalogue cannot be read.
    static bool columnExists(Connection &conn, const QString &table, const QString &column);
    // The width of a text column in bytes (what a CP949 value may take), or -1 when
    // the table has no such column or it is not text.
    static int columnBytes(Connection &conn, const QString &table, const QString &column);
    static bool tableExists(Connection &conn, const QString &table);
    // What the schema's triggers write beside the table a statement names (for
    // Connection::setImpliedWrites): a contract's delete takes its premium ledger along.
    static QHash<QString, QStringList> triggerWrites();
};

} // namespace qz::db
