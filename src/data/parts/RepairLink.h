#pragma once

#include <QString>

namespace qz::db {
class Connection;
}

// The parts link of a repair (CarFix.ID): "YYYY-MM-DD-NNNNN", the issue date and
// a serial of that date. It is empty (NULL) until the first part is issued to the
// repair; every part issued to it (BupumUse.ID) carries it. A unique index keeps
// one link to one repair, and a new link is drawn above every link of its date in
// the repairs and in the issued parts, so that parts left behind by a deleted
// repair never pass to a new one.

// The repair a parts issue writes to, as it stands inside the save's transaction.
struct RepairForIssue {
    bool found = false;   // false: another PC deleted the repair
    QString link;         // the link the issued part takes
    QString carNo;        // the repair's vehicle, which the issued part takes
    bool moved = false;   // the link was moved to the issue date
};

// Reads the repair by its key inside the caller's transaction and gives it the
// link of `day`: a new one while it has none (set only where it is still empty:
// another PC may have issued the first part meanwhile, and then its link is
// taken); a link of another date is moved to a new link of `day`, with every part
// issued under it (their own dates stay). Two PCs drawing the same link: the
// second takes the next serial. Everything is undone with the transaction.
RepairForIssue ChangeRepairLinkForIssue(qz::db::Connection &conn, qint64 fixId, const QString &day);

// The first part of a link's text: its date.
QString LinkDay(const QString &link);
