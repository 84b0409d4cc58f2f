// A month of the repair window against the bare fetch of the same rows: 200
// vehicles with a year of repair, fuel and other-expense rows (about 100,000), one
// in ten repairs with parts issued to it. The repair window lists one day, so a
// month's repairs are opened as the user does it, day after day: each day's search
// (the list, the first repair loaded into the fields, its parts beneath the list)
// and the text of every cell shown. The bare round fetches the same rows with the
// window's own statements: each day's repairs and the parts of the first one. Rounds alternate; the medians of five are
// compared.

#include "CostYear.h"
#include "Measure.h"
#include "ProgramFolder.h"

#include "data/fleet/CostRecords.h"
#include "fleet/FmCarFix.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

const QDate kYear(2025, 1, 1);
const QDate kMonth(2025, 6, 1);

void fill(qz::db::Connection &conn, int vehicles, int perTable) {
    QRandomGenerator rnd(20);
    qz::db::Transaction t(conn);
    qz::db::Query parts(conn, qz::db::kStatementKey, QStringLiteral("insert into BupumUse (WORKDAY, ID, SNAME, SSIZE, SNUM, SDANGA, SKEUM) "
                                             "values (:D, :ID, '오일필터', 'F-10', 2, 15000, 30000)"));
    QHash<QString, int> serials;
    int repairs = 0;
    // One repair in ten has a part issued to it.
    qz::bench::fillCostYear(conn, kYear, vehicles, perTable, rnd, [&](qint64 id, const QString &day) {
        if (repairs++ % 10 != 0) return;
        const QString link = day + QStringLiteral("-%1").arg(++serials[day], 5, 10, QLatin1Char('0'));
        qz::db::Query set(conn, qz::db::kStatementKey, QStringLiteral("update CarFix set ID=:ID where FIXID=:K"));
        set.bind(QStringLiteral("ID"), link).bindInt(QStringLiteral("K"), id);
        set.exec();
        parts.bind(QStringLiteral("D"), day).bind(QStringLiteral("ID"), link);
        parts.exec();
    });
    t.commit();
}

QStringList monthDays() {
    QStringList days;
    for (QDate d = kMonth; d.month() == kMonth.month(); d = d.addDays(1)) days << d.toString(Qt::ISODate);
    return days;
}

double bareRound(qz::db::Connection &conn, int *rows) {
    QElapsedTimer t;
    t.start();
    *rows = 0;
    // Prepared statements, as the window keeps its own: the day's repairs, and the
    // parts issued to the first of them, which the window shows beneath the list.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select * From CarFix Where WorkDay=:DAY Order By CarNo,FixID"));
    qz::db::Query parts(conn, qz::db::kStatementKey, QStringLiteral("select ID,SNAME,SSIZE,SDANGA,SNUM,SKEUM from BupumUse where ID=:ID "
                                             "Order By SNAME"));
    for (const QString &day : monthDays()) {
        q.close();
        q.bind(QStringLiteral("DAY"), day);
        q.open();
        *rows += q.rowCount();
        if (q.rowCount() > 0) {
            parts.close();
            parts.bind(QStringLiteral("ID"), q.field(QStringLiteral("ID")).asText());
            parts.open();
        }
    }
    return double(t.nsecsElapsed());
}

double windowRound(TFmCarFix &w, int *rows, qint64 *decoded) {
    QElapsedTimer t;
    t.start();
    *rows = 0;
    qint64 chars = 0;
    for (const QString &day : monthDays()) {
        w.DeWorkDay->setDateText(day);
        w.BtnSearchClick();
        for (const qz::ui::DataGrid *grid : {w.GridCarFix, w.DBGridEh1}) {
            const qz::ui::GridModel *m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c) chars += m->displayText(r, c).size();
        }
        *rows += w.GridCarFix->rowCount();
    }
    *decoded = chars;
    return double(t.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int perTable = argc > 1 ? atoi(argv[1]) : 33400;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;   // more for a profile
    QTextStream out(stdout);

    QTemporaryDir dir;
    qz::bench::openProgramFolder(dir.path(), [&](qz::db::Connection &conn) {
        QElapsedTimer t;
        t.start();
        fill(conn, 200, perTable);
        out << "filled 200 vehicles with " << 3 * perTable << " repair, fuel and expense rows of "
            << kYear.year() << " in " << t.elapsed() << " ms\n"
            << Qt::flush;
    });

    auto *w = new TFmCarFix;
    w->resize(1400, 900);
    w->DeWorkDay->setDateText(kMonth.toString(Qt::ISODate));
    w->show();   // the first search
    QApplication::processEvents();

    int bareRows = 0, shownRows = 0;
    qint64 decoded = 0;
    bareRound(DM->AdoConnR, &bareRows);   // warm the page cache and the code paths
    windowRound(*w, &shownRows, &decoded);

    std::vector<double> bare, shown;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bareRound(DM->AdoConnR, &bareRows));
        shown.push_back(windowRound(*w, &shownRows, &decoded));
        if (bareRows != shownRows || bareRows == 0) {
            out << "row count mismatch: " << bareRows << " fetched, " << shownRows << " listed\n";
            return 1;
        }
    }
    const double ratio = qz::bench::median(shown) / qz::bench::median(bare);
    out << QString::asprintf("repairs of June, %d days: %d rows\n", int(monthDays().size()), bareRows);
    out << QString::asprintf("bare fetch of the days' rows (median of %d)        : %7.2f ms\n", rounds, qz::bench::median(bare) / 1e6);
    out << QString::asprintf("the window's day searches with every shown text   : %7.2f ms (%lld characters)\n",
                             qz::bench::median(shown) / 1e6, decoded);
    out << QString::asprintf("time ratio window/bare fetch: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);

    delete w;
    delete DM;
    return ratio <= 1.5 ? 0 : 2;
}
