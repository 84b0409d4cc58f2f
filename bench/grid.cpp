// The shared grid against the bare fetch it shows: a year of dispatch rows
// (60,000 by default) fetched into a query, then the same fetch shown in a
// DataGrid with the daily dispatch list's 23 columns and its seven footer sums,
// painted once (every shown cell's text decoded), then every row ticked and the
// ticked rows walked back by key as the copy and the bulk actions do (the keys in
// shown order, each located, its ID and billed amount read). Rounds alternate;
// the median of each is compared. Reading each walked row whole as the copy does
// (a dispatch record by field names) is the window's own work: it is timed apart.

#include "DispatchRows.h"
#include "Measure.h"

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/FmCarRun.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/ui/DataGrid.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using qz::bench::median;
using qz::ui::GridColumn;

namespace {

const QString kYear = QStringLiteral(
    "select * from CarMile where StartDay>=:D1 and StartDay<=:D2 order by StartDay, ID");

void bindYear(qz::db::Query &q) {
    q.bind(QStringLiteral("D1"), QStringLiteral("2025-01-01")).bind(QStringLiteral("D2"), QStringLiteral("2025-12-31"));
}

// The bare fetch: the year's rows into the query's storage.
double bareRound(qz::db::Connection &conn, int *rows) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(conn, qz::db::kStatementKey, kYear);
    bindYear(q);
    q.open();
    *rows = q.rowCount();
    return double(t.nsecsElapsed());
}

// Every row ticked, then walked back by key: the keys in shown order (what the bulk
// actions turn into IDs), each located and read. Returns the rows whose ID matched.
int tickAllAndWalk(qz::ui::DataGrid &grid, const qz::db::Query &q) {
    qz::ui::GridModel *m = grid.model();
    m->tickAll(true);
    const int id = q.fieldIndex(QStringLiteral("ID"));
    const int billed = q.fieldIndex(QStringLiteral("REQKEUM"));
    int matched = 0;
    qint64 total = 0;
    for (const QString &key : m->tickedKeys()) {
        const int row = m->rowOfKey(key);
        if (row < 0) continue;
        const int qr = m->queryRow(row);
        if (q.at(qr, id).asInt() == key.toLongLong()) ++matched;
        total += q.at(qr, billed).asMoney();
    }
    return total > 0 ? matched : -1;
}

// The copy's own reading of the ticked rows: each one whole, by field names.
double readWholeRows(qz::ui::DataGrid &grid, const qz::db::Query &q) {
    QElapsedTimer t;
    t.start();
    qint64 billed = 0;
    for (const int row : grid.model()->tickedRows()) billed += CarMileRowAt(q, grid.model()->queryRow(row)).ReqKeum;
    return billed > 0 ? double(t.nsecsElapsed()) : -1;
}

