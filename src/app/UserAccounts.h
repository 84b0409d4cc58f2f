#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Rows of USERID, written the same way by the user-ID window and by the tool
// that makes a new database.
namespace UserAccounts {

// Checks what a new top administrator needs; returns a message, or empty when fine.
QString CheckNewAdministrator(const QString &id, const QString &name, const QString &password);

struct UserRow {
    QString id;           // stored as given: the caller trims and upper-cases it
    QString name;
    QString department;
    QString grade;        // GUBUN for users who are not top administrators
    bool top = false;     // a top administrator: GUBUN "최고관리자", HIMASTER "ADMIN"
};

// Writes a USERID row inside the caller's transaction: a new row when oldId is
// empty, else the row oldId (renamed to row.id). An empty passwordHash keeps the
// stored password. Returns the number of rows written.
qint64 WriteUser(qz::db::Connection &conn, const UserRow &row, const QString &passwordHash,
                 const QString &oldId = QString());

// Deletes the row of the ID inside the caller's transaction; false when it was gone.
bool DeleteUser(qz::db::Connection &conn, const QString &id);

// Replaces the stored password of the ID by a hash (a row from before passwords were
// hashed, met at a login). Inside the caller's transaction; false when the ID is gone.
bool StorePasswordHash(qz::db::Connection &conn, const QString &id, const QString &passwordHash);

// Adds a top administrator in its own transaction.
void CreateAdministrator(qz::db::Connection &conn, const QString &id, const QString &name, const QString &password);

// PASS wide enough for a hash, on databases made before passwords were hashed.
void WidenPasswordColumn(qz::db::Connection &conn);

} // namespace UserAccounts
