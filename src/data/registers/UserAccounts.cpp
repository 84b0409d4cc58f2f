/*
 * Checks, reads and writes USERID rows and performs logins. bindUser is shared by AddUser and
 * ChangeUser, so the top flag maps to GUBUN and HIMASTER the same way in both. ChangeUser and
 * DeleteUser claim the row with ClaimLoadedRow inside the caller's transaction before writing.
 * LogIn verifies through Passwords and, when allowed, replaces a clear-text password by its hash.
 */
#include "data/registers/UserAccounts.h"

#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/Query.h"
#include "data/registers/Passwords.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Query;

namespace UserAccounts {

// The ID is checked after trimming and upper-casing, and the first failing rule's message is
// returned. A negative CP949 byte length gets the same message as an over-long one. For example,
// 11 Hangul syllables take 22 bytes and exceed the ID's limit of 20.
QString CheckNewAdministrator(const QString &id, const QString &name, const QString &password) {
    const QString i = id.trimmed().toUpper();
    if (i.isEmpty()) return QStringLiteral("사용자, 관리자 ID를 입력하세요");
    if (i == QLatin1String("ADMIN")) return QStringLiteral("ADMIN은 예약어로 사용할 수 없는 ID 입니다.");
    const qsizetype idBytes = qz::db::Cp949::byteLength(i);
    if (idBytes < 0 || idBytes > 20) return QStringLiteral("관리자 ID는 20바이트(한글 10자)를 넘을 수 없습니다.");
    const qsizetype nameBytes = qz::db::Cp949::byteLength(name.trimmed());
    if (nameBytes < 0 || nameBytes > 30) return QStringLiteral("관리자명은 30바이트(한글 15자)를 넘을 수 없습니다.");
    if (password.trimmed().isEmpty()) return QStringLiteral("암호를 설정하세요");
    return QString();
}

namespace {

// GUBUN and HIMASTER of the row, and its other texts.
void bindUser(Query &q, const UserRow &row) {
    // A top administrator gets GradeTop() and "ADMIN" regardless of row.grade; any other user gets
    // row.grade and an empty HIMASTER.
    q.bind(QStringLiteral("ID"), row.id)
        .bind(QStringLiteral("USERNAME"), row.name)
        .bind(QStringLiteral("DEPARTMENT"), row.department)
        .bind(QStringLiteral("GUBUN"), row.top ? GradeTop() : row.grade)
        .bind(QStringLiteral("HIMASTER"), row.top ? QStringLiteral("ADMIN") : QString());
}

} // namespace

void ReadUserList(Query &q) {
    q.close();
    const QString sql = QStringLiteral("SELECT U.*, %1 FROM USERID U Order by Id").arg(qz::db::RowVersionSelect(QStringLiteral("U")));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

std::optional<QString> ReadUserMasterMark(qz::db::Connection &conn, const QString &id) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select ID, HIMASTER from USERID where ID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.field(QStringLiteral("HIMASTER")).asText();
}

bool IsLastTopAdministrator(qz::db::Connection &conn) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("Select ID from UserID where HIMASTER='ADMIN'"));
    q.open();
    // Matches HIMASTER exactly as bindUser writes it. Zero such rows also counts as true.
    return q.rowCount() <= 1;
}

std::optional<UserRowsTable> FindUserRows(qz::db::Connection &conn, const QString &id) {
    // The array order is the order the tables are checked. The first table with any matching row
    // ends the search.
    static constexpr struct {
        UserRowsTable table;
        const char16_t *name;
    } tables[] = {{UserRowsTable::Vehicles, u"Car"},  {UserRowsTable::Dispatches, u"CarMile"},
                  {UserRowsTable::Repairs, u"CarFix"}, {UserRowsTable::Fuel, u"CarOil"},
                  {UserRowsTable::Expenses, u"CarFee"}, {UserRowsTable::Insurance, u"BoHeom"}};
    Query q(conn);
    for (const auto &t : tables) {
        // The one query is closed before each new statement is set.
        q.close();
        q.setSql(qz::db::kStatementKey,
                 QStringLiteral("Select first 1 CarNo from ") + QString::fromUtf16(t.name) + QStringLiteral(" where UserNo=:ID"));
        q.bind(QStringLiteral("ID"), id);
        q.open();
        if (!q.isEmpty()) return t.table;
    }
    return std::nullopt;
}

