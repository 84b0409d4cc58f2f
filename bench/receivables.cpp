// The receivables summary against the database work it stands on: a database of
// 600,000 dispatch rows (by default) of 2,000 registered clients (and a few names no
// longer registered), the all-dates search as the user runs it in the summary window
// ("거래처별 미수금 현황": the party list, the sums, the merge, the Korean name order,
// the grid filled with its footers and painted), beside one GROUP BY query fetching the
// same sums (the statement the search itself runs). Five rounds alternate which goes
// first; the medians are compared (goal: at most 1.5). Printed beside them, once: the
// same sums grouped by the bare column, which the engine answers by walking its index.
// `receivables [rows] [clients]`.

#include "Measure.h"
#include "Program.h"

#include "accounts/FmTotalBiz.h"
#include "data/accounts/Outstanding.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <random>
#include <vector>

using qz::bench::median;

namespace {

QString clientName(int i) {
    static const QStringList kinds = {QStringLiteral("건설"), QStringLiteral("중기"), QStringLiteral("토건"), QStringLiteral("산업개발"),
                                      QStringLiteral("크레인")};
    static const QStringList heads = {QStringLiteral("대한"), QStringLiteral("한빛"), QStringLiteral("삼우"), QStringLiteral("동해"),
                                      QStringLiteral("서울"), QStringLiteral("똠방"), QStringLiteral("우리"), QStringLiteral("제일")};
    return QStringLiteral("%1%2 %3호").arg(heads.at(i % heads.size()), kinds.at(i % kinds.size())).arg(i);
}

void fill(qz::db::Connection &conn, int rows, int clients) {
    conn.startTransaction();
    qz::db::Query client(conn, qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo) values (:N, :C)"));
    for (int i = 0; i < clients; ++i)
        client.bind(QStringLiteral("N"), clientName(i))
            .bind(QStringLiteral("C"), QStringLiteral("2020-01-01-%1").arg(i + 1, 5, 10, QLatin1Char('0')))
            .exec();
    conn.commit();

    std::mt19937 rng(19);
    qz::db::Query ins(conn, qz::db::kStatementKey, QStringLiteral(
        "insert into CarMile (StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo, CashKeum, ReqKeum, "
        "PayKeum, CashFee, ReqFee, UserNo, WorkMan, CVat, VatKeum, SuKeum, MisuKeum, SuDay, PayDay, UnPayKeum, PayYn) "
        "values (:DAY, :CLIENT, '', '25톤', '1일', '평택 고덕신도시 3공구', '철골 인양 및 자재 하역', :CAR, 0, :BILLED, "
        ":PAYABLE, 0, 0, 'MASTER', '홍길동', 1, :VAT, :GOT, :OWED, '-  -', '-  -', 0, :PAID)"));
    const QDate first(2016, 1, 1);
    conn.startTransaction();
    for (int i = 0; i < rows; ++i) {
        const int who = int(rng() % quint32(clients + clients / 50));   // about 2 % no longer registered
        const qint64 billed = 150000 + qint64(rng() % 60) * 10000;
        const bool collected = rng() % 3 == 0;
        ins.bind(QStringLiteral("DAY"), first.addDays(qint64(rng() % 3653)).toString(QStringLiteral("yyyy-MM-dd")))
            .bind(QStringLiteral("CLIENT"), who < clients ? clientName(who) : QStringLiteral("옛 거래처 %1").arg(who))
            .bind(QStringLiteral("CAR"), QStringLiteral("경기%1가%2").arg(int(rng() % 90) + 10).arg(int(rng() % 9000) + 1000))
            .bindMoney(QStringLiteral("BILLED"), billed)
            .bindMoney(QStringLiteral("PAYABLE"), billed * 85 / 100)
            .bindMoney(QStringLiteral("VAT"), billed / 10)
            .bindMoney(QStringLiteral("GOT"), collected ? billed + billed / 10 : 0)
            .bindMoney(QStringLiteral("OWED"), collected ? 0 : billed + billed / 10)
            .bind(QStringLiteral("PAID"), i % 2 == 0 ? QStringLiteral("완료") : QString())
            .exec();
        if (i % 20000 == 19999) {
            conn.commit();
            conn.startTransaction();
        }
    }
    conn.commit();
}

// The user's search: "검 색(F2)" clicked, the grid painted with its footers.
double windowSearch(TFmTotalBiz *w, int *rows, qint64 *owed) {
    QElapsedTimer t;
    t.start();
    w->SearchBtn->click();
    const QPixmap shot = w->GridJaeKo->grab();
    const double ns = double(t.nsecsElapsed());
    *rows = w->GridJaeKo->rowCount();
    *owed = w->CeRunHap->value();
    return ns;
}

// The same sums in one GROUP BY query, fetched: the search's own statement, or the
// sums grouped by the bare column.
double groupBy(int *rows, qint64 *owed, bool bareColumn = false) {
    const QString sql = bareColumn ? QStringLiteral("Select EnterName,Sum(ReqKeum) as ReqKeumHap,Sum(VatKeum) as VatKeumHap,"
                                                    "Sum(SuKeum) as SuKeumHap from CarMile Group by EnterName")
                                   : ReceivablesFromDispatches({}).aggregates.first().sql.sql();
    QElapsedTimer t;
    t.start();
    qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, sql);
    q.open();
    const double ns = double(t.nsecsElapsed());
    *rows = q.rowCount();
    *owed = 0;
    for (int r = 0; r < q.rowCount(); ++r)
        if (!q.at(r, 0).asText().startsWith(QStringLiteral("옛 "))) *owed += q.at(r, 1).asMoney() + q.at(r, 2).asMoney();
    return ns;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = args.size() > 1 ? args.at(1).toInt() : 600000;
    const int clients = args.size() > 2 ? args.at(2).toInt() : 2000;
    QTextStream out(stdout);
    qz::ui::MessageBox::Script quiet;

