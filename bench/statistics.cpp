// The dispatch statistics window against the database work it stands on, in a
// database of ten years of dispatch rows (600,000 by default):
//  - a one-year search (about 60,000 rows) shown in the window's grid with its
//    footers, beside the bare fetch of the same statement; rounds alternate and
//    the medians are compared (goal: at most 1.5);
//  - a bulk collection of about 10,000 ticked rows through the window (one
//    statement per row in one transaction, progress panel, the grid read again),
//    beside one set-based UPDATE of the same rows (goal: at most 3);
//  - the peak memory of a fresh process that opens the window and searches the
//    year (goal: under 150 MB).
// `statistics --window-peak FILE` is that fresh process.

#include "DispatchRows.h"
#include "Measure.h"
#include "Program.h"

#include "data/dispatch/DispatchSearch.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/StatisticsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using qz::db::BoundSql;
using qz::bench::median;
using qz::bench::startProgram;

namespace {

const QDate kFirstDay(2016, 1, 1);
const int kDays = 3653;   // 2016-01-01 .. 2025-12-31
const QString kYearFirst = QStringLiteral("2025-01-01"), kYearLast = QStringLiteral("2025-12-31");
// About 10,000 rows: the first two months of the year.
const QString kBulkFirst = QStringLiteral("2025-01-01"), kBulkLast = QStringLiteral("2025-03-02");

TFmFixPrint *openWindow() {
    auto *w = new TFmFixPrint;
    w->resize(1600, 900);
    w->show();
    QApplication::processEvents();
    return w;
}

// The user's search: the period typed, "검색하기" clicked, the grid painted.
double windowSearch(TFmFixPrint *w, const QString &first, const QString &last, int *rows) {
    w->Form->DeGiGan1->setDateText(first);
    w->Form->DeGiGan2->setDateText(last);
    QElapsedTimer t;
    t.start();
    w->Form->btnPreview->click();
    const QPixmap shot = w->Form->GridCarFix->grab();   // every visible cell and the footer drawn
    const double ns = double(t.nsecsElapsed());
    *rows = w->Form->GridCarFix->rowCount();
    return ns;
}

double bareFetch(const QString &first, const QString &last, int *rows) {
    DispatchFilter f;
    f.firstDay = first;
    f.lastDay = last;
    const BoundSql s = DispatchGridSql(f, {});
    QElapsedTimer t;
    t.start();
    qz::db::Query q(DM->AdoConnR);
    s.applyTo(q);
    q.open();
    *rows = q.rowCount();
    return double(t.nsecsElapsed());
}

// Every row of the bulk period owes its whole bill again.
void resetBulkRows() {
    qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("update CarMile set SuKeum=0, MisuKeum=ReqKeum+VatKeum, SuDay='-  -' "
                                                 "where StartDay>=:D1 and StartDay<=:D2"));
    q.bind(QStringLiteral("D1"), kBulkFirst).bind(QStringLiteral("D2"), kBulkLast);
    q.exec();
}

double windowCollection(TFmFixPrint *w, int *ticked) {
    resetBulkRows();
    int rows = 0;
    windowSearch(w, kBulkFirst, kBulkLast, &rows);
    w->Form->btnAllSel->click();
    *ticked = w->Form->GridCarFix->model()->tickedCount();
    w->Form->btnSuKeum->click();
    w->Form->deSuday->setDateText(QStringLiteral("2026-01-05"));
    QElapsedTimer t;
    t.start();
    w->Form->btnApp_SuKeum->click();
    return double(t.nsecsElapsed());
}

double setBasedCollection(int *changed) {
    resetBulkRows();
    QElapsedTimer t;
    t.start();
    DM->AdoConnR.startTransaction();
    qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("update CarMile set SuKeum=ReqKeum+VatKeum, MisuKeum=0, SuDay=:DAY "
                                                 "where StartDay>=:D1 and StartDay<=:D2 and MisuKeum<>0"));
    q.bind(QStringLiteral("DAY"), QStringLiteral("2026-01-05"));
    q.bind(QStringLiteral("D1"), kBulkFirst).bind(QStringLiteral("D2"), kBulkLast);
    *changed = int(q.exec());
    DM->AdoConnR.commit();
    return double(t.nsecsElapsed());
}

