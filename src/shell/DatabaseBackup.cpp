#include "shell/DatabaseBackup.h"

#include "platform/db/DbError.h"
#include "platform/db/Services.h"
#include "platform/os/SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The machine's clock, not qz::os::now(): the log says when each step really ran.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString logNameFor(const QString &fileName) {
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    return (dot > 0 ? fileName.left(dot) : fileName) + QStringLiteral(".LOG");
}

// Where the engine's database is, as the log should name it (never the password).
QString sourceText(const qz::db::ConnectionParams &p) { return qz::db::Connection::connectString(p); }

// Why a backup failed, as the user is told; the engine's own words go to the log.
const QString kNoRoom = QStringLiteral("백업 화일을 끝까지 쓰지 못했습니다. 백업할 곳에 빈 공간이 있는지 확인하세요.");
const QString kCannotCreate = QStringLiteral("백업 화일을 만들 수 없습니다. 백업 폴더에 쓸 수 있는지 확인하세요.");
const QString kSourceUnreadable = QStringLiteral(
    "자료 화일을 열 수 없어서 백업하지 못했습니다. 자료 화일이 손상되었거나 사용 중지(shutdown) 상태일 수 있습니다.");
const QString kServerLost = QStringLiteral("서버와 연결할 수 없어서 백업하지 못했습니다.");
const QString kNoBackupWritten = QStringLiteral("백업 도구가 끝났다고 했으나 백업 화일이 없습니다.");
const QString kEngineFailed = QStringLiteral("백업 도구가 오류를 알려서 백업하지 못했습니다.");

// A write of the backup's bytes that this process could not make (no room, a size limit).
class WriteFailed : public std::runtime_error {
public:
    explicit WriteFailed(const QString &why) : std::runtime_error(why.toStdString()) {}
};

QString failureText(const std::exception &e) {
    if (dynamic_cast<const WriteFailed *>(&e)) return kNoRoom;
    const auto *db = dynamic_cast<const qz::db::DbError *>(&e);
    if (!db) return kEngineFailed;
    if (db->hasCode(isc_gbak_disk_space_ex) || db->hasCode(isc_gbak_write_error)) return kNoRoom;
    if (db->hasCode(isc_gbak_open_bkup_error)) return kCannotCreate;
    if (db->hasCode(isc_io_error) || db->hasCode(isc_bad_db_format) || db->hasCode(isc_shutdown) || db->isWrongOds())
        return kSourceUnreadable;
    if (db->isConnectionLost()) return kServerLost;
    return kEngineFailed;
}

} // namespace

BackupLog::BackupLog(const QString &preferredPath) {
    m_file.setFileName(preferredPath);
    if (QDir().mkpath(QFileInfo(preferredPath).absolutePath())
        && m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    m_file.setFileName(QDir::temp().filePath(QStringLiteral("qintreze-") + QFileInfo(preferredPath).fileName()));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // Nowhere to write: the caller still shows the error itself.
    }
}

void BackupLog::line(const QString &text) {
    if (!m_file.isOpen()) return;
    m_file.write((now() + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
    m_file.flush();
}

void BackupLog::detail(const QString &text) {
    for (const QString &l : text.split(u'\n', Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty()) line(QStringLiteral("  ") + l.trimmed());
}

BackupResult BackupDatabase(const qz::db::ConnectionParams &source, const QString &folder, const QString &fileName,
                            const std::function<void(qint64)> &progress) {
    BackupResult r;
    r.file = QDir(folder).filePath(fileName);
    BackupLog log(QDir(folder).filePath(logNameFor(fileName)));
    r.log = log.path();
    log.line(QStringLiteral("백업 시작: ") + sourceText(source) + QStringLiteral(" -> ") + r.file);

    const auto fail = [&](const QString &why, const QString &detail) {
        r.ok = false;
        r.error = why;
        r.detail = detail.trimmed();
        log.line(QStringLiteral("백업 실패: ") + why);
        log.detail(r.detail);
        if (QFileInfo::exists(r.file)) log.line(QStringLiteral("이전 백업 화일은 그대로 둡니다: ") + r.file);
        return r;
    };

    if (!QDir().mkpath(folder)) return fail(QStringLiteral("백업 폴더를 만들 수 없습니다: ") + folder, {});
    if (source.host.trimmed().isEmpty()) {
        // The embedded engine writes as this process: straight into a temporary name.
        QString temp;
        for (int n = 1; temp.isEmpty() || QFileInfo::exists(temp); ++n)
            temp = r.file + QStringLiteral(".part%1").arg(n);
        QStringList report;
        try {
            report = qz::db::services::backupToFile(source, temp, [&] {
                if (progress) progress(0);
            });
        } catch (const std::exception &e) {
            QFile::remove(temp);
            return fail(failureText(e), qz::db::errorText(e));
        }
        const QFileInfo written(temp);
        if (!written.isFile() || written.size() == 0) {
            // The engine said it was done, yet no backup is there: its report, if any, says why.
            QFile::remove(temp);
            return fail(kNoBackupWritten, (report.isEmpty() ? QStringLiteral("-") : report.join(u'\n')) + u'\n' + temp);
        }
        r.bytes = written.size();
        // Replaces an earlier file of the name in one step.
        if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(r.file).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(strerror(errno));
            QFile::remove(temp);
            return fail(QStringLiteral("백업한 화일에 이름을 붙이지 못했습니다: ") + r.file, why);
        }
    } else {
        QSaveFile out(r.file);
        // Never written in place: the old file stays until the new one is complete.
        out.setDirectWriteFallback(false);
        if (!out.open(QIODevice::WriteOnly)) return fail(kCannotCreate, out.errorString());
        try {
            r.bytes = qz::db::services::backup(source, [&](const char *data, qsizetype size) {
                if (out.write(data, size) != size) throw WriteFailed(out.errorString());
                if (progress) progress(out.pos());
            });
        } catch (const std::exception &e) {
            out.cancelWriting();
            return fail(failureText(e), qz::db::errorText(e));
        }
        // The last bytes reach the disk only now: a disk full at the very end fails it too.
        if (!qz::os::commitWhole(out, r.bytes)) return fail(kNoRoom, out.errorString());
    }
    r.ok = true;
    log.line(QStringLiteral("백업 완료: %1 바이트").arg(r.bytes));
    return r;
}
