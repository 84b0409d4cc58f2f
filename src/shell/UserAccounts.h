#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Rows of USERID, written the same way by the user-ID window and by the tool
// that makes a new database.
namespace UserAccounts {

// Checks what a new top administrator needs; returns a message, or empty when fine.
QString CheckNewAdministrator(const QString &id, const QString &name, const QString &password);

// Adds a top administrator in its own transaction.
void CreateAdministrator(qz::db::Connection &conn, const QString &id, const QString &name, const QString &password);

// PASS wide enough for a hash, on databases made before passwords were hashed.
void WidenPasswordColumn(qz::db::Connection &conn);

} // namespace UserAccounts