int windowPeak(const QString &file) {
    startProgram(file, false);
    TFmFixPrint *w = openWindow();
    int rows = 0;
    windowSearch(w, kYearFirst, kYearLast, &rows);
    QTextStream(stdout) << "rows " << rows << " peak " << qz::bench::peakKb() << "\n";
    delete w;
    delete DM;
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--window-peak")) return windowPeak(args.at(2));
    const int total = args.size() > 1 ? args.at(1).toInt() : 600000;
    QTextStream out(stdout);
    qz::ui::MessageBox::Script quiet;   // the window's messages are recorded, not shown

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.fdb"));
    startProgram(file, true);
    QElapsedTimer t;
    t.start();
    qz::bench::addDispatchRows(DM->AdoConnR, total, kFirstDay, kDays);
    out << "filled " << total << " dispatch rows over ten years in " << t.elapsed() << " ms\n" << Qt::flush;

    TFmFixPrint *w = openWindow();
    int shownRows = 0, fetchedRows = 0;
    // Warm the page cache and the code paths once.
    windowSearch(w, kYearFirst, kYearLast, &shownRows);
    bareFetch(kYearFirst, kYearLast, &fetchedRows);
    std::vector<double> bare, shown;
    for (int round = 0; round < 5; ++round) {
        bare.push_back(bareFetch(kYearFirst, kYearLast, &fetchedRows));
        shown.push_back(windowSearch(w, kYearFirst, kYearLast, &shownRows));
    }
    const QString footer = w->Form->GridCarFix->footerText(StatisticsForm::ColReqKeum);
    if (shownRows != fetchedRows) {
        out << "row count mismatch: the window showed " << shownRows << ", the fetch found " << fetchedRows << "\n";
        return 1;
    }
    const double searchRatio = median(shown) / median(bare);
    out << QString::asprintf("one-year search, bare fetch of %d rows (median of 5): %8.1f ms\n", fetchedRows,
                             median(bare) / 1e6);
    out << QString::asprintf("the same search shown in the window with footers     : %8.1f ms (청구금액 %s)\n",
                             median(shown) / 1e6, qPrintable(footer));
    out << QString::asprintf("search ratio window/bare fetch: %.2f (goal: at most 1.50)\n", searchRatio);

    std::vector<double> perRow, setBased;
    int ticked = 0, changed = 0;
    windowCollection(w, &ticked);   // warm
    for (int round = 0; round < 5; ++round) {
        setBased.push_back(setBasedCollection(&changed));
        perRow.push_back(windowCollection(w, &ticked));
    }
    const QStringList told = qz::ui::MessageBox::Script::shownTexts();
    if (told.isEmpty() || told.last() != QStringLiteral("선택한 자료를 수금처리하였습니다.") || ticked != changed) {
        out << "bulk collection did not go through: " << told.value(told.size() - 1) << " ticked " << ticked
            << " changed " << changed << "\n";
        return 1;
    }
    const double bulkRatio = median(perRow) / median(setBased);
    out << QString::asprintf("bulk collection of %d ticked rows in the window (median of 5): %8.1f ms\n", ticked,
                             median(perRow) / 1e6);
    out << QString::asprintf("one set-based UPDATE of the same rows                      : %8.1f ms\n",
                             median(setBased) / 1e6);
    out << QString::asprintf("bulk ratio window/set-based update: %.2f (goal: at most 3.00)\n", bulkRatio);
    out << QString::asprintf("peak memory of this process (filling included): %ld MB\n", qz::bench::peakKb() / 1024)
        << Qt::flush;

    delete w;
    DM->AdoConnR.disconnect();   // the embedded engine lets one process at a time open the file
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window-peak"), file});
    child.waitForFinished(300000);
    const QStringList words = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    const long peakKb = words.size() >= 4 ? words.at(3).trimmed().toLong() : 0;
    out << QString::asprintf("peak memory of a fresh process with the window and %s rows loaded: %ld MB (goal: under 150)\n",
                             qPrintable(words.value(1)), peakKb / 1024);
    delete DM;

    const bool met = searchRatio <= 1.5 && bulkRatio <= 3.0 && peakKb > 0 && peakKb / 1024 < 150;
    return met ? 0 : 2;
}
