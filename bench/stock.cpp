// The stock list against the database work it stands on: 5,000 registered parts with ten
// years of purchases and of parts issued to repairs (about 500,000 rows by default), the
// stock as of today as the user searches it in the stock window ("부품별 재고 현황": the
// figures, the name order, the grid filled and painted), beside one GROUP BY query that
// fetches the same figures (opening stock, purchases and issues of every part, each
// table read once and summed in a single grouping). Five rounds alternate which goes
// first; the medians are compared (goal: at most 1.5).
// `stock [rows] [parts]`.

#include "Measure.h"
#include "Program.h"

#include "parts/FmJaeKo.h"
#include "data/parts/PartStock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <random>
#include <vector>

using qz::bench::median;

namespace {

QString partCode(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

void fill(qz::db::Connection &conn, int rows, int parts) {
    static const QStringList names = {QStringLiteral("오일필터"), QStringLiteral("브레이크 패드"), QStringLiteral("에어필터"),
                                      QStringLiteral("유압호스"), QStringLiteral("와이어로프"), QStringLiteral("베어링")};
    std::mt19937 rng(23);
    conn.startTransaction();
    qz::db::Query part(conn, qz::db::kStatementKey, QStringLiteral("insert into Bupum (SCODE, SBUNRYU, SNAME, SSIZE, MAEIPGA, INIJAEGO, PROJAEGO) "
                                            "values (:C, '엔진', :N, 'S-1', 1000, :I, 10)"));
    for (int i = 0; i < parts; ++i) {
        part.bind(QStringLiteral("C"), partCode(i)).bind(QStringLiteral("N"), QStringLiteral("%1 %2").arg(names.at(i % names.size())).arg(i));
        if (i % 10 == 0) part.bindNull(QStringLiteral("I"));   // older rows without an opening stock
        else part.bindInt(QStringLiteral("I"), qint64(rng() % 50));
        part.exec();
    }
    conn.commit();

    const QDate first = QDate::currentDate().addYears(-10);
    const auto day = [&] { return first.addDays(qint64(rng() % 3653)).toString(QStringLiteral("yyyy-MM-dd")); };
    qz::db::Query buy(conn, qz::db::kStatementKey, QStringLiteral("insert into BupumOrder (WORKDAY, CUSTNO, CUSTCOM, SBUNRYU, SCODE, SNAME, SSIZE, "
                                           "SDANGA, SNUM, SKEUM) values (:D, '2016-01-01-00001', '한빛부품', '엔진', :C, "
                                           "'부품', 'S-1', 1000, :Q, :A)"));
    qz::db::Query repair(conn, qz::db::kStatementKey, QStringLiteral("insert into CarFix (WORKDAY, CARNO, CARNAME, FIXMONEY, ID, USERNO) values (:D, "
                                              "'경기12가3456', '크레인', 0, :L, 'MASTER')"));
    qz::db::Query use(conn, qz::db::kStatementKey, QStringLiteral("insert into BupumUse (WORKDAY, ID, SBUNRYU, SCODE, SNAME, SSIZE, SNUM, SDANGA, "
                                           "SKEUM, CARNO, USERNO) values (:D, :L, '엔진', :C, '부품', 'S-1', :Q, 1000, :A, "
                                           "'경기12가3456', 'MASTER')"));
    conn.startTransaction();
    int repairs = 0;
    QString link, linkDay;
    for (int i = 0; i < rows; ++i) {
        const qint64 q = 1 + qint64(rng() % 9);
        const QString code = partCode(int(rng() % quint32(parts)));
        if (i % 2 == 0) {
            buy.bind(QStringLiteral("D"), day()).bind(QStringLiteral("C"), code).bindInt(QStringLiteral("Q"), q * 2)
                .bindMoney(QStringLiteral("A"), q * 2000).exec();
        } else {
            // About three parts per repair; a few issues lost their repair.
            if (link.isEmpty() || rng() % 3 == 0) {
                linkDay = day();
                link = QStringLiteral("%1-%2").arg(linkDay).arg(++repairs, 5, 10, QLatin1Char('0'));
                if (rng() % 100 != 0) repair.bind(QStringLiteral("D"), linkDay).bind(QStringLiteral("L"), link).exec();
            }
            use.bind(QStringLiteral("D"), linkDay).bind(QStringLiteral("L"), link).bind(QStringLiteral("C"), code)
                .bindInt(QStringLiteral("Q"), q).bindMoney(QStringLiteral("A"), q * 1000).exec();
        }
        if (i % 20000 == 19999) {
            conn.commit();
            conn.startTransaction();
        }
    }
    conn.commit();
}

// The user's search: "검 색(F2)" clicked, the grid painted.
double windowSearch(TFmJaeKo *w, int *rows, qint64 *stock) {
    QElapsedTimer t;
    t.start();
    w->SearchBtn->click();
    const QPixmap shot = w->GridJaeKo->grab();
    const double ns = double(t.nsecsElapsed());
    *rows = w->GridJaeKo->rowCount();
    *stock = 0;
    for (int r = 0; r < w->GridJaeKo->rowCount(); ++r) *stock += w->GridJaeKo->model()->field(r, QStringLiteral("현재재고")).asInt();
    return ns;
}

// The same figures in one query: every movement as a row of (part, in, out), summed in
// a single GROUP BY, so no NULL opening is lost and no join fans the sums out.
double groupBy(const QString &today, int *rows, qint64 *stock) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral(
        "select SCODE, sum(I), sum(O) from ("
        " select SCODE, coalesce(INIJAEGO, 0) as I, 0 as O from Bupum"
        " union all select SCODE, SNUM, 0 from BupumOrder where WorkDay<=:DAY"
        " union all select b.SCODE, 0, b.SNUM from BupumUse b"
        "  where exists (select 1 from CarFix a where a.ID=b.ID and a.WorkDay<=:DAY)"
        ") group by SCODE"));
    q.bind(QStringLiteral("DAY"), today);
    q.open();
    const double ns = double(t.nsecsElapsed());
    *rows = q.rowCount();
    *stock = 0;
    for (int r = 0; r < q.rowCount(); ++r) *stock += q.at(r, 1).asInt() - q.at(r, 2).asInt();
    return ns;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = args.size() > 1 ? args.at(1).toInt() : 500000;
    const int parts = args.size() > 2 ? args.at(2).toInt() : 5000;
    QTextStream out(stdout);
    qz::ui::MessageBox::Script quiet;