// The same fetch shown: model loaded with its sums and sort state, the grid
// painted on the screen with its footer, the current row set; then every row
// ticked and walked back.
double gridRound(qz::db::Connection &conn, qz::ui::DataGrid &grid, QString *footer, qsizetype *held, double *own,
                 double *walk, int *walked, double *whole) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(conn, qz::db::kStatementKey, kYear);
    bindYear(q);
    grid.setQuery(&q);
    qint64 fetched = 0;
    grid.reload([&] {
        q.open();
        fetched = t.nsecsElapsed();
    });
    const QPixmap shot = grid.grab();   // paints every visible cell and the footer
    const qint64 painted = t.nsecsElapsed();
    *walked = tickAllAndWalk(grid, q);
    const double ns = double(t.nsecsElapsed());
    *walk = ns - double(painted);
    *own = double(painted) - double(fetched);
    *whole = readWholeRows(grid, q);
    grid.model()->tickAll(false);   // the next round starts from a fresh search
    *footer = grid.footerText(8);
    *held = q.memoryUsage();
    grid.setQuery(nullptr);
    return ns;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 60000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;   // more for a profile
    QTextStream out(stdout);

    QTemporaryDir dir;
    qz::db::ConnectionParams p;
    p.database = dir.filePath(QStringLiteral("bench.fdb"));
    p.user = QStringLiteral("SYSDBA");
    qz::db::Connection conn;
    qz::db::Schema::createDatabase(conn, p, false);
    QElapsedTimer t;
    t.start();
    qz::bench::addDispatchRows(conn, rows);
    out << "filled " << rows << " dispatch rows in " << t.elapsed() << " ms\n" << Qt::flush;

    qz::ui::DataGrid grid;
    grid.setColumns(TFmCarRun::DayListColumns());
    grid.setKeyField(QStringLiteral("ID"));
    grid.setTickColumn(0);
    grid.setFrozenColumns(7);
    grid.setRowNumbersVisible(true);
    grid.setStyleRule([&grid](int row, int column) {
        qz::ui::CellStyle s;
        if (row >= 0 && column == 12 && grid.model()->cell(row, column).asMoney() > 0) s.text = Qt::red;
        return s;
    });
    grid.resize(1400, 800);
    grid.show();
    QApplication::processEvents();

    // Warm the page cache and the code paths once.
    int n = 0;
    QString footer;
    qsizetype held = 0;
    double own = 0, walk = 0, whole = 0;
    int walked = 0;
    bareRound(conn, &n);
    gridRound(conn, grid, &footer, &held, &own, &walk, &walked, &whole);

    std::vector<double> bare, shown, owns, walks, wholes;
    for (int round = 0; round < rounds; ++round) {
        int fetched = 0;
        bare.push_back(bareRound(conn, &fetched));
        shown.push_back(gridRound(conn, grid, &footer, &held, &own, &walk, &walked, &whole));
        owns.push_back(own);
        walks.push_back(walk);
        wholes.push_back(whole);
        if (fetched != rows || walked != rows) {
            out << "row count mismatch: fetched " << fetched << ", walked back " << walked << " of " << rows << "\n";
            return 1;
        }
    }
    // A title click on a text column and on an amount column, over the whole result.
    double sortText = 0, sortMoney = 0;
    {
        qz::db::Query q(conn, qz::db::kStatementKey, kYear);
        bindYear(q);
        grid.setQuery(&q);
        grid.reload([&] { q.open(); });
        QElapsedTimer s;
        s.start();
        grid.model()->sort(1, Qt::AscendingOrder);
        sortText = double(s.nsecsElapsed());
        s.restart();
        grid.model()->sort(8, Qt::DescendingOrder);
        sortMoney = double(s.nsecsElapsed());
        grid.model()->sort(-1);
        grid.setQuery(nullptr);
    }

    const double ratio = qz::bench::median(shown) / qz::bench::median(bare);
    out << QString::asprintf("bare fetch of %d rows (median of %d): %8.1f ms\n", rows, rounds, qz::bench::median(bare) / 1e6);
    out << QString::asprintf("shown in the grid with footers     : %8.1f ms\n", qz::bench::median(shown) / 1e6);
    out << QString::asprintf("of which the grid's own work (rows, sums, first paint): %.1f ms\n", qz::bench::median(owns) / 1e6);
    out << QString::asprintf("and every row ticked, then walked back by key (located, ID and amount read): %.1f ms\n",
                             qz::bench::median(walks) / 1e6);
    out << QString::asprintf("time ratio grid/bare fetch: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("apart: the copy reading every ticked row whole by field names: %.1f ms\n",
                             qz::bench::median(wholes) / 1e6);
    out << QString::asprintf("sorting all rows by a title click: text %.1f ms, amount %.1f ms\n", sortText / 1e6,
                             sortMoney / 1e6);
    out << QString::asprintf("rows held by the query: %.1f MB; footer sum of 청구금액 %s\n", held / 1048576.0,
                             qPrintable(footer));
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);
    return ratio <= 1.5 ? 0 : 2;
}
