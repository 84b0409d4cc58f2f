/*
 * Restores a database from a backup, or copies a database file into a new file, checks the result,
 * and can swap it in for the live database. RestoreBackupToFile and CopyDatabaseToFile both write
 * to a fresh temporary name beside the target. checkAndName then runs CheckDatabaseFile on it and
 * only after that renames it into place; the temporary file is removed on any failure. A mark file
 * beside a target records the exact identity of a refused restore left in place, so a later
 * restore may replace that file and no other. SwapInDatabase shuts the live database down, renames
 * it aside and moves the new file in, and undoes the first rename when the second one fails.
 */
#include "shell/DatabaseRestore.h"

#include "platform/db/DbError.h"
#include "platform/os/SaveFile.h"
#include "platform/os/Today.h"
#include "platform/ui/Progress.h"
#include "shell/BackupPlan.h"
#include "shell/DatabaseBackup.h"
#include "upgrade/DatabaseChecks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

using qz::db::Connection;
using qz::db::ConnectionParams;
using qz::db::DbError;

namespace {

// Shown both when another attachment is counted and when the engine will not shut the database
// down.
const QString kInUse = QStringLiteral(
    "다른 PC나 프로그램이 자료를 사용하고 있어서 복구할 수 없습니다.\r다른 PC의 프로그램을 모두 종료한 뒤 다시 복구하세요.");
const QString kOlderEngine = QStringLiteral(
    "이전 프로그램(Firebird 2)의 자료라서 이 프로그램의 데이터베이스로 바로 열 수 없습니다.\r\r"
    "이전 서버의 gbak으로 백업한 뒤 이 PC에서 gbak -c 로 복구하여 사용하세요.\r(README의 \"Databases from the older program\")");

// Takes the params by value, so the caller's copy keeps its own file. Only the database file
// changes; the other connection settings stay.
ConnectionParams withFile(ConnectionParams p, const QString &file) {
    p.database = file;
    return p;
}

QString folderOf(const QString &file) { return QFileInfo(file).absolutePath(); }

// The engine of a server runs as its own user: a file the program made must be
// as reachable for it as the live database is.
void matchAccess(const QString &file, const QString &like) {
    // With no live file there is nothing to match, so the new file keeps the mode it was created
    // with.
    const QFileInfo live(like);
    if (!live.exists()) return;
    QFile::setPermissions(file, live.permissions());
    struct stat st {};
    // uid_t(-1) leaves the owner as it is and changes only the group.
    if (::stat(QFile::encodeName(like).constData(), &st) == 0) {
        // Works where this user belongs to that group; otherwise the check below says so.
        [[maybe_unused]] const int rc = ::chown(QFile::encodeName(file).constData(), uid_t(-1), st.st_gid);
    }
}

} // namespace

RestoreRefused::RestoreRefused(const QString &message, const QString &detail)
    : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}

bool DatabaseIsOnThisPc(const QString &serverName) {
    const QString s = serverName.trimmed();
    return s.isEmpty() || s.compare(QLatin1String("LOCALHOST"), Qt::CaseInsensitive) == 0;
}

void RefuseWhileOthersAttached(Connection &live) {
    if (!live.isConnected()) {
        try {
            // A database that cannot be opened is not refused here, because the attachment count
            // is only read on an open connection.
            live.connect();
        } catch (const std::exception &) {
            return;
        }
    }
    if (ReadOtherAttachments(live) > 0) throw RestoreRefused(kInUse);
}

void CheckDatabaseFile(const ConnectionParams &params) {
    Connection conn;
    conn.setParams(params);
    try {
        conn.connect();
    } catch (const DbError &e) {
        // An on-disk structure the engine cannot read gets its own message. Any other connect
        // error is reported as damaged or foreign data.
        if (e.isWrongOds()) throw RestoreRefused(kOlderEngine, e.message());
        throw RestoreRefused(QStringLiteral("복구할 자료가 손상되었거나 이 프로그램의 자료가 아니라서 열 수 없습니다."), e.message());
    }
    try {
        // The checks run in this order on one connection, and the first one that fails throws.
        if (IsDatabaseShutDown(conn))
            throw RestoreRefused(QStringLiteral("복구할 자료가 사용 중지(shutdown) 상태라서 쓸 수 없습니다."));
        if (IsAnyIndexInactive(conn))
            throw RestoreRefused(QStringLiteral("복구한 자료의 색인(index) 중에 다시 만들지 못한 것이 있어서 쓸 수 없습니다."));
        const QStringList missing = ReadMissingRequiredTables(conn);
        if (!missing.isEmpty())
            throw RestoreRefused(QStringLiteral("이 프로그램의 자료가 아닙니다. 없는 테이블: ") + missing.join(QStringLiteral(", ")));
    } catch (const DbError &e) {
        throw RestoreRefused(QStringLiteral("복구한 자료를 검사하는 중에 오류가 발생하였습니다."), e.message());
    }
}

