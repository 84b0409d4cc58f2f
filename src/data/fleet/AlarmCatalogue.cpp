/*
 * Reads and writes the Alarm table with named-parameter statements. One helper binds an entry's
 * six columns for both the insert and the update, so the two store the same forms. The change and
 * delete paths first claim the row as it was loaded and return false, writing nothing, when the
 * claim reports it gone. A rename also rewrites the name in CarAlarm, after the catalogue row and
 * inside the transaction RequireTransaction demands. The list and pick functions only set up SQL
 * for the caller's query.
 */
#include "data/fleet/AlarmCatalogue.h"

#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

// Shared by the insert and the update so both store the name trimmed and turn any date
// isEmptyDateText treats as empty into "-  -" rather than a blank.
void bindEntry(Query &q, const AlarmEntry &e) {
    q.bind(QStringLiteral("NAME"), e.name.trimmed());
    q.bindInt(QStringLiteral("RUNKM"), e.runKm);
    q.bindInt(QStringLiteral("MILE"), e.mileage);
    q.bindInt(QStringLiteral("DAY"), e.days);
    q.bind(QStringLiteral("SDATE"), qz::db::isEmptyDateText(e.date) ? QStringLiteral("-  -") : e.date.trimmed());
    q.bind(QStringLiteral("GUBUN"), e.linkKind);
}

} // namespace

void AddAlarmEntry(Connection &conn, const AlarmEntry &entry) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into Alarm (AlarmName, SRunKm, SMile, SDay, SDate, GuBun) "
                                 "values (:NAME, :RUNKM, :MILE, :DAY, :SDATE, :GUBUN)"));
    bindEntry(q, entry);
    q.exec();
}

bool ChangeAlarmEntry(Connection &conn, const QString &loadedName, qz::db::RowVersion loaded, const AlarmEntry &entry) {
    qz::db::RequireTransaction(conn, "ChangeAlarmEntry");
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("Alarm"), QStringLiteral("AlarmName"), loadedName, loaded)
        == qz::db::RowClaim::Gone)
        return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update Alarm set AlarmName=:NAME, SRunKm=:RUNKM, SMile=:MILE, SDay=:DAY, SDate=:SDATE, "
                                 "GuBun=:GUBUN where AlarmName=:OLD"));
    bindEntry(q, entry);
    q.bind(QStringLiteral("OLD"), loadedName);
    // Zero rows updated means the name was no longer there when the update ran, so the rules in
    // CarAlarm are left untouched and false is returned.
    if (q.exec() == 0) return false;
    // The catalogue first: the rules' check wants the new name there.
    if (entry.name.trimmed() != loadedName) {
        // Only a real rename touches CarAlarm: every rule holding the old name moves to the new
        // trimmed one, and how many rules changed is not checked.
        Query rules(conn, qz::db::kStatementKey, QStringLiteral("update CarAlarm set AlarmName=:NEW where AlarmName=:OLD"));
        rules.bind(QStringLiteral("NEW"), entry.name.trimmed()).bind(QStringLiteral("OLD"), loadedName);
        rules.exec();
    }
    return true;
}

bool IsAlarmEntryInUse(Connection &conn, const QString &name) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from CarAlarm where AlarmName=:NAME"));
    q.bind(QStringLiteral("NAME"), name);
    q.open();
    // count(*) always yields exactly one row, so row 0 is read without an empty check; zero rules
    // gives false.
    return q.at(0, 0).asInt() > 0;
}

bool DeleteAlarmEntry(Connection &conn, const QString &name, qz::db::RowVersion loaded) {
    qz::db::RequireTransaction(conn, "DeleteAlarmEntry");
    if (qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                               QStringLiteral("Alarm"), QStringLiteral("AlarmName"), name, loaded,
                               qz::db::RowPurpose::Delete)
        == qz::db::RowClaim::Gone)
        return false;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from Alarm where AlarmName=:NAME"));
    q.bind(QStringLiteral("NAME"), name);
    return q.exec() > 0;
}

void ReadAlarmCatalogueList(Query &q) {
    q.close();
    const QString sql =
        QStringLiteral("Select A.*, %1 From alarm A Order By AlarmName").arg(qz::db::RowVersionSelect(QStringLiteral("A")));
    // The SQL is set again only when its text differs, so a query reused across calls keeps its
    // prepared statement; RowVersionSelect adds alias A's version after every column.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

qz::db::BoundSql AlarmNamePickSql() {
    // The doubled backslash in the C++ literal reaches SQL as a single backslash, the escape
    // character for % and _ in :TEXT; the caller binds both :TEXT and :PREFIX.
    return qz::db::BoundSql(qz::db::kStatementKey,
                            QStringLiteral("Select AlarmName, SRunKm, SMile, SDay, SDate From Alarm Where AlarmName like :TEXT "
                                           "escape '\\' and AlarmName starting with :PREFIX Order By AlarmName"));
}
