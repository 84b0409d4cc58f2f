// The print preview of a year's combined cost report (the 5,168 pages of bench/costs) against
// writing the same report to PDF. The preview round is a user's, offscreen: in the cost report
// selector ("차량 통계", open over the year with the combined kind chosen) it clicks
// "검색하기", which opens the three parts and hands them to the preview; it waits for the first
// page to be painted, jumps to the last page from there, waits for it to be painted, pages back
// 50 pages and closes the preview. The PDF round opens the same parts and writes them as one job
// page by page. Rounds alternate; the
// medians of three are compared. At the end: the times to the first and to the last page as
// parts of the PDF's time, the process's peak memory over the whole run, and what the process
// held after the last preview closed beside what it held before the first one opened.
//
//   build/bench/preview [rows per table]    rounds as above
//   build/bench/preview --first [rows]      one preview up to its first page (for a profile:
//                                           valgrind --tool=callgrind --collect-atstart=no
//                                           --toggle-collect='*firstPageRound*')

#include "CostYear.h"
#include "Measure.h"
#include "ProgramFolder.h"

#include "fleet/CostReportForms.h"
#include "data/fleet/CostReports.h"
#include "fleet/FmCarFeeCalc.h"
#include "platform/db/Connection.h"
#include "platform/report/JobOutput.h"
#include "platform/report/preview/Preview.h"
#include "platform/report/preview/PreviewPages.h"
#include "platform/report/preview/PreviewView.h"
#include "platform/ui/DateEdit.h"
#include "app/DM.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <malloc.h>
#include <vector>

namespace {

const QDate kYear(2025, 1, 1);

void fill(qz::db::Connection &conn, int vehicles, int perTable) {
    QRandomGenerator rnd(24);
    qz::db::Transaction t(conn);
    qz::bench::fillCostYear(conn, kYear, vehicles, perTable, rnd, [](qint64, const QString &) {});
    t.commit();
}

CostReportFilter year() {
    CostReportFilter f;
    f.firstDay = QStringLiteral("2025-01-01");
    f.lastDay = QStringLiteral("2025-12-31");
    return f;
}

// The process's resident memory now, in kB, with the heap's freed memory handed back first, as
// the preview hands it back when it closes: what the process holds, not what glibc keeps.
long residentKb() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The cost report selector as the user leaves it before the rounds: the year typed in, the
// combined kind chosen.
TFmCarFeeCalc *openSelector() {
    auto *w = new TFmCarFeeCalc;
    w->SetRgPrintItemIndex(6);
    w->DeGiGan1->setDateText(QStringLiteral("2025-01-01"));
    w->DeGiGan2->setDateText(QStringLiteral("2025-12-31"));
    w->show();
    QApplication::processEvents();
    return w;
}

// The three parts opened as the selector opens them, handed to `use` as one job.
void withCostJob(const std::function<void(const qz::report::Job &)> &use) {
    CostRows fix(DM->AdoConnR), oil(DM->AdoConnR), fee(DM->AdoConnR);
    fix.open(CostReportSql(CostTable::Repairs, year()));
    oil.open(CostReportSql(CostTable::Fuel, year()));
    fee.open(CostReportSql(CostTable::Expenses, year()));
    TFmPrCarFix_Tot a(fix);
    TFmPrCarOil_Tot b(oil);
    TFmPrCarFee_Tot c(fee);
    for (CostReportForm *f : QList<CostReportForm *>{&a, &b, &c})
        f->SetLabels(QStringLiteral("기간 : 2025-01-01 ~ 2025-12-31"), QStringLiteral("차량 : 전체"));
    use(CombinedCostsJob(a, b, c));
}

double pdfRound(const QString &pdf, int *pages) {
    QElapsedTimer t;
    t.start();
    bool ok = false;
    withCostJob([&](const qz::report::Job &job) { ok = qz::report::writePdf(job, pdf, nullptr, pages); });
    return ok ? double(t.nsecsElapsed()) : -1;
}

struct PreviewTimes {
    double first = -1, last = -1;   // ns from the click to the page painted
    double counted = -1;            // ns from the click to the page count known
    int pages = 0;
    int marks = 0;
    int backTo = 0;                 // the page reached paging back
};

// Drives the modal preview as a user does, from a timer of the preview's own event loop.
class User : public QObject {
public:
    User(const QElapsedTimer &clock, PreviewTimes &times, bool firstOnly) : m_clock(clock), m_times(times), m_firstOnly(firstOnly) {
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
        m_poll.start();
    }

private:
    void look() {
        if (!m_dialog) {
            m_dialog = qobject_cast<qz::report::PreviewDialog *>(QApplication::activeModalWidget());
            if (!m_dialog) return;
            // Painted pages are seen as they are painted, not at the next look.
            connect(m_dialog->view(), &qz::report::PreviewView::pagesPainted, this, [this] { painted(); });
            connect(&m_dialog->pages(), &qz::report::PreviewPages::countFinished, this,
                    [this] { m_times.counted = double(m_clock.nsecsElapsed()); });
            painted();
        }
    }

