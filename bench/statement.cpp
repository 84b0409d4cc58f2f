// Speed of a long transaction statement: the report engine writes the statement of the output
// query's rows as a PDF, each page as it is laid out, beside a bare loop that draws the same text
// items straight onto a PDF with QPainter. Measured side by side in one run; the peak memory last.
//
//   statement [--rows N] [--keep FILE.pdf]

#include "Measure.h"

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/FmPrKiMyeongSe.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/report/JobOutput.h"
#include "platform/report/Layout.h"
#include "platform/ui/Fonts.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace qz::db;
using namespace qz::report;
using qz::bench::median;

namespace {

// Paints a 96 by 96 white image with a red ring 4 pixels wide and returns it encoded as JPEG bytes
// in memory; fill binds these bytes to the STAMP column of its single CarUser row.
QByteArray sealJpeg() {
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(200, 0, 0), 4));
    p.drawEllipse(QRect(6, 6, 84, 84));
    // The painter is ended before the image is saved, so the ring is already in the pixels that
    // get encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Inserts one issuer row, then rows dispatch rows for a single business, all in one transaction
// committed at the end; tons, times and spots repeat every four rows.
void fill(Connection &conn, int rows) {
    const QStringList tons = {QStringLiteral("25톤 크레인"), QStringLiteral("50톤 크레인"), QStringLiteral("굴삭기 06W"), QStringLiteral("스카이 45m")};
    const QStringList times = {QStringLiteral("1일"), QStringLiteral("반일"), QStringLiteral("08:00~17:00"), QStringLiteral("야간 2시간")};
    const QStringList spots = {QStringLiteral("평택 고덕신도시 3공구"), QStringLiteral("세종시 행복도시 6-3생활권"),
                               QStringLiteral("부산 강서구 명지동"), QStringLiteral("인천 송도 8공구")};
    conn.startTransaction();
    Query user(conn, qz::db::kStatementKey, QStringLiteral("insert into CarUser (SANGHO, SAUPNO, DAEPYO, JUSO1, JUSO2, UPTAE, JONGMOK, STAMP) "
                                    "values (:S, :N, :D, :J1, :J2, :U, :J, :STAMP)"));
    user.bind(QStringLiteral("S"), QStringLiteral("대한중기(주)"))
        .bind(QStringLiteral("N"), QStringLiteral("123-45-67890"))
        .bind(QStringLiteral("D"), QStringLiteral("김대표"))
        .bind(QStringLiteral("J1"), QStringLiteral("경기도 성남시 분당구 판교로 1"))
        .bind(QStringLiteral("J2"), QStringLiteral("국민은행 123-45-6789 대한중기"))
        .bind(QStringLiteral("U"), QStringLiteral("건설업"))
        .bind(QStringLiteral("J"), QStringLiteral("중기임대"))
        .bindBlob(QStringLiteral("STAMP"), sealJpeg());
    user.exec();
    for (int i = 0; i < rows; ++i) {
        CarMileRow r;
        // Spreads the rows evenly over 2025, with std::max guarding against zero rows: with 2300
        // rows, row 1150 gets 1150 * 365 / 2300 = 182 days, which is 2025-07-02.
        r.StartDay = QDate(2025, 1, 1).addDays(i * 365 / std::max(rows, 1)).toString(QStringLiteral("yyyy-MM-dd"));
        r.EnterName = QStringLiteral("한빛토건");
        r.Ton = tons[i % tons.size()];
        r.JobTime = times[i % times.size()];
        r.JobSpot = spots[i % spots.size()];
        r.JobDetail = QStringLiteral("철골 인양 및 자재 하역");
        // A fleet of 40 vehicles, numbers with their region as older plates carry it.
        r.CarNo = QStringLiteral("경기%1가%2").arg(10 + i % 40).arg(1000 + 37 * (i % 40));
        // Bills repeat every 90 rows, from 100,000 to 990,000 in steps of 10,000. For example, row
        // 95 gives 150,000, a VAT of 15,000 and a payable of 120,000.
        r.ReqKeum = 100000 + (i % 90) * 10000;
        r.VatKeum = r.ReqKeum / 10;
        r.PayKeum = r.ReqKeum * 8 / 10;
        // Every fifth row, starting with row 0, carries a remark; the other rows leave it empty.
        r.SmBigo = i % 5 == 0 ? QStringLiteral("야간 할증") : QString();
        r.UserNo = QStringLiteral("MASTER");
        r.SuDay = r.PayDay = EmptyPayDate();
        AddCarMile(conn, r);
    }
    conn.commit();
}

// The bare loop: every text item of the laid-out pages drawn where it stands, nothing else.
struct BareText {
    // Millimetres as laid out; bareDraw multiplies every edge by k to reach device units.
    QRectF rect;   // mm
    QFont font;
    Qt::Alignment alignment;
    QString text;
};

