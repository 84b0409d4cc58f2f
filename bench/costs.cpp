// The combined cost report of a year against the bare work it cannot avoid: 200 vehicles
// with a year of repair, fuel and other-expense rows (about 100,000). The report round opens
// the three parts as the selector does and writes them as one job to a PDF, page by page as
// they are laid out. The bare round fetches the same rows with the same statements and draws
// each row's texts with a bare QPainter on a PDF writer, a new page every so many rows. Rounds
// alternate; the medians of three are compared, and the process's peak memory with its limit.

#include "CostYear.h"
#include "Measure.h"
#include "ProgramFolder.h"

#include "data/fleet/CostRecords.h"
#include "fleet/CostReportForms.h"
#include "data/fleet/CostReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/JobOutput.h"
#include "platform/report/Values.h"
#include "app/DM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first day of the filled year. fill draws days within 365 days of it, which fall inside the
// 2025-01-01 to 2025-12-31 filter of year().
const QDate kYear(2025, 1, 1);

// The constant seed gives the same rows on every run. All inserts share one transaction, committed
// at the end, and the repair callback does nothing here.
void fill(qz::db::Connection &conn, int vehicles, int perTable) {
    QRandomGenerator rnd(24);
    qz::db::Transaction t(conn);
    qz::bench::fillCostYear(conn, kYear, vehicles, perTable, rnd, [](qint64, const QString &) {});
    t.commit();
}

// The day strings must cover every day that fill can draw from kYear, or the row counts in main
// would differ from what was filled.
CostReportFilter year() {
    CostReportFilter f;
    f.firstDay = QStringLiteral("2025-01-01");
    f.lastDay = QStringLiteral("2025-12-31");
    return f;
}

// Opens the three cost queries on the data module's connection and builds one form on each. It
// then writes them as one combined job to `pdf` and sets `pages`. The timing includes the queries,
// the layout and the writing. Returns -1 when writePdf reports failure.
double reportRound(const QString &pdf, int *rows, int *pages) {
    QElapsedTimer t;
    t.start();
    CostRows fix(DM->AdoConnR), oil(DM->AdoConnR), fee(DM->AdoConnR);
    fix.open(CostReportSql(CostTable::Repairs, year()));
    oil.open(CostReportSql(CostTable::Fuel, year()));
    fee.open(CostReportSql(CostTable::Expenses, year()));
    *rows = fix.count() + oil.count() + fee.count();
    // Each form is built on its own open row set, so the queries must be open first.
    TFmPrCarFix_Tot a(fix);
    TFmPrCarOil_Tot b(oil);
    TFmPrCarFee_Tot c(fee);
    // Every form gets the same period and vehicle labels.
    for (CostReportForm *f : QList<CostReportForm *>{&a, &b, &c}) f->SetLabels(QStringLiteral("기간 : 2025-01-01 ~ 2025-12-31"), QStringLiteral("차량 : 전체"));
    if (!qz::report::writePdf(CombinedCostsJob(a, b, c), pdf, nullptr, pages)) return -1;
    return double(t.nsecsElapsed());
}

