#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Services.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class BackupLog;

// Restoring the database: a backup or a copied database file becomes a new file
// beside the live one, is opened and checked, and only then takes the live
// file's place (the live file is renamed aside and kept). Nothing is ever
// written over the live database, and nothing is swapped while another PC or
// program holds it.

// A restore that cannot go on; message() is the Korean text for the user, detail()
// the engine's or the system's own words for the log (never shown). Whoever catches
// it and tells the user records both in the log.
class RestoreRefused : public std::runtime_error {
public:
    explicit RestoreRefused(const QString &message, const QString &detail = {});
    const QString &message() const { return m_message; }
    const QString &detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};


// The database lives on this PC: a stand-alone PC (no server name) or the server
// PC ("LOCALHOST"). A client PC must not restore what another PC serves.
bool DatabaseIsOnThisPc(const QString &serverName);

// Refuses (RestoreRefused) while another PC or program has the database open. A
// connection that was lost is opened again to look; where it cannot be opened (a
// damaged database is a reason to restore), the swap's shutdown still refuses while
// anyone holds the file.
void RefuseWhileOthersAttached(qz::db::Connection &live);

// Opens the database file through the engine (as `params` says) and checks that
// it is online, has no inactive index and holds the program's tables. Throws
// RestoreRefused with the reason; a file of the older program's engine gets the
// conversion note.
void CheckDatabaseFile(const qz::db::ConnectionParams &params);

// A name for a new file in the folder of `beside` that does not exist yet:
// `prefix` + a serial + `suffix`.
QString UnusedFileName(const QString &folder, const QString &prefix, const QString &suffix);

// Restores a backup into `target.database`: the engine writes a temporary file in
// the same folder, which is checked and then renamed to the target. On failure
// nothing is left behind, and RestoreRefused carries the engine's words (its last
// lines of report) as its detail; `log` records what was done. The target must not
// exist, except, with `replaceLeftover`, as a file that an earlier restore of this
// program left there when its swap was refused (see MarkRefusedRestore), untouched
// since: that one is replaced in one step once the new file is checked.
void RestoreBackupToFile(const qz::db::ConnectionParams &target, const qz::db::services::Source &source, BackupLog &log,
                         bool replaceLeftover = false);

// A restored file that was to become the database but was refused (another PC came
// in, the swap failed) stays where it is. The mark, a hidden file beside it, says it
// is this program's own output and holds the file's identity (device, inode, size,
// times), so that it stops counting as soon as anything else writes, replaces or
// opens the file: a file a user put there, or the one in use, is never taken for it.
void MarkRefusedRestore(const QString &file);
bool IsRefusedRestoreLeftover(const QString &file);
void ForgetRefusedRestore(const QString &file);

// A file that holds a whole database (a copy of the data folder's file) copied to
// `target` in the same way: a temporary name first, checked, then renamed.
// `sourceRead` reads the copy's bytes (0 at its end).
void CopyDatabaseToFile(const qz::db::ConnectionParams &target, const qz::db::services::Source &sourceRead,
                        const QString &liveFile, BackupLog &log);

// What a ZIP archive offers for a restore: its entry named TARVO.FDB (a copy of
// the database), else its newest entry named yyMMddTARVO.FBK (a backup). Entries
// are taken by that bare name alone: names with folders, "..", absolute names and
// links are never used. Empty `entry` when there is none.
struct ZipRestoreEntry {
    QString entry;
    bool isBackup = false;
};
ZipRestoreEntry FindZipRestoreEntry(const QString &zipPath);
// Reads one entry of the archive as a source of bytes, within `scope`.
void WithZipEntry(const QString &zipPath, const QString &entry,
                  const std::function<void(const qz::db::services::Source &read)> &scope);

// Puts the checked file `newFile` in the live database's place: the connection is
// closed, the database shut down (refused while anyone else is attached), the live
// file renamed aside, the new one renamed in, and the connection opened again on
// it (a failure to open it is logged: the swap stands). Returns the name the old
// file was kept under. On failure the live database is back as it was, the
// connection open again, and RestoreRefused says why.
QString SwapInDatabase(qz::db::Connection &live, const QString &newFile, BackupLog &log);
