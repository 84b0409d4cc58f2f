/*
 * Checks and writes rows of the USERID table. CheckNewAdministrator tests a new top
 * administrator's ID, name and password against byte limits counted in CP949. WriteUser builds an
 * INSERT, or an UPDATE keyed by the old ID, while the delete and password-store calls report
 * whether a row matched. CreateAdministrator wraps a hashed write in its own transaction, and
 * WidenPasswordColumn reads the PASS column's length from the system tables before altering it.
 */
#include "app/UserAccounts.h"

#include "platform/db/Cp949.h"
#include "platform/db/Query.h"
#include "app/LoginState.h"
#include "app/Passwords.h"

using qz::db::Query;

namespace UserAccounts {

QString CheckNewAdministrator(const QString &id, const QString &name, const QString &password) {
    // The ID is checked in the trimmed, upper-cased form it would be stored in, so "admin" is
    // refused just like "ADMIN".
    const QString i = id.trimmed().toUpper();
    if (i.isEmpty()) return QStringLiteral("사용자, 관리자 ID를 입력하세요");
    if (i == QLatin1String("ADMIN")) return QStringLiteral("ADMIN은 예약어로 사용할 수 없는 ID 입니다.");
    const qsizetype idBytes = qz::db::Cp949::byteLength(i);
    // A negative length is refused the same way as one over 20; a Hangul character counts two
    // bytes, so ten of them fit.
    if (idBytes < 0 || idBytes > 20) return QStringLiteral("관리자 ID는 20바이트(한글 10자)를 넘을 수 없습니다.");
    const qsizetype nameBytes = qz::db::Cp949::byteLength(name.trimmed());
    if (nameBytes < 0 || nameBytes > 30) return QStringLiteral("관리자명은 30바이트(한글 15자)를 넘을 수 없습니다.");
    if (password.trimmed().isEmpty()) return QStringLiteral("암호를 설정하세요");
    return QString();
}

qint64 WriteUser(qz::db::Connection &conn, const UserRow &row, const QString &passwordHash, const QString &oldId) {
    // An empty hash leaves PASS out of the UPDATE; an INSERT always binds PASS, even when the hash
    // is empty.
    const bool keepPassword = passwordHash.isEmpty();
    Query q(conn);
    if (oldId.isEmpty()) {
        q.setSql(QStringLiteral("INSERT INTO USERID (ID, PASS, USERNAME, DEPARTMENT, GUBUN, HIMASTER) "
                                "VALUES (:ID, :PASS, :USERNAME, :DEPARTMENT, :GUBUN, :HIMASTER)"));
    } else {
        q.setSql(QStringLiteral("UPDATE USERID SET ID=:ID, ") + (keepPassword ? QString() : QStringLiteral("PASS=:PASS, "))
                 + QStringLiteral("USERNAME=:USERNAME, DEPARTMENT=:DEPARTMENT, GUBUN=:GUBUN, HIMASTER=:HIMASTER "
                                  "WHERE ID=:OLDID"));
        q.bind(QStringLiteral("OLDID"), oldId);
    }
    // A top administrator gets the GradeTop text and "ADMIN" in HIMASTER whatever row.grade holds;
    // any other user gets row.grade and an empty HIMASTER.
    q.bind(QStringLiteral("ID"), row.id)
        .bind(QStringLiteral("USERNAME"), row.name)
        .bind(QStringLiteral("DEPARTMENT"), row.department)
        .bind(QStringLiteral("GUBUN"), row.top ? GradeTop() : row.grade)
        .bind(QStringLiteral("HIMASTER"), row.top ? QStringLiteral("ADMIN") : QString());
    // This follows the SQL built above: PASS is bound exactly when the statement names it.
    if (!keepPassword || oldId.isEmpty()) q.bind(QStringLiteral("PASS"), passwordHash);
    return q.exec();
}

bool DeleteUser(qz::db::Connection &conn, const QString &id) {
    Query q(conn, QStringLiteral("DELETE FROM USERID WHERE ID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    return q.exec() > 0;
}

bool StorePasswordHash(qz::db::Connection &conn, const QString &id, const QString &passwordHash) {
    Query q(conn, QStringLiteral("UPDATE USERID SET PASS=:PASS WHERE ID=:ID"));
    q.bind(QStringLiteral("PASS"), passwordHash).bind(QStringLiteral("ID"), id);
    return q.exec() > 0;
}

void CreateAdministrator(qz::db::Connection &conn, const QString &id, const QString &name, const QString &password) {
    const QString hash = Passwords::Hash(password.trimmed());
    qz::db::Transaction tx(conn);
    WriteUser(conn, {id.trimmed().toUpper(), name.trimmed(), QString(), QString(), true}, hash);
    // Commit comes last, so if WriteUser throws, the transaction is never committed.
    tx.commit();
}

void WidenPasswordColumn(qz::db::Connection &conn) {
    Query q(conn, QStringLiteral(
        "select f.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "where r.RDB$RELATION_NAME = 'USERID' and r.RDB$FIELD_NAME = 'PASS'"));
    q.open();
    // Nothing is altered when the column is not found or already holds 128 or more, so repeated
    // calls alter it at most once.
    if (q.isEmpty() || q.field(0).asInt() >= 128) return;
    conn.executeRaw(QStringLiteral("alter table USERID alter column PASS type varchar(128)"));
}

} // namespace UserAccounts
