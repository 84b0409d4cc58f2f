// The yearly performance window against the database work it stands on: a year of
// 600,000 dispatch rows by 100 operators (by default). Side by side, in rounds that
// alternate which goes first: the window's search (year and month count chosen,
// "검 색", the table computed and shown) followed by its report laid out for the
// preview, and one GROUP BY statement that fetches the same sums per operator and
// month. The medians are compared (goal: at most 1.5).

#include "DispatchRows.h"
#include "Measure.h"
#include "Program.h"

#include "dispatch/FmMaeMonth.h"
#include "data/dispatch/Performance.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

using qz::bench::median;

namespace {

const QString kYear = QStringLiteral("2025");

// The window's search and the preview's layout, as the user asks for them.
double windowRound(TFMMaeMonth *w, int *tableRows, int *pages) {
    qz::report::PreviewScript::clear();
    QElapsedTimer t;
    t.start();
    w->btnSearch->click();
    w->btnPreview->click();
    const double ns = double(t.nsecsElapsed());
    *tableRows = w->RDMaeChul.rowCount();
    *pages = qz::report::PreviewScript::previewed().isEmpty() ? 0 : qz::report::PreviewScript::previewed().first().pageCount();
    return ns;
}

// The same sums in one statement, fetched and nothing more.
double bareRound(int *groups) {
    QElapsedTimer t;
    t.start();
    qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, performance::MonthFiguresSql());
    performance::BindMonthFigures(q, kYear);
    q.open();
    const double ns = double(t.nsecsElapsed());
    *groups = q.rowCount();
    return ns;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = args.size() > 1 ? args.at(1).toInt() : 600000;
    const int operators = args.size() > 2 ? args.at(2).toInt() : 100;
    QTextStream out(stdout);
    qz::ui::MessageBox::Script quiet;          // messages are recorded, not shown
    qz::report::PreviewScript previews;        // the preview keeps its document instead of opening

    QTemporaryDir dir;
    qz::bench::startProgram(dir.filePath(QStringLiteral("bench.fdb")));

    QElapsedTimer fill;
    fill.start();
    qz::bench::addDispatchRows(DM->AdoConnR, total, QDate(2025, 1, 1), 365, operators);
    out << "filled " << total << " dispatch rows of one year by " << operators << " operators in " << fill.elapsed()
        << " ms\n"
        << Qt::flush;

    auto *w = new TFMMaeMonth;
    w->resize(1268, 771);
    w->show();
    QApplication::processEvents();
    w->cbYear_1->setCurrentIndex(w->cbYear_1->findText(kYear));
    w->cbMon->setCurrentIndex(11);

    int tableRows = 0, pages = 0, groups = 0;
    windowRound(w, &tableRows, &pages);   // warm the page cache and the code paths
    bareRound(&groups);
    std::vector<double> shown, bare;
    for (int round = 0; round < 6; ++round) {
        if (round % 2 == 0) {
            shown.push_back(windowRound(w, &tableRows, &pages));
            bare.push_back(bareRound(&groups));
        } else {
            bare.push_back(bareRound(&groups));
            shown.push_back(windowRound(w, &tableRows, &pages));
        }
    }
    if (!qz::ui::MessageBox::Script::shown().isEmpty() || tableRows != operators * performance::kMeasures + 4 || pages == 0) {
        out << "the window did not show the year: " << qz::ui::MessageBox::Script::shownTexts().join(u'|') << " rows "
            << tableRows << " pages " << pages << "\n";
        return 1;
    }
    const double ratio = median(shown) / median(bare);
    out << QString::asprintf("one GROUP BY of the year's sums, %d operator-months (median of 6): %8.1f ms\n", groups,
                             median(bare) / 1e6);
    out << QString::asprintf("the window's search and its report laid out (%d rows, %d pages)   : %8.1f ms\n", tableRows,
                             pages, median(shown) / 1e6);
    out << QString::asprintf("ratio window/GROUP BY: %.2f (goal: at most 1.50)\n", ratio);
    out << QString::asprintf("peak memory of this process (filling included): %ld MB\n", qz::bench::peakKb() / 1024)
        << Qt::flush;

    delete w;
    DM->AdoConnR.disconnect();
    delete DM;
    return ratio <= 1.5 ? 0 : 2;
}
