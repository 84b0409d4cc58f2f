#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace qz::db {
class Connection;
}

// Older databases brought up to what the program reads and writes, by numbered
// steps that run once, at start-up, right after the connection opens.
//
// The database keeps its version in one row (table DBVERSION): the number of the
// last step it has been through. A database made by db/schema.sql starts at the
// current version; one without the row (the older program's, or one made before
// the row existed) goes through every step, and each step first looks at what the
// database has, so one that holds part of it already is fine.
//
// Each step runs in a transaction of its own that first locks the version row and
// commits the step's changes together with the new version: a step that fails
// leaves the database as it was before that step, and a second PC starting at the
// same moment waits for the lock, then sees the new version and does not run the
// step again.
//
// A step may end "not possible yet" (a ledger that holds a key twice cannot get its
// unique index until someone resolves it): it is kept in the row's WAITING list,
// the later steps go on, and every start tries it again until it is done. What it
// leaves undone is visible in the database itself (no unique index: adding to that
// ledger is refused by the key writer), so no window needs to know about it.

enum class UpgradeNoticeKind {
    Information,
    Warning,
};

// What a step has to tell the user; the start-up shows it.
struct UpgradeNotice {
    UpgradeNoticeKind kind = UpgradeNoticeKind::Information;
    QString text;
};

struct UpgradeStepOutcome {
    bool waiting = false;   // not possible yet: tried again at the next start
    QList<UpgradeNotice> notices;
};

struct UpgradeStep {
    int number = 0;
    QString name;   // Korean: what the step does, named in the message of a failure
    // Runs inside the step's transaction. Throws the database's error when it fails.
    std::function<UpgradeStepOutcome(qz::db::Connection &)> run;
    // A failure stops the start-up, except for a step only speed depends on: that
    // one is logged and waits for the next start.
    bool waitsOnFailure = false;
};

// The program's steps in their order; numbers are never reused or renumbered.
const std::vector<UpgradeStep> &SchemaUpgradeSteps();
// The number of the last step: what db/schema.sql writes into a new database.
int CurrentSchemaVersion();

struct UpgradeResult {
    bool ok = true;
    int failedStep = 0;             // the step that stopped it, when !ok
    QString message;                // Korean, for the user, when !ok
    QList<UpgradeNotice> notices;   // from the steps that ran, in their order
    QList<int> ran;                 // steps this start went through (done or waiting)
};

struct UpgradeOptions {
    // Called each time another PC holds the version row (attempt 0, 1, ...);
    // returning false gives up, which stops the start-up. Unset: wait a fifth of a
    // second between attempts, for up to two minutes.
    std::function<bool(int attempt)> whileLocked;
};

// Brings the database to the current version with the program's steps. Never
// throws; on a database that is current it only reads the version row.
UpgradeResult UpgradeDatabase(qz::db::Connection &conn, const UpgradeOptions &options = {});

// The same with steps of the caller's (tests put a failing one in).
UpgradeResult RunUpgradeSteps(qz::db::Connection &conn, const std::vector<UpgradeStep> &steps,
                              const UpgradeOptions &options = {});

// The version row as it is: -1 when the database has none yet.
struct SchemaVersion {
    int version = -1;
    QList<int> waiting;
};
SchemaVersion ReadSchemaVersion(qz::db::Connection &conn);
