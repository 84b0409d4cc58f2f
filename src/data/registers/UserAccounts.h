#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

namespace qz::db {
class Query;
}

// Rows of USERID, written the same way by the user-ID window and by the tool
// that makes a new database.
namespace UserAccounts {

// Grade texts as stored in USERID.GUBUN.
inline const QString GradeTop() { return QStringLiteral("최고관리자"); }
inline const QString GradeA() { return QStringLiteral("A급 사용자"); }
inline const QString GradeB() { return QStringLiteral("B급 사용자"); }
inline const QString GradeC() { return QStringLiteral("C급 사용자"); }

// A USERID row belongs to a top administrator when its HIMASTER reads "ADMIN"
// in any letter case, blanks around it ignored.
bool IsTopAdministrator(const QString &himaster);

// Checks what a new top administrator needs; returns a message, or empty when fine.
QString CheckNewAdministrator(const QString &id, const QString &name, const QString &password);

struct UserRow {
    QString id;           // stored as given: the caller trims and upper-cases it
    QString name;
    QString department;
    QString grade;        // GUBUN for users who are not top administrators
    bool top = false;     // a top administrator: GUBUN "최고관리자", HIMASTER "ADMIN"
};

// Every row of USERID with its version (qz::db::RowVersionAt), by ID.
void ReadUserList(qz::db::Query &q);

// HIMASTER of the ID's row as stored; nothing when no row has the ID.
std::optional<QString> ReadUserMasterMark(qz::db::Connection &conn, const QString &id);

// No other top administrator than (at most) one: his row may not lose the grade.
bool IsLastTopAdministrator(qz::db::Connection &conn);

// The tables whose rows name the user who made them (USERNO), in the order they are
// checked before an ID is renamed or deleted.
enum class UserRowsTable { Vehicles, Dispatches, Repairs, Fuel, Expenses, Insurance };
// The first of them that holds a row made by the ID; nothing when none does.
std::optional<UserRowsTable> FindUserRows(qz::db::Connection &conn, const QString &id);

// Adds a USERID row.
void AddUser(qz::db::Connection &conn, const UserRow &row, const QString &passwordHash);

// Writes the row oldId, loaded in the state `loaded`, inside the caller's transaction
// (renamed to row.id). An empty passwordHash keeps the stored password. False when
// the row is gone. A row another PC changed since it was loaded is left as it is
// (qz::db::ClaimLoadedRow throws its refusal).
bool ChangeUser(qz::db::Connection &conn, const QString &oldId, qz::db::RowVersion loaded, const UserRow &row,
                const QString &passwordHash);

// Deletes the row of the ID, shown in the state `shown`, inside the caller's
// transaction; false when it was gone, refused as above when it changed since.
bool DeleteUser(qz::db::Connection &conn, const QString &id, qz::db::RowVersion shown);

// Replaces the stored password of the ID by a hash (a row from before passwords were
// hashed, met at a login). False when the ID is gone.
bool ChangeUserPassword(qz::db::Connection &conn, const QString &id, const QString &passwordHash);

// Who a login let in: his ID as stored, "HI" for a top administrator or else his
// stored grade, and his name cut to 30 bytes.
struct LoginUser {
    QString id, grade, name;
};
// A login as typed: the ID is trimmed and upper-cased, the password trimmed. When
// they match a user, he is returned (the caller makes him the logged-in user), and a
// password stored from before passwords were hashed is replaced by its hash in a
// transaction of its own, unless `readOnly` (the database takes no writes): the one
// write a record function opens for itself, as a login is no save a window guards
// and the hash is kept whatever follows. Nothing when they match no user. Throws
// the database's error.
std::optional<LoginUser> LogIn(qz::db::Connection &conn, const QString &id, const QString &password, bool readOnly);

// Adds a top administrator, the password hashed.
void AddAdministrator(qz::db::Connection &conn, const QString &id, const QString &name, const QString &password);

} // namespace UserAccounts