QString UnusedFileName(const QString &folder, const QString &prefix, const QString &suffix) {
    const QDir dir(folder);
    // Counts up from 1 and returns the first name not present: prefix1suffix, then prefix2suffix
    // when that one exists.
    for (int n = 1;; ++n) {
        const QString name = dir.filePath(prefix + QString::number(n) + suffix);
        if (!QFileInfo::exists(name)) return name;
    }
}

namespace {

// The engine's last lines before a restore failed say where it stopped; the rest of
// its report (a line per table and index) is not kept.
constexpr int kLastLines = 5;

// Why the engine's restore failed, as the user is told.
QString restoreFailureText(const std::exception &e) {
    const auto *db = dynamic_cast<const DbError *>(&e);
    // Only engine errors are told apart. Anything else is reported as a failure to read the
    // restore source.
    if (!db) return QStringLiteral("복구할 자료를 읽는 중에 오류가 발생하였습니다.");
    // An I/O error is told to the user as the data folder lacking space. Any other engine error is
    // reported as a damaged or foreign backup.
    if (db->hasCode(isc_io_error))
        return QStringLiteral("복구한 자료 화일을 쓰지 못했습니다. 자료 폴더에 빈 공간이 있는지 확인하세요.");
    if (db->isConnectionLost()) return QStringLiteral("서버와 연결이 끊어져서 복구하지 못했습니다.");
    return QStringLiteral("백업 화일이 손상되었거나 이 프로그램의 백업이 아니라서 복구하지 못했습니다.");
}

QString markFileOf(const QString &file) {
    const QFileInfo info(file);
    // For /data/TARVO.FDB the mark is /data/.TARVO.FDB.restore-left, a hidden file in the same
    // folder.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".restore-left");
}

// What makes a file this very file as it was: any write, replacement or attachment
// (the engine writes its header) changes one of these. Empty for anything but a
// plain file.
QByteArray identityOf(const QString &file) {
    struct stat st {};
    // Uses lstat, not stat: a symbolic link is not a plain file and gets no identity, so a link
    // can never count as a leftover.
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // Holds the device, inode, size, and the modification and status-change times down to
    // nanoseconds. The fixed prefix makes a real identity never empty.
    return QByteArrayLiteral("restored by this program, not swapped in: ") + QByteArray::number(quint64(st.st_dev)) + ' '
           + QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) + ' '
           + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' '
           + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// Checks the file made under a temporary name and gives it the target's name;
// removes it when either fails. A leftover of a refused restore in the target's
// place (still untouched) is replaced in one step.
void checkAndName(const ConnectionParams &target, const QString &temp, BackupLog &log, bool replaceLeftover) {
    try {
        // The check runs on the temporary name, so the target name is untouched until the check
        // passes.
        CheckDatabaseFile(withFile(target, temp));
    } catch (const RestoreRefused &) {
        QFile::remove(temp);
        throw;
    }
    bool named = false;
    if (replaceLeftover && IsRefusedRestoreLeftover(target.database)) {
        // POSIX rename replaces the leftover in one step. The mark is removed only after the
        // rename succeeded.
        named = ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.database).constData()) == 0;
        if (named) ForgetRefusedRestore(target.database);
    } else {
        // Never over an existing file: one may have come meanwhile.
        named = QFile::rename(temp, target.database);
    }
    if (!named) {
        QFile::remove(temp);
        throw RestoreRefused(QStringLiteral("복구한 자료에 이름을 붙이지 못했습니다: ") + target.database);
    }
    log.line(QStringLiteral("복구 완료: ") + target.database);
}

void refuseExisting(const QString &file, bool replaceLeftover, BackupLog &log) {
    // A dangling symbolic link counts as existing too: exists() follows links and isSymLink() does
    // not.
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) return;
    if (replaceLeftover && IsRefusedRestoreLeftover(file)) {
        log.line(QStringLiteral("앞서 바꾸지 못하고 남긴 복구 자료를 새로 복구한 자료로 바꿉니다: ") + file);
        return;
    }
    // Any other existing file stops the restore before anything is written. That includes a
    // leftover when replaceLeftover is false.
    throw RestoreRefused(QStringLiteral("같은 이름의 자료 화일이 이미 있어서 복구하지 않았습니다: ") + file);
}

} // namespace

