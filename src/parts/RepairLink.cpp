/*
 * Keeps each repair in CarFix tied to its issued parts in BupumUse through a shared link key whose
 * first ten characters are compared with a day. LinkRepairForIssue locks the repair row, then
 * keeps its link, draws one when there is none, or draws one for the issue day and moves the
 * existing parts to it when the days differ. Its conditional updates detect a link changed by
 * another PC, and the step is then retried. EnsurePartsLinks widens BUPUMUSE.CARNO, splits links
 * that several repairs share and creates a unique index on CARFIX.ID; once that index exists, only
 * the widening runs.
 */
#include "parts/RepairLink.h"

#include "common/DateSerialKey.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

#include <algorithm>

using qz::db::Connection;
using qz::db::Query;

namespace {

// BUPUMUSE.ID is named alongside CARFIX.ID when a link is drawn, the same pairing
// separateSharedLinks makes by taking the larger of both tables' next keys.
const QList<KeyColumn> kIssuedLinks = {{QStringLiteral("BUPUMUSE"), QStringLiteral("ID")}};

// The repair's link changed under the save (another PC): read it again.
struct LinkTaken {};

// found is false when no repair has the FIXID; link and carNo are trimmed, so an all-blank link
// reads as empty and is treated as missing.
struct Stored {
    bool found = false;
    QString link;
    QString carNo;
};

// Locked till the save ends: a delete of the repair on another PC, which looks for
// issued parts first, cannot pass the part being issued now, nor this one its delete.
Stored readRepair(Connection &conn, qint64 fixId) {
    Query q(conn, QStringLiteral("select ID, CARNO from CarFix where FIXID=:FIXID with lock"));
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
        // The update matches only while the repair still has the link read earlier, or none, so a
        // link another PC wrote meanwhile leaves 0 rows changed and throws LinkTaken instead of
        // being overwritten.
        Query q(conn, from.isEmpty()
                          ? QStringLiteral("update CarFix set ID=:ID where FIXID=:FIXID and (ID is null or trim(ID)='')")
                          : QStringLiteral("update CarFix set ID=:ID where FIXID=:FIXID and ID=:OLD"));
        q.bind(QStringLiteral("ID"), link).bindInt(QStringLiteral("FIXID"), fixId);
        if (!from.isEmpty()) q.bind(QStringLiteral("OLD"), from);
        if (q.exec() == 0) throw LinkTaken{};
        // Parts are moved only after the repair holds the new link, inside the same write.
        if (parts) parts(link);
    });
}

} // namespace

// A link's day is its first ten characters after trimming.
QString LinkDay(const QString &link) { return link.trimmed().left(10); }

// Returns found false when the repair is gone; otherwise returns the link to put on the issued
// part, with moved set when the repair's earlier parts went to a new link.
RepairForIssue LinkRepairForIssue(Connection &conn, qint64 fixId, const QString &day) {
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
                    Query parts(conn, QStringLiteral("update BupumUse set ID=:ID where ID=:OLD"));
                    parts.bind(QStringLiteral("ID"), link).bind(QStringLiteral("OLD"), repair.link);
                    // Moves every part row still on the old link, whatever its car number.
                    parts.exec();
                });
                out.moved = true;
            } else {
                out.link = repair.link;
            }
            return out;
        } catch (const LinkTaken &) {
            // Rounds 0 to 5 give six tries; the sixth LinkTaken becomes a DbError that asks the
            // user to save again.
            if (round >= 5)
                throw qz::db::DbError(QStringLiteral("정비내역의 부품출고 연결번호가 계속 바뀌고 있습니다. 다시 저장해 주십시오."), 0, 0,
                                      QStringLiteral("repair parts link"));
        }
    }
}

