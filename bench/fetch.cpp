// Fetch speed of the data layer against a bare client-library fetch loop over
// the same query on the same database, measured side by side in one run.

#include "Measure.h"
#include "platform/db/Connection.h"
#include "platform/db/FbApi.h"
#include "platform/db/Query.h"
#include "platform/db/RowMemory.h"
#include "platform/db/Schema.h"
#include "platform/db/key/StatementKey.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/resource.h>

using namespace qz::db;

namespace {

// The same statement as bareFetch's, with named parameters where that one uses question marks, so
// both paths run the same query over the year.
const QString kQuery = QStringLiteral(
    "select * from CarMile where StartDay>=:D1 and StartDay<=:D2 order by StartDay, ID");

// Seeded with 7, so the rows are identical on every run.
void fill(Connection &conn, int rows) {
    const QStringList clients = {QStringLiteral("(주)대한건설"), QStringLiteral("한빛토건"), QStringLiteral("삼우종합건설(주)"),
                                 QStringLiteral("동해중장비"), QStringLiteral("서울도시개발공사"), QStringLiteral("똠방건설")};
    const QStringList spots = {QStringLiteral("평택 고덕신도시 3공구"), QStringLiteral("세종시 행복도시 6-3생활권"),
                               QStringLiteral("부산 강서구 명지동"), QStringLiteral("인천 송도 8공구")};
    const QStringList tons = {QStringLiteral("25톤 크레인"), QStringLiteral("50톤 크레인"), QStringLiteral("굴삭기 06W"), QStringLiteral("스카이 45m")};
    const QStringList times = {QStringLiteral("1일"), QStringLiteral("반일"), QStringLiteral("2시간"), QStringLiteral("야간")};
    std::mt19937 rng(7);
    Query ins(conn, qz::db::kStatementKey, QStringLiteral(
        "insert into CarMile (StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo, CashKeum, ReqKeum, "
        "PayKeum, CashFee, ReqFee, Bigo, UserNo, WorkMan, Baljuch, CVat, VatKeum, SuKeum, MisuKeum, SuDay, PayDay, UnPayKeum, "
        "SmBigo, PayVat, PayYn, MyungDay, TaxDay) values (:D, :E, :C, :T, :JT, :JS, :JD, :CAR, 0, :REQ, :PAY, 0, 0, :BIGO, "
        "'MASTER', :WM, :BJ, 1, :VAT, 0, :MISU, '-  -', '-  -', :PAY, '', 0, '', '', '')"));
    conn.startTransaction();
    for (int i = 0; i < rows; ++i) {
        // day runs from 1 to 365 and addDays(day - 1) stays within 2025, which has 365 days. Every
        // row therefore falls in the query's range, and main relies on this when it requires both
        // paths to return `rows`.
        const int day = 1 + int(rng() % 365);
        const QString date = QDate(2025, 1, 1).addDays(day - 1).toString(QStringLiteral("yyyy-MM-dd"));
        // req runs from 100,000 to 990,000 in steps of 10,000. For example, 200,000 gives PAY
        // 160,000, VAT 20,000 and MISU 220,000.
        const qint64 req = qint64(100000 + (rng() % 90) * 10000);
        // :PAY is bound once here, and the statement uses it for both PayKeum and UnPayKeum.
        ins.bind(QStringLiteral("D"), date)
            .bind(QStringLiteral("E"), clients[int(rng() % clients.size())])
            .bind(QStringLiteral("C"), date + QStringLiteral("-") + QString::number(rng() % 99999).rightJustified(5, QLatin1Char('0')))
            .bind(QStringLiteral("T"), tons[int(rng() % tons.size())])
            .bind(QStringLiteral("JT"), times[int(rng() % times.size())])
            .bind(QStringLiteral("JS"), spots[int(rng() % spots.size())])
            .bind(QStringLiteral("JD"), QStringLiteral("철골 인양 및 자재 하역 작업"))
            .bind(QStringLiteral("CAR"), QStringLiteral("경기%1가%2").arg(rng() % 99).arg(1000 + rng() % 9000))
            .bindMoney(QStringLiteral("REQ"), req)
            .bindMoney(QStringLiteral("PAY"), req * 8 / 10)
            .bind(QStringLiteral("BIGO"), (i % 5 == 0) ? QStringLiteral("야간 할증 포함, 현장 담당자 김철수 과장") : QString())
            .bind(QStringLiteral("WM"), QStringLiteral("홍길동"))
            .bind(QStringLiteral("BJ"), (i % 3 == 0) ? QStringLiteral("협력중기") : QString())
            .bindMoney(QStringLiteral("VAT"), req / 10)
            .bindMoney(QStringLiteral("MISU"), req + req / 10);
        ins.exec();
        // Commits every 20,000 rows, and the commit after the loop takes the rest.
        if (i % 20000 == 19999) {
            conn.commit();
            conn.startTransaction();
        }
    }
    conn.commit();
}

// Page faults of the process so far (minor: a page mapped in, no disk read).
long minorFaults() {
    // ru_minflt counts from process start, so callers subtract a reading taken before the work.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The bare loop: prepare, open a cursor and fetch every row into the client's buffer,
// in the same kind of transaction the data layer uses for a statement that only reads.
long bareFetch(Connection &conn) {
    using namespace Firebird;
    fb::Status st;
    ITransaction *tra = conn.startAutoTransaction(kStatementKey, true);
    const QByteArray sql = QByteArrayLiteral(
        "select * from CarMile where StartDay>=? and StartDay<=? order by StartDay, ID");
    // The 3 is the SQL dialect, and the flag asks for metadata to be fetched with the prepare.
    IStatement *stmt = conn.attachment(kStatementKey)->prepare(&st, tra, unsigned(sql.size()), sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *inMeta = stmt->getInputMetadata(&st);
    IMessageMetadata *outMeta = stmt->getOutputMetadata(&st);
    // The buffers are sized from the metadata. `out` receives one row at a time and is overwritten
    // by each fetch, so this loop keeps no rows, unlike the data layer.
    std::vector<unsigned char> in(inMeta->getMessageLength(&st)), out(outMeta->getMessageLength(&st));
    // Writes a VARCHAR parameter as a two-byte length and its bytes at the parameter's offset,
    // then clears its null indicator. For example, "2025-01-01" gets length 10.
    auto setText = [&](unsigned idx, const char *text) {
        unsigned char *p = in.data() + inMeta->getOffset(&st, idx);
        const quint16 len = quint16(strlen(text));
        memcpy(p, &len, 2);
        memcpy(p + 2, text, len);
        *reinterpret_cast<short *>(in.data() + inMeta->getNullOffset(&st, idx)) = 0;
    };
    setText(0, "2025-01-01");
    setText(1, "2025-12-31");
    // Opens the cursor with the filled parameter message, so the range is 2025-01-01 to
    // 2025-12-31.
    IResultSet *rs = stmt->openCursor(&st, tra, inMeta, in.data(), outMeta, 0);
    long n = 0;
    while (rs->fetchNext(&st, out.data()) == IStatus::RESULT_OK) ++n;
    // Releases in order: the cursor, both metadata objects, the statement, then the transaction's
    // commit.
    rs->close(&st);
    inMeta->release();
    outMeta->release();
    stmt->free(&st);
    tra->commit(&st);
    // Returns only the row count, which main compares with `rows`.
    return n;
}

// Results of one data-layer run. fetchNs and textNs feed the ratios, and the rest are printed for
// diagnosis.
struct LayerRun {
    long rows = 0;
    double fetchNs = 0;   // open: every row fetched into the layer, the amounts read once
    double textNs = 0;    // then every text column of every row read as QString once
    // The layer's own breakdown of the open into fetch, pack and allocation times, plus its chunk
    // counts.
    Query::FetchPhases phases;
    double readNs = 0;    // the amounts read once, after the open
    long faults = 0;      // page faults during the open
    // The sum of REQKEUM over all rows, printed as a checksum so the amount reads produce a used
    // result.
    qint64 sum = 0;
    // Bytes the query holds for its rows, from memoryUsage after the text reads.
    qsizetype held = 0;
    // Characters across all text reads, also printed as a checksum.
    qsizetype textChars = 0;
};

// The timer starts before the Query is built, so fetchNs includes preparing, binding, opening and
// one pass over the amounts. Page faults are counted around the open alone.
LayerRun layerFetch(Connection &conn) {
    LayerRun run;
    QElapsedTimer t;
    t.start();
    Query q(conn, qz::db::kStatementKey, kQuery);
    q.bind(QStringLiteral("D1"), QStringLiteral("2025-01-01")).bind(QStringLiteral("D2"), QStringLiteral("2025-12-31"));
    const long faults = minorFaults();
    q.open();
    run.faults = minorFaults() - faults;
    // opened marks the end of the open. readNs below is fetchNs minus this, which leaves the
    // amount loop alone.
    const qint64 opened = t.nsecsElapsed();
    // Reading what a list window shows of each row, once.
    const int req = q.fieldIndex(QStringLiteral("REQKEUM"));
    qint64 s = 0;
    for (int r = 0; r < q.rowCount(); ++r) s += q.at(r, req).asMoney();
    run.fetchNs = double(t.nsecsElapsed());
    run.readNs = run.fetchNs - double(opened);
    run.phases = q.lastFetch();

    // What a grid that sorts or filters by its text columns does.
    std::vector<int> textCols;
    // Each column's first non-null value decides whether it is text, and the scan stops there. A
    // column that is null in every row is left out.
    for (int c = 0; c < q.fieldCount(); ++c) {
        for (int r = 0; r < q.rowCount(); ++r) {
            if (q.at(r, c).isNull()) continue;
            if (q.at(r, c).asVariant().typeId() == QMetaType::QString) textCols.push_back(c);
            break;
        }
    }
    // Restarted so textNs covers only the text reads.
    t.restart();
    qsizetype chars = 0;
    for (int r = 0; r < q.rowCount(); ++r)
        for (int c : textCols) chars += q.at(r, c).asText().size();
    run.textNs = double(t.nsecsElapsed());
    run.textChars = chars;
    // rowCount is taken from the query after all reads, and main checks it against `rows`.
    run.rows = q.rowCount();
    run.sum = s;
    run.held = q.memoryUsage();
    return run;
}

// For an even count this averages the two middle values. qz::bench::median in Measure.h takes the
// upper one instead, and main here calls this local version.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 200000;
    // At least five rounds, whatever the argument says.
    const int rounds = std::max(5, argc > 2 ? atoi(argv[2]) : 7);
    QTextStream out(stdout);
    QTemporaryDir dir;
    ConnectionParams p;
    p.database = dir.filePath(QStringLiteral("bench.fdb"));
    p.user = QStringLiteral("SYSDBA");
    Connection conn;
    // The parameters carry no password.
    Schema::createDatabase(conn, p, false);
    QElapsedTimer t;
    t.start();
    fill(conn, rows);
    out << "filled " << rows << " dispatch rows in " << t.elapsed() << " ms\n" << Qt::flush;

    // Warm the page cache for both, then alternate which goes first to even out drift.
    bareFetch(conn);
    // This untimed pass, with the bare one before it, warms the page cache and the code paths.
    layerFetch(conn);
    std::vector<double> bare, layer, text, ratio, textRatio, fetchPh, packPh, allocPh, readPh, faultsLayer, faultsBare;
    LayerRun last;
    for (int round = 0; round < rounds; ++round) {
        double b = 0;
        LayerRun l;
        long fb = 0;
        // Times only the bareFetch call and records its page faults, mirroring what layerFetch
        // does around its open.
        auto runBare = [&] {
            const long faults = minorFaults();
            t.restart();
            const long n = bareFetch(conn);
            b = double(t.nsecsElapsed());
            fb = minorFaults() - faults;
            return n;
        };
        long nb = 0;
        // Even rounds run the bare loop first and odd rounds the layer, so drift over the run
        // affects both alike.
        if (round % 2 == 0) {
            nb = runBare();
            l = layerFetch(conn);
        } else {
            l = layerFetch(conn);
            nb = runBare();
        }
        // Both paths must return every filled row, which holds because all rows fall in 2025.
        // Otherwise the run exits 1.
        if (nb != rows || l.rows != rows) {
            out << "row count mismatch: " << nb << " / " << l.rows << "\n";
            return 1;
        }
        bare.push_back(b);
        layer.push_back(l.fetchNs);
        text.push_back(l.textNs);
        // Ratios are taken per round. textRatio adds the text reads to the layer's time over the
        // same bare time.
        ratio.push_back(l.fetchNs / b);
        textRatio.push_back((l.fetchNs + l.textNs) / b);
        fetchPh.push_back(double(l.phases.fetchNs));
        packPh.push_back(double(l.phases.packNs));
        allocPh.push_back(double(l.phases.allocNs));
        readPh.push_back(l.readNs);
        faultsLayer.push_back(double(l.faults));
        faultsBare.push_back(double(fb));
        out << QString::asprintf("round %d: bare %.0f ms, data layer %.0f ms (%.2f) = fetch %.0f + pack %.0f + allocation %.1f"
                                 " + amounts read %.0f ms; chunks %d new, %d reused; page faults %ld (bare %ld); texts read %.0f ms\n",
                                 round + 1, b / 1e6, l.fetchNs / 1e6, l.fetchNs / b, l.phases.fetchNs / 1e6, l.phases.packNs / 1e6,
                                 l.phases.allocNs / 1e6, l.readNs / 1e6, l.phases.chunksFromSystem, l.phases.chunksReused, l.faults,
                                 fb, l.textNs / 1e6)
            << Qt::flush;
        // Only the last round feeds the memory and checksum lines below.
        last = l;
    }
    // r is the median of the per-round ratios, not a ratio of medians as in the other benchmarks.
    const double r = median(ratio), rt = median(textRatio);
    // Rows per second from the median nanoseconds. For example, 200,000 rows in 0.25 s gives
    // 800,000.
    out << QString::asprintf("bare client loop : %10.0f rows/s\n", rows / (median(bare) / 1e9));
    out << QString::asprintf("data layer       : %10.0f rows/s\n", rows / (median(layer) / 1e9));
    out << QString::asprintf("data layer phases (medians): fetch %.0f ms, pack %.0f ms, allocation %.2f ms, amounts read %.0f ms; "
                             "page faults in the open %.0f (bare loop %.0f)\n",
                             median(fetchPh) / 1e6, median(packPh) / 1e6, median(allocPh) / 1e6, median(readPh) / 1e6,
                             median(faultsLayer), median(faultsBare));
    out << QString::asprintf("time ratio layer/bare, median of %d rounds: %.2f, rounds %.2f to %.2f "
                             "(goal: at most 1.20 on a quiet machine, 1.30 beside a build; fails above 1.30)\n",
                             rounds, r, *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
    out << QString::asprintf("every text column of every row read as QString once: %.0f ms; "
                             "fetch and texts / bare: %.2f\n", median(text) / 1e6, rt);
    // Bytes per row is held divided by rows. retainedBytes is what the row memory keeps for reuse
    // after queries close.
    out << QString::asprintf("rows held by the data layer: %.1f MB (%.0f bytes a row); kept for reuse after close: %.1f MB\n",
                             last.held / 1048576.0, double(last.held) / rows, rowmem::counts().retainedBytes / 1048576.0);
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);
    out << "checksum " << last.sum << " " << last.textChars << "\n";
    // Exits 0 when the median ratio is at most 1.30 and 2 otherwise. A row-count mismatch has
    // already returned 1.
    return r <= 1.30 ? 0 : 2;
}