void MarkRefusedRestore(const QString &file) {
    const QByteArray identity = identityOf(file);
    if (identity.isEmpty()) return;
    // The mark is written through QSaveFile and committed only when write() reports the full line,
    // identity plus its newline.
    QSaveFile mark(markFileOf(file));
    if (mark.open(QIODevice::WriteOnly) && mark.write(identity + '\n') == identity.size() + 1) qz::os::commitWhole(mark);
}

bool IsRefusedRestoreLeftover(const QString &file) {
    const QByteArray identity = identityOf(file);
    if (identity.isEmpty()) return false;
    QFile mark(markFileOf(file));
    // readLine keeps the newline, which trimmed() drops before comparing. A missing or unreadable
    // mark means the file is not a leftover.
    return mark.open(QIODevice::ReadOnly) && mark.readLine().trimmed() == identity;
}

void ForgetRefusedRestore(const QString &file) { QFile::remove(markFileOf(file)); }

void RestoreBackupToFile(const ConnectionParams &target, const qz::db::services::Source &source, BackupLog &log,
                         bool replaceLeftover) {
    // Checked first, so a name clash is refused before any engine work starts.
    refuseExisting(target.database, replaceLeftover, log);
    // The temporary file sits beside the target, so the final rename stays within one file system.
    const QString temp = UnusedFileName(folderOf(target.database), QStringLiteral("tarvo-restore-"), QStringLiteral(".fdb"));
    log.line(QStringLiteral("복구 시작: ") + temp);
    QStringList lastLines;
    try {
        qz::db::services::restore(withFile(target, temp), source, [&](const QString &line) {
            lastLines << line;
            // Keeps a sliding window of the last kLastLines report lines: the sixth line pushes
            // out the first.
            if (lastLines.size() > kLastLines) lastLines.removeFirst();
        });
    } catch (const qz::ui::ProgressStopped &) {
        QFile::remove(temp);
        throw;
    } catch (const std::exception &e) {
        QFile::remove(temp);
        // The detail is the engine's error followed by the last report lines.
        throw RestoreRefused(restoreFailureText(e), qz::db::errorText(e) + u'\n' + lastLines.join(u'\n'));
    }
    checkAndName(target, temp, log, replaceLeftover);
}

void CopyDatabaseToFile(const ConnectionParams &target, const qz::db::services::Source &sourceRead,
                        const QString &liveFile, BackupLog &log) {
    // Passes false: a copy never replaces a leftover and always refuses an existing target.
    refuseExisting(target.database, false, log);
    const QString temp = UnusedFileName(folderOf(target.database), QStringLiteral("tarvo-restore-"), QStringLiteral(".fdb"));
    log.line(QStringLiteral("자료 화일 복사: ") + temp);
    {
        QFile out(temp);
        // NewOnly refuses a name that already exists. ok then stays false, the loop never runs,
        // and the copy is reported as failed.
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        // Reads in chunks of 1 MiB.
        std::vector<char> buffer(1 << 20);
        try {
            while (ok) {
                const qsizetype n = sourceRead(buffer.data(), qsizetype(buffer.size()));
                // A read of zero or less is taken as the end of the source.
                if (n <= 0) break;
                // A short write stops the loop, and the failure is reported after the flush step.
                ok = out.write(buffer.data(), n) == n;
            }
        } catch (const qz::ui::ProgressStopped &) {
            out.close();
            QFile::remove(temp);
            throw;
        } catch (const std::exception &e) {
            out.close();
            QFile::remove(temp);
            throw RestoreRefused(QStringLiteral("복구할 자료를 읽는 중에 오류가 발생하였습니다."), qz::db::errorText(e));
        }
        // Flushes before errorString is read, so a write error that only appears at the flush is
        // the one reported.
        ok = ok && out.flush();
        const QString error = out.errorString();
        out.close();
        if (!ok) {
            QFile::remove(temp);
            throw RestoreRefused(QStringLiteral("화일 복사시 오류가 발생 하였습니다."), error);
        }
    }
    // Done before the check, so the copy opens with the same access as the live database.
    matchAccess(temp, liveFile);
    checkAndName(target, temp, log, false);
}

