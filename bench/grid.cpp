// The shared grid against the bare fetch it shows: a year of dispatch rows
// (60,000 by default) fetched into a query, then the same fetch shown in a
// DataGrid with the daily dispatch list's 23 columns and its seven footer sums,
// painted once (every shown cell's text decoded). Rounds alternate; the median
// of each is compared.

#include "DispatchRows.h"
#include "Measure.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/ui/DataGrid.h"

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

QList<GridColumn> dispatchColumns() {
    auto text = [](const char16_t *f, const char16_t *t, int w) {
        return GridColumn::text(QString::fromUtf16(f), QString::fromUtf16(t), w);
    };
    auto money = [](const char16_t *f, const char16_t *t) {
        return GridColumn::money(QString::fromUtf16(f), QString::fromUtf16(t)).sum();
    };
    return {
        GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("배차일자")).footerLabel(QStringLiteral("합계")),
        text(u"ENTERNAME", u"거래처명", 130), text(u"TON", u"톤수", 80), text(u"JOBTIME", u"작업시간", 60),
        text(u"JOBSPOT", u"작업장소", 150), text(u"JOBDETAIL", u"작업내용", 150), text(u"CARNO", u"차량번호", 90),
        text(u"WORKMAN", u"기사", 60), money(u"REQKEUM", u"청구금액"),
        GridColumn::tick(QStringLiteral("CVAT"), QStringLiteral("부가세")), money(u"VATKEUM", u"세액"),
        money(u"SUKEUM", u"수금액"), money(u"MISUKEUM", u"미수금"), money(u"PAYKEUM", u"지급금액"),
        text(u"PAYYN", u"지급완료", 50).align(Qt::AlignCenter), money(u"REQFEE", u"수수료"),
        GridColumn::date(QStringLiteral("MYUNGDAY"), QStringLiteral("명세서")),
        GridColumn::date(QStringLiteral("TAXDAY"), QStringLiteral("계산서")), text(u"BALJUCH", u"협력사명", 90),
        text(u"SMBIGO", u"비고", 90), text(u"BIGO", u"메모", 150),
        GridColumn::date(QStringLiteral("SUDAY"), QStringLiteral("수금일자")),
        GridColumn::date(QStringLiteral("PAYDAY"), QStringLiteral("지급일자")),
    };
}

// The bare fetch: the year's rows into the query's storage.
double bareRound(qz::db::Connection &conn, int *rows) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(conn, kYear);
    bindYear(q);
    q.open();
    *rows = q.rowCount();
    return double(t.nsecsElapsed());
}

// The same fetch shown: model loaded with its sums and sort state, the grid
// painted on the screen with its footer, the current row set.
double gridRound(qz::db::Connection &conn, qz::ui::DataGrid &grid, QString *footer, qsizetype *held, double *own) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(conn, kYear);
    bindYear(q);
    grid.setQuery(&q);
    qint64 fetched = 0;
    grid.reload([&] {
        q.open();
        fetched = t.nsecsElapsed();
    });
    const QPixmap shot = grid.grab();   // paints every visible cell and the footer
    const double ns = double(t.nsecsElapsed());
    *own = ns - double(fetched);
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
    grid.setColumns(dispatchColumns());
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
    double own = 0;
    bareRound(conn, &n);
    gridRound(conn, grid, &footer, &held, &own);

    std::vector<double> bare, shown, owns;
    for (int round = 0; round < 5; ++round) {
        int fetched = 0;
        bare.push_back(bareRound(conn, &fetched));
        shown.push_back(gridRound(conn, grid, &footer, &held, &own));
        owns.push_back(own);
        if (fetched != rows) {
            out << "row count mismatch: " << fetched << " of " << rows << "\n";
            return 1;
        }
    }
    // A title click on a text column and on an amount column, over the whole result.
    double sortText = 0, sortMoney = 0;
    {
        qz::db::Query q(conn, kYear);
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

    const double ratio = median(shown) / median(bare);
    out << QString::asprintf("bare fetch of %d rows (median of 5): %8.1f ms\n", rows, median(bare) / 1e6);
    out << QString::asprintf("shown in the grid with footers     : %8.1f ms\n", median(shown) / 1e6);
    out << QString::asprintf("of which the grid's own work (rows, sums, first paint): %.1f ms\n", median(owns) / 1e6);
    out << QString::asprintf("time ratio grid/bare fetch: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("sorting all rows by a title click: text %.1f ms, amount %.1f ms\n", sortText / 1e6,
                             sortMoney / 1e6);
    out << QString::asprintf("rows held by the query: %.1f MB; footer sum of 청구금액 %s\n", held / 1048576.0,
                             qPrintable(footer));
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);
    return ratio <= 1.5 ? 0 : 2;
}