void AddUser(qz::db::Connection &conn, const UserRow &row, const QString &passwordHash) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("INSERT INTO USERID (ID, PASS, USERNAME, DEPARTMENT, GUBUN, HIMASTER) "
                                 "VALUES (:ID, :PASS, :USERNAME, :DEPARTMENT, :GUBUN, :HIMASTER)"));
    bindUser(q, row);
    // PASS is bound after bindUser, since bindUser does not bind it.
    q.bind(QStringLiteral("PASS"), passwordHash);
    q.exec();
}

bool ChangeUser(qz::db::Connection &conn, const QString &oldId, qz::db::RowVersion loaded, const UserRow &row,
                  const QString &passwordHash) {
    qz::db::RequireTransaction(conn, "UserAccounts::ChangeUser");
    // A row that is gone returns false before any update runs.
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("USERID"), QStringLiteral("ID"), oldId, loaded) == qz::db::RowClaim::Gone)
        return false;
    const bool keepPassword = passwordHash.isEmpty();
    // PASS is left out of the SET list when no hash is given, so the stored password stays. ID is
    // set from row.id while the row is found by OLDID, which renames it.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("UPDATE USERID SET ID=:ID, ") + (keepPassword ? QString() : QStringLiteral("PASS=:PASS, "))
                      + QStringLiteral("USERNAME=:USERNAME, DEPARTMENT=:DEPARTMENT, GUBUN=:GUBUN, HIMASTER=:HIMASTER "
                                       "WHERE ID=:OLDID"));
    bindUser(q, row);
    q.bind(QStringLiteral("OLDID"), oldId);
    if (!keepPassword) q.bind(QStringLiteral("PASS"), passwordHash);
    return q.exec() > 0;
}

bool DeleteUser(qz::db::Connection &conn, const QString &id, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "UserAccounts::DeleteUser");
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("USERID"), QStringLiteral("ID"), id, shown, qz::db::RowPurpose::Delete)
        == qz::db::RowClaim::Gone)
        return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("DELETE FROM USERID WHERE ID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    return q.exec() > 0;
}

bool ChangeUserPassword(qz::db::Connection &conn, const QString &id, const QString &passwordHash) {
    // Runs in whatever transaction the connection has; it opens none of its own.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("UPDATE USERID SET PASS=:PASS WHERE ID=:ID"));
    q.bind(QStringLiteral("PASS"), passwordHash).bind(QStringLiteral("ID"), id);
    return q.exec() > 0;
}

bool IsTopAdministrator(const QString &himaster) { return himaster.trimmed().toUpper() == QLatin1String("ADMIN"); }

std::optional<LoginUser> LogIn(qz::db::Connection &conn, const QString &id, const QString &password, bool readOnly) {
    // The typed password is trimmed here because Verify trims only the stored value.
    const QString typedPass = password.trimmed();
    Query q(conn, qz::db::kStatementKey, QStringLiteral("SELECT ID, PASS, USERNAME, GUBUN, HIMASTER FROM USERID WHERE ID=:ID"));
    q.bind(QStringLiteral("ID"), id.trimmed().toUpper());
    q.open();
    const Passwords::Match match =
        q.isEmpty() ? Passwords::Match::No : Passwords::Verify(q.field(QStringLiteral("PASS")).asText(), typedPass);
    if (match == Passwords::Match::No) return std::nullopt;

    const QString rowId = q.field(QStringLiteral("ID")).asText().trimmed();
    if (match == Passwords::Match::YesClearText && !readOnly) {
        // A row from before passwords were hashed: keep the hash from now on.
        qz::db::Transaction tx(conn);
        // The trimmed typed password is hashed, and the row is found by its stored ID, trimmed.
        ChangeUserPassword(conn, rowId, Passwords::Hash(typedPass));
        tx.commit();
    }
    const bool top = IsTopAdministrator(q.field(QStringLiteral("HIMASTER")).asText());
    // The name is cut to 30 CP949 bytes.
    return LoginUser{rowId, top ? QStringLiteral("HI") : q.field(QStringLiteral("GUBUN")).asText(),
                     qz::db::Cp949::leftBytes(q.field(QStringLiteral("USERNAME")).asText(), 30)};
}

void AddAdministrator(qz::db::Connection &conn, const QString &id, const QString &name, const QString &password) {
    // Department and grade stay empty because top is set, and bindUser writes GradeTop() and
    // "ADMIN".
    AddUser(conn, {id.trimmed().toUpper(), name.trimmed(), QString(), QString(), true}, Passwords::Hash(password.trimmed()));
}

} // namespace UserAccounts