// The same statements, and each row's texts drawn where a report would put them.
double bareRound(const QString &pdf, int *rows) {
    QElapsedTimer t;
    t.start();
    *rows = 0;
    // Each call rewrites the same file, so every round pays for a full PDF.
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&writer);
    p.setFont(qz::report::reportFont(QStringLiteral("굴림"), 9));
    // Device dots per millimetre. At QPdfWriter's default 1200 dpi this is about 47.24, and every
    // position below is given in millimetres times this factor.
    const double dpmm = writer.resolution() / 25.4;
    // Lists, for each table, the columns drawn, a mask per column (an empty mask means plain
    // toString) and the rows per page: 13 for repairs, 25 for fuel and expenses.
    const struct {
        CostTable table;
        QStringList fields, masks;
        int perPage;
    } parts[] = {
        {CostTable::Repairs, {u"CarNo"_s, u"CarName"_s, u"IbGoDay"_s, u"ChulGoDay"_s, u"Mile"_s, u"Fix"_s, u"FixCompany"_s, u"FixMoney"_s, u"BiGo"_s},
         {{}, {}, {}, {}, u"#,0"_s, {}, {}, u"#,0"_s, {}}, 13},
        {CostTable::Fuel, {u"WorkDay"_s, u"CarNo"_s, u"CarName"_s, u"CarOil"_s, u"OilDanga"_s, u"OilMoney"_s, u"OilLiter"_s, u"OilCompany"_s, u"CarMile"_s},
         {{}, {}, {}, {}, u"#,0.#"_s, u"#,0"_s, u"#,0.#"_s, {}, u"#,"_s}, 25},
        {CostTable::Expenses, {u"WorkDay"_s, u"CarNo"_s, u"CarName"_s, u"FeeList"_s, u"Fee"_s, u"FeeContent"_s, u"FeeMemo"_s},
         {{}, {}, {}, {}, u"#,0"_s, {}, {}}, 25},
    };
    // The writer already has its first page, so newPage is called only before later pages. Each
    // part still starts on a new page, because r = 0 opens one.
    bool firstPage = true;
    for (const auto &part : parts) {
        qz::db::Query q(DM->AdoConnR);
        CostReportSql(part.table, year()).applyTo(q);
        q.open();
        *rows += q.rowCount();
        std::vector<int> cols;
        // Field indexes are looked up once per part rather than once per cell.
        for (const QString &f : part.fields) cols.push_back(q.fieldIndex(f));
        for (int r = 0; r < q.rowCount(); ++r) {
            // Starts a page every perPage rows. For example, repair row 13 begins the second page
            // of repairs.
            if (r % part.perPage == 0) {
                if (!firstPage) writer.newPage();
                firstPage = false;
            }
            // 30 mm down plus 7 mm per row slot, so slot 12 sits at 114 mm. Rows are 6 mm high,
            // which leaves a 1 mm gap.
            const double y = (30 + (r % part.perPage) * 7) * dpmm;
            for (size_t c = 0; c < cols.size(); ++c) {
                const QVariant v = q.at(r, cols[c]).asVariant();
                const QString text = part.masks[int(c)].isEmpty() ? v.toString() : qz::report::formatMask(v, part.masks[int(c)]);
                // Columns are 28 mm apart and 27 mm wide. Nine columns end at 10 + 28 * 8 + 27 =
                // 261 mm, inside the 297 mm width of landscape A4.
                p.drawText(QRectF((10 + 28 * c) * dpmm, y, 27 * dpmm, 6 * dpmm), Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        }
    }
    // Ends the painter, which finishes the PDF, so the timing includes writing the file out.
    p.end();
    return double(t.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv) {
    // Uses the offscreen platform unless one is already set, so the forms and painter work without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The default 33,400 per table gives 100,200 rows in all.
    const int perTable = argc > 1 ? atoi(argv[1]) : 33400;
    QTextStream out(stdout);

    QTemporaryDir dir;
    // fill runs on a connection of its own before the data module opens the database.
    qz::bench::openProgramFolder(dir.path(), [&](qz::db::Connection &conn) {
        QElapsedTimer t;
        t.start();
        fill(conn, 200, perTable);
        out << "filled 200 vehicles with " << 3 * perTable << " repair, fuel and expense rows of " << kYear.year() << " in "
            << t.elapsed() << " ms\n"
            << Qt::flush;
    });

    const QString reportPdf = dir.filePath(QStringLiteral("report.pdf")), barePdf = dir.filePath(QStringLiteral("bare.pdf"));
    int bareRows = 0, reportRows = 0, pages = 0;
    // These warm-up results are discarded, and the measured rounds overwrite the row counts.
    bareRound(barePdf, &bareRows);   // warm the page cache and the code paths
    reportRound(reportPdf, &reportRows, &pages);

    std::vector<double> bare, report;
    // Reset after the warm-up, so the reported peak covers only the measured rounds.
    qz::report::PageCounter::resetPeak();
    for (int round = 0; round < 3; ++round) {
        bare.push_back(bareRound(barePdf, &bareRows));
        const double r = reportRound(reportPdf, &reportRows, &pages);
        // Stops with 1 if writePdf failed, if the two paths saw different row counts, or if
        // nothing was fetched.
        if (r < 0 || bareRows != reportRows || bareRows == 0) {
            out << "mismatch: " << bareRows << " fetched, " << reportRows << " reported\n";
            return 1;
        }
        report.push_back(r);
    }
    const double ratio = qz::bench::median(report) / qz::bench::median(bare);
    // The peak covers the whole process life, including the fill and the warm-up, and division by
    // 1024 truncates to whole megabytes.
    const long peakMb = qz::bench::peakKb() / 1024;
    constexpr double kRatioLimit = 1.5;
    constexpr long kPeakLimitMb = 250;
    out << QString::asprintf("combined cost report of %d: %d rows, %d pages, PDF of %lld kB\n", kYear.year(), reportRows, pages,
                             QFileInfo(reportPdf).size() / 1024);
    out << QString::asprintf("bare fetch and QPainter texts to PDF (median of 3)  : %8.1f ms\n", qz::bench::median(bare) / 1e6);
    out << QString::asprintf("report laid out and written to PDF (median of 3)    : %8.1f ms\n", qz::bench::median(report) / 1e6);
    out << QString::asprintf("pages alive at once while the report was written: at most %d\n", qz::report::PageCounter::peak());
    out << QString::asprintf("time ratio report/bare: %.2f (goal and limit: at most %.2f)\n", ratio, kRatioLimit);
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB (limit: under %ld MB)\n", peakMb,
                             kPeakLimitMb);

    delete DM;
    // Returns 0 only when both the time ratio and the memory limit are met, and 2 otherwise.
    return ratio <= kRatioLimit && peakMb < kPeakLimitMb ? 0 : 2;
}
