#include "shell/DatabaseBackup.h"

#include "platform/db/DbError.h"
#include "platform/db/Services.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString logNameFor(const QString &fileName) {
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    return (dot > 0 ? fileName.left(dot) : fileName) + QStringLiteral(".LOG");
}

// Where the engine's database is, as the log should name it (never the password).
QString sourceText(const qz::db::ConnectionParams &p) { return qz::db::Connection::connectString(p); }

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

BackupResult BackupDatabase(const qz::db::ConnectionParams &source, const QString &folder, const QString &fileName,
                            const std::function<void(qint64)> &progress) {
    BackupResult r;
    r.file = QDir(folder).filePath(fileName);
    BackupLog log(QDir(folder).filePath(logNameFor(fileName)));
    r.log = log.path();
    log.line(QStringLiteral("백업 시작: ") + sourceText(source) + QStringLiteral(" -> ") + r.file);

    const auto fail = [&](const QString &why) {
        r.ok = false;
        r.error = why;
        log.line(QStringLiteral("백업 실패: ") + why);
        if (QFileInfo::exists(r.file)) log.line(QStringLiteral("이전 백업 화일은 그대로 둡니다: ") + r.file);
        return r;
    };

    if (!QDir().mkpath(folder)) return fail(QStringLiteral("백업 폴더를 만들 수 없습니다: ") + folder);
    if (source.host.trimmed().isEmpty()) {
        // The embedded engine writes as this process: straight into a temporary name.
        QString temp;
        for (int n = 1; temp.isEmpty() || QFileInfo::exists(temp); ++n)
            temp = r.file + QStringLiteral(".part%1").arg(n);
        try {
            qz::db::services::backupToFile(source, temp, [&] {
                if (progress) progress(0);
            });
        } catch (const std::exception &e) {
            QFile::remove(temp);
            return fail(qz::db::errorText(e));
        }
        r.bytes = QFileInfo(temp).size();
        // Replaces an earlier file of the name in one step.
        if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(r.file).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(strerror(errno));
            QFile::remove(temp);
            return fail(why);
        }
    } else {
        QSaveFile out(r.file);
        // Never written in place: the old file stays until the new one is complete.
        out.setDirectWriteFallback(false);
        if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
        try {
            r.bytes = qz::db::services::backup(source, [&](const char *data, qsizetype size) {
                if (out.write(data, size) != size) throw std::runtime_error(out.errorString().toStdString());
                if (progress) progress(out.pos());
            });
        } catch (const std::exception &e) {
            out.cancelWriting();
            return fail(qz::db::errorText(e));
        }
        if (!out.commit()) return fail(out.errorString());
    }
    r.ok = true;
    log.line(QStringLiteral("백업 완료: %1 바이트").arg(r.bytes));
    return r;
}
