#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qz::db {

// The engine's own backup and restore (what gbak does), through its services
// manager: the server's on a host, the embedded engine's for a local file. The
// backup's bytes travel through this process, so the file is always written by
// the program's user, never by the server's account; no password is put on a
// command line. Every function throws DbError (the engine's text) on failure.
//
// `params` names the database (`database`), the host (empty: embedded), the port
// and the login, as a connection would.
namespace services {

// Receives the backup's bytes in order. A callback may throw to stop the backup
// (the exception is passed on after the services manager is let go).
using Sink = std::function<void(const char *data, qsizetype size)>;
// Fills `buffer` with up to `size` bytes of the backup to restore; 0 at its end.
using Source = std::function<qsizetype(char *buffer, qsizetype size)>;
// A line of the restore's report ("gbak:restoring table CARMILE").
using LineLog = std::function<void(const QString &line)>;

// Streams a backup of the database to `sink`; returns the number of bytes.
qint64 backup(const ConnectionParams &params, const Sink &sink);
// The embedded engine only (it runs in this process, as this user): writes the
// backup straight into `file`, which it creates or replaces. `tick` is called
// about once a second while it works (it may throw to stop the wait). Returns
// what the engine reported besides (nothing when all went well).
QStringList backupToFile(const ConnectionParams &params, const QString &file, const std::function<void()> &tick = {});

// Creates the new database file `params.database` (it must not exist) from a
// backup read from `source`. The report's lines go to `log`.
void restore(const ConnectionParams &params, const Source &source, const LineLog &log);

// Full shutdown of the database for a maintenance step that needs it alone
// (the swap of a restored file): refused, and nothing changes, while any other
// attachment is open.
void shutDown(const ConnectionParams &params);
// Back to normal operation after shutDown().
void bringOnline(const ConnectionParams &params);

} // namespace services
} // namespace qz::db
