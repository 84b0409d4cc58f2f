// Opening one day's list in the daily dispatch window against the bare fetch of
// the same rows: ten years of dispatch rows (600,000 by default) and 200 rows on
// the day. The window's round is its day search as the user runs it (the query,
// the grid filled with its footer sums, the current row loaded into the entry
// fields) followed by the text of every cell of the list, as the grid shows it.
// Rounds alternate; the medians of five are compared.

#include "DispatchRows.h"
#include "Measure.h"
#include "ProgramFolder.h"

#include "dispatch/FmCarRun.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QString kDay = QStringLiteral("2026-06-15");

// What the window runs, fetched by itself.
double bareRound(qz::db::Connection &conn, int *rows) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select * From CarMile Where StartDay=:DAY Order By ID"));
    q.bind(QStringLiteral("DAY"), kDay);
    q.open();
    *rows = q.rowCount();
    return double(t.nsecsElapsed());
}

double windowRound(TFmCarRun &w, qint64 *decoded) {
    QElapsedTimer t;
    t.start();
    w.BtnSearchClick();
    const qz::ui::GridModel *m = w.GridCarFix->model();
    qint64 chars = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) chars += m->displayText(r, c).size();
    for (int c = 0; c < m->columnCount(); ++c) chars += m->footerText(c).size();
    *decoded = chars;
    return double(t.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 600000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;   // more for a profile
    QTextStream out(stdout);

    // A program folder of its own: settings for a stand-alone PC and the database.
    QTemporaryDir dir;
    qz::bench::openProgramFolder(dir.path(), [&](qz::db::Connection &conn) {
        QElapsedTimer t;
        t.start();
        qz::bench::addDispatchRows(conn, rows, QDate(2016, 1, 1), 3653);
        qz::bench::addDispatchRows(conn, 200, QDate::fromString(kDay, Qt::ISODate), 1);
        out << "filled " << rows << " dispatch rows over ten years and 200 on " << kDay << " in " << t.elapsed()
            << " ms\n"
            << Qt::flush;
    });

    auto *w = new TFmCarRun;
    w->resize(1400, 900);
    w->DeStartDay->setDateText(kDay);
    w->show();   // the first search
    QApplication::processEvents();
    if (w->GridCarFix->rowCount() != 200) {
        out << "the window lists " << w->GridCarFix->rowCount() << " rows, not 200\n";
        return 1;
    }

    // Warm the page cache and the code paths once.
    int n = 0;
    qint64 decoded = 0;
    bareRound(DM->AdoConnR, &n);
    windowRound(*w, &decoded);

    std::vector<double> bare, shown;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bareRound(DM->AdoConnR, &n));
        shown.push_back(windowRound(*w, &decoded));
        if (n != 200 || w->GridCarFix->rowCount() != 200) {
            out << "row count mismatch: " << n << " fetched, " << w->GridCarFix->rowCount() << " listed\n";
            return 1;
        }
    }
    const double ratio = qz::bench::median(shown) / qz::bench::median(bare);
    out << QString::asprintf("bare fetch of the day's 200 rows (median of %d): %7.2f ms\n", rounds, qz::bench::median(bare) / 1e6);
    out << QString::asprintf("the window's day search with every shown text : %7.2f ms (%lld characters)\n",
                             qz::bench::median(shown) / 1e6, decoded);
    out << QString::asprintf("time ratio window/bare fetch: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("footer sum of 청구금액: %s\n", qPrintable(w->GridCarFix->footerText(8)));
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);

    delete w;
    delete DM;
    return ratio <= 1.5 ? 0 : 2;
}