    void painted() {
        qz::report::PreviewView *view = m_dialog->view();
        if (m_times.first < 0 && view->paintedPages().contains(1)) {
            m_times.first = double(m_clock.nsecsElapsed());
            if (m_firstOnly) {
                finish();
                return;
            }
            QTimer::singleShot(0, this, [this] { m_dialog->findChild<QAction *>(QStringLiteral("lastPageAction"))->trigger(); });
            return;
        }
        const int count = m_dialog->pages().pageCount();
        if (m_times.first >= 0 && m_times.last < 0 && count > 0 && view->paintedPages().contains(count)) {
            m_times.last = double(m_clock.nsecsElapsed());
            m_times.pages = count;
            m_times.marks = m_dialog->pages().marks();
            // Paging back page by page, each page painted.
            QTimer::singleShot(0, this, [this, view] {
                QAction *previous = m_dialog->findChild<QAction *>(QStringLiteral("prevPageAction"));
                for (int i = 0; i < 50; ++i) {
                    previous->trigger();
                    view->viewport()->repaint();
                }
                m_times.backTo = view->currentPage();
                finish();
            });
        }
    }

    void finish() {
        m_poll.stop();
        disconnect(m_dialog->view(), nullptr, this, nullptr);
        disconnect(&m_dialog->pages(), nullptr, this, nullptr);
        QTimer::singleShot(0, m_dialog, [dialog = m_dialog] { dialog->reject(); });
    }

    const QElapsedTimer &m_clock;
    PreviewTimes &m_times;
    bool m_firstOnly;
    QTimer m_poll;
    QPointer<qz::report::PreviewDialog> m_dialog;
};

PreviewTimes previewRound(TFmCarFeeCalc *selector, bool firstOnly) {
    PreviewTimes times;
    QElapsedTimer clock;
    clock.start();
    User user(clock, times, firstOnly);
    selector->btnPreview->click();
    return times;
}

// Kept out of line for the profile's toggle.
[[gnu::noinline]] PreviewTimes firstPageRound(TFmCarFeeCalc *selector) { return previewRound(selector, true); }

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool firstOnly = args.removeAll(QStringLiteral("--first")) > 0;
    const int perTable = args.isEmpty() ? 33400 : args.first().toInt();
    QTextStream out(stdout);

    QTemporaryDir dir;
    qz::bench::openProgramFolder(dir.path(), [&](qz::db::Connection &conn) {
        QElapsedTimer t;
        t.start();
        fill(conn, 200, perTable);
        out << "filled 200 vehicles with " << 3 * perTable << " repair, fuel and expense rows of " << kYear.year() << " in "
            << t.elapsed() << " ms\n"
            << Qt::flush;
    });
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    pdfRound(pdf, &pages);   // warm the page cache and the code paths

    TFmCarFeeCalc *selector = openSelector();
    if (firstOnly) {
        const PreviewTimes t = firstPageRound(selector);
        out << QString::asprintf("first page of %d painted after %.1f ms\n", pages, t.first / 1e6);
        delete selector;
        delete DM;
        return t.first < 0 ? 1 : 0;
    }

    std::vector<double> written, first, last;
    long before = 0, after = 0;
    for (int round = 0; round < 3; ++round) {
        const double w = pdfRound(pdf, &pages);
        if (round == 0) before = residentKb();
        const PreviewTimes t = previewRound(selector, false);
        if (round == 2) after = residentKb();
        if (w < 0 || t.first < 0 || t.last < 0 || t.pages != pages || t.backTo != pages - 50) {
            out << "mismatch: " << pages << " pages written, " << t.pages << " previewed, paged back to " << t.backTo << "\n";
            return 1;
        }
        out << QString::asprintf("round %d: PDF %.1f ms; preview: first page %.1f ms, count known %.1f ms, last page %.1f ms "
                                 "(%d marks kept)\n",
                                 round + 1, w / 1e6, t.first / 1e6, t.counted / 1e6, t.last / 1e6, t.marks);
        written.push_back(w);
        first.push_back(t.first);
        last.push_back(t.last);
    }
    const double pdfTime = qz::bench::median(written);
    const double f = qz::bench::median(first) / pdfTime, l = qz::bench::median(last) / pdfTime;
    const long peakMb = qz::bench::peakKb() / 1024;
    const long afterMb = (after - before) / 1024;
    out << QString::asprintf("combined cost report of %d: %d pages, PDF of %lld kB\n", kYear.year(), pages, QFileInfo(pdf).size() / 1024);
    out << QString::asprintf("written to PDF (median of 3)                : %8.1f ms\n", pdfTime / 1e6);
    out << QString::asprintf("preview, first page painted (median of 3)   : %8.1f ms (goal: at most 0.20 of the PDF, limit 0.50)\n",
                             qz::bench::median(first) / 1e6);
    out << QString::asprintf("preview, last page painted from the first   : %8.1f ms (goal: at most 1.50 of the PDF, limit 2.00)\n",
                             qz::bench::median(last) / 1e6);
    out << QString::asprintf("resident memory before the first preview %ld MB, after the last closed %ld MB (goal: under +50 MB)\n",
                             before / 1024, after / 1024);
    out << QString::asprintf("peak memory of the process, embedded engine included (goal: under 300 MB, limit 400 MB)\n");
    out << QString::asprintf("preview first %.2f last %.2f of pdf, peak %ld MB, after close %+ld MB\n", f, l, peakMb, afterMb);

    delete selector;
    delete DM;
    return f <= 0.5 && l <= 2 && peakMb <= 400 ? 0 : 2;
}
