// Fetch speed of the data layer against a bare client-library fetch loop over
// the same query on the same database, measured side by side in one run.

#include "Measure.h"
#include "platform/db/Connection.h"
#include "platform/db/FbApi.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <random>
#include <sys/resource.h>

using namespace qz::db;

namespace {

const QString kQuery = QStringLiteral(
    "select * from CarMile where StartDay>=:D1 and StartDay<=:D2 order by StartDay, ID");

void fill(Connection &conn, int rows) {
    const QStringList clients = {QStringLiteral("(주)대한건설"), QStringLiteral("한빛토건"), QStringLiteral("삼우종합건설(주)"),
                                 QStringLiteral("동해중장비"), QStringLiteral("서울도시개발공사"), QStringLiteral("똠방건설")};
    const QStringList spots = {QStringLiteral("평택 고덕신도시 3공구"), QStringLiteral("세종시 행복도시 6-3생활권"),
                               QStringLiteral("부산 강서구 명지동"), QStringLiteral("인천 송도 8공구")};
    const QStringList tons = {QStringLiteral("25톤 크레인"), QStringLiteral("50톤 크레인"), QStringLiteral("굴삭기 06W"), QStringLiteral("스카이 45m")};
    const QStringList times = {QStringLiteral("1일"), QStringLiteral("반일"), QStringLiteral("2시간"), QStringLiteral("야간")};
    std::mt19937 rng(7);
    Query ins(conn, QStringLiteral(
        "insert into CarMile (StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo, CashKeum, ReqKeum, "
        "PayKeum, CashFee, ReqFee, Bigo, UserNo, WorkMan, Baljuch, CVat, VatKeum, SuKeum, MisuKeum, SuDay, PayDay, UnPayKeum, "
        "SmBigo, PayVat, PayYn, MyungDay, TaxDay) values (:D, :E, :C, :T, :JT, :JS, :JD, :CAR, 0, :REQ, :PAY, 0, 0, :BIGO, "
        "'MASTER', :WM, :BJ, 1, :VAT, 0, :MISU, '-  -', '-  -', :PAY, '', 0, '', '', '')"));
    conn.startTransaction();
    for (int i = 0; i < rows; ++i) {
        const int day = 1 + int(rng() % 365);
        const QString date = QDate(2025, 1, 1).addDays(day - 1).toString(QStringLiteral("yyyy-MM-dd"));
        const qint64 req = qint64(100000 + (rng() % 90) * 10000);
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
        if (i % 20000 == 19999) {
            conn.commit();
            conn.startTransaction();
        }
    }
    conn.commit();
}

// The bare loop: prepare, open a cursor and fetch every row into the client's buffer.
long bareFetch(Connection &conn) {
    using namespace Firebird;
    fb::Status st;
    ITransaction *tra = conn.startAutoTransaction();
    const QByteArray sql = QByteArrayLiteral(
        "select * from CarMile where StartDay>=? and StartDay<=? order by StartDay, ID");
    IStatement *stmt = conn.attachment()->prepare(&st, tra, unsigned(sql.size()), sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *inMeta = stmt->getInputMetadata(&st);
    IMessageMetadata *outMeta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> in(inMeta->getMessageLength(&st)), out(outMeta->getMessageLength(&st));
    auto setText = [&](unsigned idx, const char *text) {
        unsigned char *p = in.data() + inMeta->getOffset(&st, idx);
        const quint16 len = quint16(strlen(text));
        memcpy(p, &len, 2);
        memcpy(p + 2, text, len);
        *reinterpret_cast<short *>(in.data() + inMeta->getNullOffset(&st, idx)) = 0;
    };
    setText(0, "2025-01-01");
    setText(1, "2025-12-31");
    IResultSet *rs = stmt->openCursor(&st, tra, inMeta, in.data(), outMeta, 0);
    long n = 0;
    while (rs->fetchNext(&st, out.data()) == IStatus::RESULT_OK) ++n;
    rs->close(&st);
    inMeta->release();
    outMeta->release();
    stmt->free(&st);
    tra->commit(&st);
    return n;
}

long layerFetch(Connection &conn, qint64 *sum, qsizetype *held) {
    Query q(conn, kQuery);
    q.bind(QStringLiteral("D1"), QStringLiteral("2025-01-01")).bind(QStringLiteral("D2"), QStringLiteral("2025-12-31"));
    q.open();
    // Reading what a list window shows of each row, once.
    const int req = q.fieldIndex(QStringLiteral("REQKEUM"));
    qint64 s = 0;
    for (int r = 0; r < q.rowCount(); ++r) s += q.at(r, req).asMoney();
    *sum = s;
    *held = q.memoryUsage();
    return q.rowCount();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 200000;
    QTextStream out(stdout);
    QTemporaryDir dir;
    ConnectionParams p;
    p.database = dir.filePath(QStringLiteral("bench.fdb"));
    p.user = QStringLiteral("SYSDBA");
    Connection conn;
    Schema::createDatabase(conn, p, false);
    QElapsedTimer t;
    t.start();
    fill(conn, rows);
    out << "filled " << rows << " dispatch rows in " << t.elapsed() << " ms\n" << Qt::flush;

    // Warm the page cache for both, then alternate to even out drift.
    bareFetch(conn);
    double bareBest = 1e18, layerBest = 1e18;
    qint64 sum = 0;
    qsizetype held = 0;
    for (int round = 0; round < 3; ++round) {
        t.restart();
        const long nb = bareFetch(conn);
        bareBest = std::min(bareBest, double(t.nsecsElapsed()));
        t.restart();
        const long nl = layerFetch(conn, &sum, &held);
        layerBest = std::min(layerBest, double(t.nsecsElapsed()));
        if (nb != rows || nl != rows) {
            out << "row count mismatch: " << nb << " / " << nl << "\n";
            return 1;
        }
    }
    const double bareRate = rows / (bareBest / 1e9), layerRate = rows / (layerBest / 1e9);
    out << QString::asprintf("bare client loop : %10.0f rows/s\n", bareRate);
    out << QString::asprintf("data layer       : %10.0f rows/s\n", layerRate);
    out << QString::asprintf("time ratio layer/bare: %.2f (goal: at most 1.30)\n", layerBest / bareBest);
    out << QString::asprintf("rows held by the data layer: %.1f MB (%.0f bytes a row)\n", held / 1048576.0,
                             double(held) / rows);
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);
    out << "checksum " << sum << "\n";
    return layerBest / bareBest <= 1.30 ? 0 : 2;
}