    QTemporaryDir dir;
    qz::bench::startProgram(dir.filePath(QStringLiteral("bench.fdb")));

    QElapsedTimer t;
    t.start();
    fill(DM->AdoConnR, total, parts);
    out << "filled " << parts << " parts and " << total << " purchase and issue rows in " << t.elapsed() << " ms\n" << Qt::flush;

    auto *w = new TFmJaeKo;
    w->resize(1200, 800);
    w->show();
    QApplication::processEvents();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    int shownRows = 0, groups = 0;
    qint64 shownStock = 0, groupStock = 0;
    groupBy(today, &groups, &groupStock);   // warm
    windowSearch(w, &shownRows, &shownStock);
    std::vector<double> bare, shown;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            bare.push_back(groupBy(today, &groups, &groupStock));
            shown.push_back(windowSearch(w, &shownRows, &shownStock));
        } else {
            shown.push_back(windowSearch(w, &shownRows, &shownStock));
            bare.push_back(groupBy(today, &groups, &groupStock));
        }
    }
    if (shownStock != groupStock || shownRows != groups || !qz::ui::MessageBox::Script::shown().isEmpty()) {
        out << "the window's stock " << shownStock << " over " << shownRows << " parts is not the query's " << groupStock
            << " over " << groups << " " << qz::ui::MessageBox::Script::shownTexts().join(u'|') << "\n";
        return 1;
    }
    std::vector<double> figures;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer f;
        f.start();
        const QList<PartStock> rows = StockAsOf(DM->AdoConnR, today);
        figures.push_back(double(f.nsecsElapsed()));
    }
    const double ratio = median(shown) / median(bare);
    out << QString::asprintf("one GROUP BY query, %d parts' figures fetched (median of 5) : %8.1f ms\n", groups, median(bare) / 1e6);
    out << QString::asprintf("the stock as of today shown in the window, %d parts listed  : %8.1f ms\n", shownRows,
                             median(shown) / 1e6);
    out << QString::asprintf("of which the window's queries and their merge alone (median of 5) : %8.1f ms\n",
                             median(figures) / 1e6);
    out << QString::asprintf("stock ratio window/GROUP BY: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("peak memory of this process (filling included): %ld MB\n", qz::bench::peakKb() / 1024);
    delete w;
    delete DM;
    return ratio <= 1.5 ? 0 : 2;
}