namespace {

// Reads the declared length of a column from the Firebird system tables, or returns -1 when the
// table or column is not found.
int columnWidth(Connection &conn, const QString &table, const QString &column) {
    Query q(conn, QStringLiteral("select f.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS rf "
                                 "join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE "
                                 "where rf.RDB$RELATION_NAME=:T and rf.RDB$FIELD_NAME=:C"));
    q.bind(QStringLiteral("T"), table).bind(QStringLiteral("C"), column);
    q.open();
    return q.isEmpty() ? -1 : int(q.field(0).asInt());
}

// Separates the repairs that share a link; returns the report's lines.
QStringList separateSharedLinks(Connection &conn) {
    // Blank links are nulled before this runs, so only real link values used by two or more
    // repairs are listed.
    Query shared(conn, QStringLiteral("select ID from CarFix where ID is not null group by ID having count(*)>1 order by ID"));
    shared.open();
    QStringList lines;
    for (int s = 0; s < shared.rowCount(); ++s) {
        const QString link = shared.at(s, 0).asText();
        Query repairs(conn, QStringLiteral("select FIXID, WORKDAY, CARNO from CarFix where ID=:ID order by FIXID"));
        repairs.bind(QStringLiteral("ID"), link);
        repairs.open();
        // The repair with the lowest FIXID keeps the link, and its car number decides which parts
        // stay with it.
        const QString keeper = repairs.at(0, 2).asText().trimmed();
        lines << QStringLiteral("%1: %2 %3 (정비번호 %4) - 연결번호 유지")
                     .arg(link, repairs.at(0, 1).asText(), keeper, repairs.at(0, 0).asText());
        for (int r = 1; r < repairs.rowCount(); ++r) {
            const qint64 fixId = repairs.at(r, 0).asInt();
            const QString carNo = repairs.at(r, 2).asText().trimmed();
            const QString head = QStringLiteral("    %1 %2 (정비번호 %3)").arg(repairs.at(r, 1).asText(), carNo).arg(fixId);
            Query own(conn, QStringLiteral("select count(*) from BupumUse where ID=:ID and trim(CARNO)=:CARNO"));
            own.bind(QStringLiteral("ID"), link).bind(QStringLiteral("CARNO"), carNo);
            own.open();
            // A link that is no date cannot give a new one of its date.
            const QDate date = qz::db::parseDateText(LinkDay(link));
            // Parts can only be told apart by car number, so a repair of the keeper's car, or one
            // with an undated link, counts as having none and simply loses the link, leaving all
            // those parts with the keeper.
            const qint64 parts = carNo != keeper && date.isValid() ? own.field(0).asInt() : 0;
            if (parts == 0) {
                Query clear(conn, QStringLiteral("update CarFix set ID=null where FIXID=:FIXID"));
                clear.bindInt(QStringLiteral("FIXID"), fixId);
                clear.exec();
                lines << head + QStringLiteral(" - 연결번호 없앰 (구분할 수 있는 출고부품 없음)");
                continue;
            }
            // No other PC issues parts while the program starts: the next link of the date will do.
            const QString moved = std::max(NextDateSerialKey(conn, QStringLiteral("CARFIX"), QStringLiteral("ID"), date),
                                           NextDateSerialKey(conn, QStringLiteral("BUPUMUSE"), QStringLiteral("ID"), date));
            Query give(conn, QStringLiteral("update CarFix set ID=:TO where FIXID=:FIXID"));
            give.bind(QStringLiteral("TO"), moved).bindInt(QStringLiteral("FIXID"), fixId);
            give.exec();
            // Only this car's parts on the shared link move; the reported count is the one read
            // before the move.
            Query take(conn, QStringLiteral("update BupumUse set ID=:TO where ID=:ID and trim(CARNO)=:CARNO"));
            take.bind(QStringLiteral("TO"), moved).bind(QStringLiteral("ID"), link).bind(QStringLiteral("CARNO"), carNo);
            take.exec();
            lines << head + QStringLiteral(" - 새 연결번호 %1, 출고부품 %2건 이동").arg(moved).arg(parts);
        }
    }
    return lines;
}

} // namespace

bool EnsurePartsLinks(Connection &conn, QWidget *parent) {
    // step names the stage in progress and goes into the error message, so it is reassigned before
    // each stage.
    QString step = QStringLiteral("부품출고의 차량번호(BUPUMUSE.CARNO)를 넓히는");
    try {
        // Widens only a column that is found and narrower than 30; a missing table or column (-1)
        // is left alone.
        if (const int width = columnWidth(conn, QStringLiteral("BUPUMUSE"), QStringLiteral("CARNO")); width >= 0 && width < 30) {
            qz::db::Transaction t(conn);
            conn.executeRaw(QStringLiteral("ALTER TABLE BUPUMUSE ALTER CARNO TYPE VARCHAR(30)"));
            t.commit();
        }
        // Once the unique index exists, the cleanup and index steps are skipped.
        if (HasUniqueKeyIndex(conn, QStringLiteral("CARFIX"), QStringLiteral("ID"))) return true;

        step = QStringLiteral("정비내역의 부품출고 연결번호(CARFIX.ID)를 정리하는");
        QStringList report;
        {
            qz::db::Transaction t(conn);
            // Blank links become null before the grouping, so repairs with empty links are not
            // reported as sharing one.
            Query blank(conn, QStringLiteral("update CarFix set ID=null where ID is not null and trim(ID)=''"));
            blank.exec();
            report = separateSharedLinks(conn);
            t.commit();
        }
        step = QStringLiteral("부품출고 연결번호의 고유 색인을 만드는");
        {
            qz::db::Transaction t(conn);
            // Created in its own transaction after the separation is committed, so the index is
            // built over links that are already unique.
            conn.executeRaw(QStringLiteral("CREATE UNIQUE INDEX CARFIX_PARTSLINK ON CARFIX (ID)"));
            t.commit();
        }
        if (!report.isEmpty())
            qz::ui::MessageBox::information(
                parent, QStringLiteral("두 건 이상의 정비내역이 같은 부품출고 연결번호를 쓰고 있어서 나누었습니다.\r"
                                       "먼저 입력된 정비내역이 연결번호를 그대로 쓰고, 다른 정비내역은 자기 차량의 "
                                       "출고부품과 함께 새 연결번호를 받았습니다.\r정비 현황의 부품내역을 확인해 주십시오.\r\r")
                            + report.join(u'\r'));
        return true;
    } catch (const std::exception &e) {
        // Rolled back by the transaction guards; the next start tries again.
        qz::db::logEngineText(e, "repair parts links");
        qz::ui::MessageBox::error(parent, step + QStringLiteral(" 중에 에러가 발생하였습니다.\r\r") + qz::db::userText(e));
        return false;
    }
}
