#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace qz::test {

// Every row of the query on the connection, its fields' texts joined by '|'.
QStringList rowsOf(qz::db::Connection &conn, const QString &sql);

// A fresh embedded database file made with the program's own schema code.
// The first one in a test program is built from the schema; later ones copy
// that file, which is the same database and much quicker.
class TempDb {
public:
    TempDb();
    // The database file at a path of the caller's (its folder must exist); not connected.
    explicit TempDb(const QString &file, bool connect = true);
    ~TempDb();

    qz::db::Connection &conn() { return *m_conn; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    qz::db::ConnectionParams params() const;

    // Scalar of a one-row query, as text.
    QString scalar(const QString &sql);
    int count(const QString &table, const QString &where = QString());
    // Every row of the query, its fields' texts joined by '|'.
    QStringList rows(const QString &sql) { return rowsOf(*m_conn, sql); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<qz::db::Connection> m_conn;
};

// Copies a fresh database made with the schema code to the file.
void makeFreshDatabase(const QString &file);

// Embedded connection parameters for a file.
qz::db::ConnectionParams embeddedParams(const QString &file);

// Switches a database into read-only mode or back, as an administrator's tool does
// (no other attachment may be open).
void setDatabaseReadOnly(const qz::db::ConnectionParams &params, bool readOnly);

// Ends the connection's attachment from outside, as a server restart or a pulled
// cable does under an open window: the connection still looks open, and its next
// statement fails with a lost connection (which marks it so). An administrator's
// connection with the same parameters removes it from the monitoring tables.
void breakConnection(qz::db::Connection &conn);

} // namespace qz::test
