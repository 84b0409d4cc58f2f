// The program's backup and restore against gbak run by hand on the same file:
// a database of ten years of dispatch rows (600,000 by default), through the
// embedded engine. The program's backup streams the engine's output into a file
// under a temporary name and renames it; its restore writes a new file, checks
// it and names it. gbak gets the login from the environment, never on its
// command line. Rounds alternate; the medians of three are compared.

#include "DispatchRows.h"
#include "Measure.h"

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "shell/DatabaseBackup.h"
#include "shell/DatabaseRestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

// Unlike the helper in Program.h, this sets a password too. The program's backup and restore take
// these parameters directly.
qz::db::ConnectionParams embedded(const QString &file) {
    qz::db::ConnectionParams p;
    p.database = file;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

// Runs gbak and returns its wall time in nanoseconds. The login goes in through ISC_USER and
// ISC_PASSWORD in the environment, so it never appears on the command line.
double gbak(const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("gbak"), args);
    // waitForFinished(-1) waits with no timeout. A crash or a nonzero exit prints gbak's stderr
    // and ends the process with 3, the same code as the program's own failures.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        QTextStream(stderr) << "gbak failed: " << p.readAllStandardError() << '\n';
        std::exit(3);
    }
    return double(t.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that isn't a number.
    const int rows = argc > 1 ? atoi(argv[1]) : 600000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 3;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("tarvo.fdb"));
    {
        qz::db::Connection conn;
        qz::db::Schema::createDatabase(conn, embedded(db), false);
        QElapsedTimer t;
        t.start();
        // 3653 days from 2016-01-01 reach 2025-12-31, which is ten full years including three leap
        // days.
        qz::bench::addDispatchRows(conn, rows, QDate(2016, 1, 1), 3653);
        // Integer division by 1 << 20 gives whole megabytes, truncated.
        out << "filled " << rows << " dispatch rows in " << t.elapsed() << " ms; database "
            << QFileInfo(db).size() / (1 << 20) << " MB\n"
            << Qt::flush;
    }
    const QString byHand = dir.filePath(QStringLiteral("byhand.fbk"));
    const QString folder = dir.filePath(QStringLiteral("program"));
    // The program's backup gets this same name on every call.
    const QString name = QStringLiteral("250301TARVO.FBK");
    // Once each, to warm the page cache.
    gbak({QStringLiteral("-b"), db, byHand});
    BackupDatabase(embedded(db), folder, name);

    std::vector<double> mine, theirs, mineRestore, theirsRestore;
    for (int r = 0; r < rounds; ++r) {
        // Removes gbak's previous output so each timed run writes a fresh file.
        QFile::remove(byHand);
        theirs.push_back(gbak({QStringLiteral("-b"), db, byHand}));
        QElapsedTimer t;
        t.start();
        // Times the whole call: streaming the engine's output, writing under a temporary name and
        // renaming.
        const BackupResult result = BackupDatabase(embedded(db), folder, name);
        mine.push_back(double(t.nsecsElapsed()));
        if (!result.ok) {
            out << "the program's backup failed: " << result.error << '\n';
            return 3;
        }

        // Each round restores to its own names, and both files are removed at the end of the
        // round, so the disk holds at most one of each.
        const QString restoredByHand = dir.filePath(QStringLiteral("byhand-%1.fdb").arg(r));
        theirsRestore.push_back(gbak({QStringLiteral("-c"), byHand, restoredByHand}));
        const QString restored = dir.filePath(QStringLiteral("program-%1.fdb").arg(r));
        BackupLog log(dir.filePath(QStringLiteral("restore.log")));
        // The restore reads the program's own backup file through this callback, which returns
        // QFile::read's result (0 at the end of the file).
        QFile in(result.file);
        in.open(QIODevice::ReadOnly);
        // Restarted after the file is opened, so only the restore itself is timed.
        t.start();
        try {
            RestoreBackupToFile(embedded(restored),
                                [&in](char *b, qsizetype n) { return qsizetype(in.read(b, n)); }, log);
        } catch (const RestoreRefused &e) {
            out << "the program's restore failed: " << e.message() << " (" << e.detail() << ")\n";
            return 3;
        }
        mineRestore.push_back(double(t.nsecsElapsed()));
        QFile::remove(restoredByHand);
        QFile::remove(restored);
    }
    // A ratio above 1 means the program took longer than gbak.
    const double backupRatio = qz::bench::median(mine) / qz::bench::median(theirs);
    const double restoreRatio = qz::bench::median(mineRestore) / qz::bench::median(theirsRestore);
    // byHand survives the last round because it is only removed at the start of a round, so both
    // sizes come from the final backups.
    out << QString::asprintf("backup file: %lld bytes (gbak's %lld)\n", QFileInfo(folder + u'/' + name).size(),
                             QFileInfo(byHand).size());
    out << QString::asprintf("gbak -b by hand (median of %d): %8.0f ms\n", rounds, qz::bench::median(theirs) / 1e6);
    out << QString::asprintf("the program's backup          : %8.0f ms\n", qz::bench::median(mine) / 1e6);
    out << QString::asprintf("gbak -c by hand               : %8.0f ms\n", qz::bench::median(theirsRestore) / 1e6);
    out << QString::asprintf("the program's restore, checked: %8.0f ms\n", qz::bench::median(mineRestore) / 1e6);
    out << QString::asprintf("backup time ratio program/gbak: %.2f (goal: at most 1.20)\n", backupRatio);
    out << QString::asprintf("restore time ratio program/gbak: %.2f (goal: at most 1.20)\n", restoreRatio);
    // Exits 0 when both ratios are within 1.2 and 2 otherwise. Failures have already returned 3.
    return backupRatio <= 1.2 && restoreRatio <= 1.2 ? 0 : 2;
}