    QTemporaryDir dir;
    qz::bench::startProgram(dir.filePath(QStringLiteral("bench.fdb")));

    QElapsedTimer t;
    t.start();
    fill(DM->AdoConnR, total, clients);
    out << "filled " << clients << " clients and " << total << " dispatch rows in " << t.elapsed() << " ms\n" << Qt::flush;

    auto *w = new TFmTotalBiz;
    w->resize(900, 700);
    w->show();   // the window searches once as it opens
    QApplication::processEvents();
    int shownRows = 0, groups = 0;
    qint64 shownOwed = 0, groupOwed = 0;
    groupBy(&groups, &groupOwed);   // warm
    std::vector<double> bare, shown;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            bare.push_back(groupBy(&groups, &groupOwed));
            shown.push_back(windowSearch(w, &shownRows, &shownOwed));
        } else {
            shown.push_back(windowSearch(w, &shownRows, &shownOwed));
            bare.push_back(groupBy(&groups, &groupOwed));
        }
    }
    if (shownOwed != groupOwed || !qz::ui::MessageBox::Script::shown().isEmpty()) {
        out << "the window's total " << shownOwed << " is not the sums' " << groupOwed << " "
            << qz::ui::MessageBox::Script::shownTexts().join(u'|') << "\n";
        return 1;
    }
    int bareGroups = 0;
    qint64 bareOwed = 0;
    const double byIndex = groupBy(&bareGroups, &bareOwed, true);
    const double ratio = median(shown) / median(bare);
    out << QString::asprintf("one GROUP BY query, %d sums fetched (median of 5)           : %8.1f ms\n", groups,
                             median(bare) / 1e6);
    out << QString::asprintf("the all-dates search shown in the window, %d clients listed : %8.1f ms\n", shownRows,
                             median(shown) / 1e6);
    out << QString::asprintf("search ratio window/GROUP BY: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("the sums grouped by the bare column (the engine walks its index), once: %8.1f ms\n",
                             byIndex / 1e6);
    out << QString::asprintf("peak memory of this process (filling included): %ld MB\n", qz::bench::peakKb() / 1024);
    delete w;
    delete DM;
    return ratio <= 1.5 ? 0 : 2;
}
