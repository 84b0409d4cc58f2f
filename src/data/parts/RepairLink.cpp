#include "data/parts/RepairLink.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "records/DateSerialKey.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

const QList<KeyColumn> kIssuedLinks = {{QStringLiteral("BUPUMUSE"), QStringLiteral("ID")}};

// The repair's link changed under the save (another PC): read it again.
struct LinkTaken {};

struct Stored {
    bool found = false;
    QString link;
    QString carNo;
};

// Locked till the save ends: a delete of the repair on another PC, which looks for
// issued parts first, cannot pass the part being issued now, nor this one its delete.
Stored readRepair(Connection &conn, qint64 fixId) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select ID, CARNO from CarFix where FIXID=:FIXID with lock"));
    q.bindInt(QStringLiteral("FIXID"), fixId);
    q.open();
    if (q.isEmpty()) return {};
    return {true, q.field(0).asText().trimmed(), q.field(1).asText().trimmed()};
}

QString drawLink(Connection &conn, const QDate &date, const std::function<void(const QString &)> &write) {
    return WriteWithDateSerialKey(conn, QStringLiteral("CARFIX"), QStringLiteral("ID"), date, write, kIssuedLinks);
}

// The repair takes a new link of the date; where another repair's parts are to go
// with it, `parts` moves them from `from`.
QString giveNewLink(Connection &conn, qint64 fixId, const QDate &date, const QString &from,
                    const std::function<void(const QString &)> &parts) {
    return drawLink(conn, date, [&](const QString &link) {
        Query q(conn, qz::db::kStatementKey, from.isEmpty()
                          ? QStringLiteral("update CarFix set ID=:ID where FIXID=:FIXID and (ID is null or trim(ID)='')")
                          : QStringLiteral("update CarFix set ID=:ID where FIXID=:FIXID and ID=:OLD"));
        q.bind(QStringLiteral("ID"), link).bindInt(QStringLiteral("FIXID"), fixId);
        if (!from.isEmpty()) q.bind(QStringLiteral("OLD"), from);
        if (q.exec() == 0) throw LinkTaken{};
        if (parts) parts(link);
    });
}

} // namespace

QString LinkDay(const QString &link) { return link.trimmed().left(10); }

RepairForIssue ChangeRepairLinkForIssue(Connection &conn, qint64 fixId, const QString &day) {
    qz::db::RequireTransaction(conn, "ChangeRepairLinkForIssue");
    const QDate date = qz::db::parseDateText(day);
    // Bounded: each round follows a change another PC committed meanwhile.
    for (int round = 0;; ++round) {
        const Stored repair = readRepair(conn, fixId);
        RepairForIssue out;
        if (!repair.found) return out;
        out.found = true;
        out.carNo = repair.carNo;
        try {
            if (repair.link.isEmpty()) {
                out.link = giveNewLink(conn, fixId, date, QString(), {});
            } else if (LinkDay(repair.link) != day.trimmed()) {
                out.link = giveNewLink(conn, fixId, date, repair.link, [&](const QString &link) {
                    Query parts(conn, qz::db::kStatementKey, QStringLiteral("update BupumUse set ID=:ID where ID=:OLD"));
                    parts.bind(QStringLiteral("ID"), link).bind(QStringLiteral("OLD"), repair.link);
                    parts.exec();
                });
                out.moved = true;
            } else {
                out.link = repair.link;
            }
            return out;
        } catch (const LinkTaken &) {
            if (round >= 5)
                throw qz::db::DbError(QStringLiteral("정비내역의 부품출고 연결번호가 계속 바뀌고 있습니다. 다시 저장해 주십시오."), 0, 0,
                                      QStringLiteral("repair parts link"));
        }
    }
}