ZipRestoreEntry FindZipRestoreEntry(const QString &zipPath) {
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        throw RestoreRefused(QStringLiteral("압축 화일을 열 수 없습니다: ") + zipPath);
    ZipRestoreEntry found;
    QDate newest;
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    for (const QuaZipFileInfo64 &e : entries) {
        const QString name = e.name;
        // The bare name alone: anything with a folder, a drive or a parent in it is never taken.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
            continue;
        // Zip entries keep Unix mode bits in the upper 16 bits of their external attributes. An
        // entry marked as a symbolic link is skipped.
        const quint32 mode = e.externalAttr >> 16;
        if ((mode & S_IFMT) == S_IFLNK) continue;
        // A plain TARVO.FDB entry wins at once, with the second value false. Otherwise the newest
        // dated backup name is kept, with true.
        if (name.compare(QLatin1String("TARVO.FDB"), Qt::CaseInsensitive) == 0) return {name, false};
        QDate day;
        // The comparison is strict: among dated backups the latest date wins, and of two with the
        // same date the first listed stays.
        if (backupplan::IsBackupFileName(name, &day) && (!newest.isValid() || day > newest)) {
            newest = day;
            found = {name, true};
        }
    }
    // When neither kind is found, the default-constructed entry is returned.
    return found;
}

void WithZipEntry(const QString &zipPath, const QString &entry,
                  const std::function<void(const qz::db::services::Source &)> &scope) {
    QuaZip zip(zipPath);
    // The entry name is matched case-sensitively, exactly as FindZipRestoreEntry returned it.
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(entry, QuaZip::csSensitive))
        throw RestoreRefused(QStringLiteral("압축 화일을 열 수 없습니다: ") + zipPath);
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        throw RestoreRefused(QStringLiteral("압축 화일을 풀 수 없습니다: ") + entry);
    // The source lambda borrows file, so scope must finish reading before this function returns
    // and closes the archive.
    scope([&file](char *buffer, qsizetype size) -> qsizetype {
        const qint64 n = file.read(buffer, size);
        // A read error throws. A return of zero means the entry has ended.
        if (n < 0) throw std::runtime_error(file.errorString().toStdString());
        return qsizetype(n);
    });
}

QString SwapInDatabase(Connection &live, const QString &newFile, BackupLog &log) {
    const ConnectionParams p = live.params();
    // A reconnect failure is logged, not thrown, so every exit path still tries to leave the live
    // connection open.
    const auto reopen = [&] {
        try {
            live.connect();
        } catch (const std::exception &e) {
            log.line(QStringLiteral("자료를 다시 열지 못했습니다: ") + qz::db::errorText(e));
        }
    };
    // Refuses before disconnecting, while the connection can still count the other attachments.
    RefuseWhileOthersAttached(live);
    live.disconnect();
    try {
        qz::db::services::shutDown(p);
    } catch (const std::exception &e) {
        // The live file has not moved yet, so only the connection is reopened before refusing.
        reopen();
        throw RestoreRefused(kInUse, qz::db::errorText(e));
    }
    const auto online = [&](const QString &file) {
        try {
            qz::db::services::bringOnline(withFile(p, file));
        } catch (const std::exception &e) {
            log.line(QStringLiteral("사용 재개 실패(") + file + QStringLiteral("): ") + qz::db::errorText(e));
        }
    };
    // The aside name carries the current time and a counter, as in
    // tarvo-before-restore-yyyyMMdd-HHmmss-1.fdb, in the live file's folder.
    const QString aside = UnusedFileName(folderOf(p.database),
                                         QStringLiteral("tarvo-before-restore-")
                                             + qz::os::now().toString(QStringLiteral("yyyyMMdd-HHmmss-")),
                                         QStringLiteral(".fdb"));
    // If the live file cannot be moved, it is brought back online and reopened unchanged.
    if (!QFile::rename(p.database, aside)) {
        online(p.database);
        reopen();
        throw RestoreRefused(QStringLiteral("지금 쓰는 자료 화일의 이름을 바꾸지 못해서 복구하지 않았습니다: ") + p.database);
    }
    if (!QFile::rename(newFile, p.database)) {
        // Puts the live file back under its own name before it is brought online.
        QFile::rename(aside, p.database);
        online(p.database);
        reopen();
        throw RestoreRefused(QStringLiteral("복구한 자료를 제자리에 두지 못해서 복구하지 않았습니다: ") + newFile);
    }
    // Once the new file has moved, any mark kept beside its former name no longer describes a file
    // there.
    ForgetRefusedRestore(newFile);
    // The old file stays usable where it was put.
    online(aside);
    log.line(QStringLiteral("자료 교체: ") + newFile + QStringLiteral(" -> ") + p.database + QStringLiteral(", 이전 자료: ") + aside);
    // The swap is done whether or not the connection opens at once: saying it failed
    // would leave the user working on the restored data believing it was not. A
    // connection that stays closed is opened again before the next window's work.
    reopen();
    // Returns where the previous data now lies.
    return aside;
}
