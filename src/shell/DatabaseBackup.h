#pragma once

#include "platform/db/Connection.h"

#include <QFile>
#include <QString>
#include <functional>

// A log of backup and restore work: each attempt appends what it did and how it
// ended, with the time. Kept beside the backup; when that folder cannot take it
// (missing, not writable) the log goes to the system's temporary folder instead,
// so that a failure can always be looked up.
class BackupLog {
public:
    explicit BackupLog(const QString &preferredPath);
    void line(const QString &text);
    // The engine's or the system's own account of a failure, one indented line each.
    void detail(const QString &text);
    QString path() const { return m_file.fileName(); }

private:
    QFile m_file;
};

struct BackupResult {
    bool ok = false;
    QString file;    // the backup written
    QString log;     // where this attempt is recorded
    QString error;   // why it failed, in Korean for the user
    QString detail;  // the engine's or the system's own words for it, for the log
    qint64 bytes = 0;
};

// Backs the database up into folder/fileName (the folder is made when missing).
// The backup is written into a temporary file in that folder, which takes the
// name only when the backup finished without error: a failure (no room, no
// folder, an engine error) leaves an earlier file of that name as it was. Through
// a server the engine's output streams into this process, which writes the file
// as the office user; the embedded engine runs in this process and writes it
// itself. The log is fileName with ".LOG" in place of its extension.
// `progress(bytes)` is told as the work goes on (bytes so far, or 0 where the
// engine writes); it may throw to stop the backup (reported as a failure).
BackupResult BackupDatabase(const qz::db::ConnectionParams &source, const QString &folder, const QString &fileName,
                            const std::function<void(qint64 bytes)> &progress = {});