// Writes an A4 portrait PDF with no margins at 1200 dpi, one PDF page per inner vector, each text
// in its own font and alignment; the file is finished when the painter and writer go out of scope.
void bareDraw(const std::vector<std::vector<BareText>> &pages, const QString &path) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    // Device units per millimetre: at 1200 dpi this is 1200 / 25.4, about 47.24, so a rect 10 mm
    // wide is drawn about 472 units wide.
    const double k = writer.logicalDpiX() / 25.4;
    for (size_t i = 0; i < pages.size(); ++i) {
        // A new page is started only between pages, so the PDF has exactly as many pages as the
        // vector, with no blank page at the end.
        if (i > 0) writer.newPage();
        for (const BareText &t : pages[i]) {
            p.setFont(t.font);
            p.drawText(QRectF(t.rect.x() * k, t.rect.y() * k, t.rect.width() * k, t.rect.height() * k), int(t.alignment), t.text);
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    // The offscreen platform is chosen unless one is already set, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qz::ui::Fonts::installKoreanSubstitutes();
    int rows = 2300;
    QString keep;
    // Unknown arguments are skipped, as is a flag given without a value; a --rows value that is
    // not a number yields 0 rows.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--rows" && i + 1 < argc) rows = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arg == u"--keep" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
    }
    QTextStream out(stdout);
    QTemporaryDir dir;
    TDM::SetAppFolder(dir.path());   // no KELM.INI: remarks print
    ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("bench.fdb"));
    params.user = QStringLiteral("SYSDBA");
    Connection conn;
    Schema::createDatabase(conn, params, false);
    fill(conn, rows);

    // The range spans the whole of 2025, so it holds every filled row, ordered by day and then ID;
    // it is opened once, and source feeds every engine and layout round.
    Query output(conn, qz::db::kStatementKey, QStringLiteral("Select * From CarMile Where StartDay>=:D1 and StartDay<=:D2 Order by StartDay, ID"));
    output.bind(QStringLiteral("D1"), QStringLiteral("2025-01-01")).bind(QStringLiteral("D2"), QStringLiteral("2025-12-31"));
    output.open();
    QueryRows source(output);
    StatementInputs in;
    in.business = QStringLiteral("한빛토건");
    in.issueDate = QDate(2025, 12, 31);
    in.issuerSaupNo = QStringLiteral("123-45-67890");

    const QString enginePdf = dir.filePath(QStringLiteral("engine.pdf")), barePdf = dir.filePath(QStringLiteral("bare.pdf"));
    std::vector<double> layoutMs;
    int pages = 0;
    // One pass lays out the statement and writes enginePdf, storing the written page count in
    // pages; a failed write ends the process with code 1.
    auto engineRound = [&] {
        WithStatement(conn, StatementOf::SearchResult, in, source, [&](Report &statement) {
            QString error;
            if (!writePdf(statement, enginePdf, &error, &pages)) {
                out << "PDF not written: " << error << "\n";
                std::exit(1);
            }
        });
    };
    // The layout alone, whole, as tests check it (the texts the bare loop draws come from it).
    auto layoutRound = [&] {
        // Times LayoutStatement on its own and returns the Document, so the layout's share of the
        // engine time can be printed.
        QElapsedTimer lt;
        lt.start();
        Document doc = LayoutStatement(conn, StatementOf::SearchResult, in, source);
        layoutMs.push_back(lt.nsecsElapsed() / 1e6);
        return doc;
    };

    // Warm up both and take the text items the bare loop draws.
    engineRound();
    const Document doc = layoutRound();
    std::vector<std::vector<BareText>> texts;
    qsizetype textCount = 0;
    // Only Text items are copied, so the bare loop draws text and nothing else; each page keeps
    // its own list, even when that list is empty.
    for (const Page &page : doc.pages) {
        auto &list = texts.emplace_back();
        for (const PageItem &item : page.items)
            if (item.kind == PageItem::Kind::Text) list.push_back({item.rect, item.font, item.alignment, item.text});
        textCount += qsizetype(list.size());
    }
    bareDraw(texts, barePdf);

    // Drops the warm-up layout time, so only the five timed rounds go into its median.
    layoutMs.clear();
    std::vector<double> engine, bare;
    QElapsedTimer t;
    // Every round runs in the same order: layout, engine, then the bare loop; the layout runs
    // outside both stopwatches.
    for (int round = 0; round < 5; ++round) {
        layoutRound();
        t.start();
        engineRound();
        engine.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        bareDraw(texts, barePdf);
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    const double e = median(engine), b = median(bare), ratio = e / b;
    // The page count from the last engine write must equal the count of the warm-up layout before
    // any figure is printed.
    if (pages != doc.pageCount()) {
        out << "mismatch: " << pages << " pages written, " << doc.pageCount() << " laid out\n";
        return 1;
    }
    out << QString::asprintf("statement of %d rows: %d pages, %lld text items\n", rows, doc.pageCount(), qlonglong(textCount));
    out << QString::asprintf("engine, laid out and written to PDF: %8.1f ms (median of 5)\n", e);
    out << QString::asprintf("  the layout alone, whole          : %8.1f ms\n", median(layoutMs));
    out << QString::asprintf("bare QPainter text onto a PDF      : %8.1f ms (median of 5)\n", b);
    // e is in milliseconds. For example, 200 pages in 400 ms gives 500 pages per second.
    out << QString::asprintf("pages per second: %.0f\n", doc.pageCount() / (e / 1000));
    if (!keep.isEmpty()) {
        // The old file is removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(keep);
        if (!QFile::copy(enginePdf, keep)) out << "could not keep the PDF as " << keep << "\n";
        else out << "kept " << keep << "\n";
    }
    out << QString::asprintf("time ratio engine/bare: %.2f (goal: at most 2.00)\n", ratio);
    out << QString::asprintf("peak memory of the process (embedded engine, the whole layout and the bare loop's texts "
                             "included): %ld MB\n",
                             qz::bench::peakKb() / 1024);
    // Exits with 0 when the engine takes at most twice the bare time and 2 otherwise; 1 is
    // returned earlier on a page mismatch or an unwritten PDF.
    return ratio <= 2.0 ? 0 : 2;
}
