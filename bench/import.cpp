// The spreadsheet import against a bare loop of bound INSERTs of the same rows:
// a sheet of 20,000 dispatch rows (200 clients, 300 vehicles, a year of days) is
// uploaded through the import window's "DB 저장" as a user runs it (every row
// checked, the clients and vehicles looked up and added, the dispatch rows
// written in one transaction), and the same rows are inserted by one prepared
// statement in one transaction. The tables are emptied between rounds; rounds
// alternate and the medians of five are compared.

#include "Measure.h"
#include "ProgramFolder.h"

#include "dispatch/FmExcelDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <random>
#include <vector>

namespace {

// Titles go in row 1, one per column in this order, so data rows start at row 2 and each value
// written in writeSheet falls under the title at the same column index.
const QStringList kTitles = {QStringLiteral("배차일자"), QStringLiteral("거래처명"), QStringLiteral("톤수"), QStringLiteral("작업시간"),
                             QStringLiteral("작업장소"), QStringLiteral("작업내용"), QStringLiteral("차량번호"), QStringLiteral("기사"),
                             QStringLiteral("청구금액"), QStringLiteral("지급금액"), QStringLiteral("수수료"), QStringLiteral("협력사명"),
                             QStringLiteral("비고"), QStringLiteral("메모")};

// Holds only the values that vary per row; the constant texts are repeated literally in writeSheet
// and bareRound, so both rounds store the same data.
struct SheetRow {
    QDate day;
    QString client, car, site;
    qint64 billed;
};

// The fixed seed gives the same rows on every run. Clients come from 200 names, vehicles from 3 ×
// 100 = 300 plates, days from 365, and billed is 150,000 plus a multiple of 10,000, up to 740,000.
std::vector<SheetRow> makeRows(int n) {
    std::mt19937 rng(2025);
    std::vector<SheetRow> rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        rows.push_back({QDate(2025, 1, 1).addDays(qint64(rng() % 365)), QStringLiteral("(주)거래처%1건설").arg(rng() % 200),
                        QStringLiteral("경기%1가%2").arg(10 + rng() % 3).arg(1000 + rng() % 100),
                        QStringLiteral("현장%1").arg(rng() % 50), 150000 + qint64(rng() % 60) * 10000});
    }
    return rows;
}

void writeSheet(const QString &path, const std::vector<SheetRow> &rows) {
    qz::sheet::Workbook book(path);
    qz::sheet::Sheet &sheet = book.addSheet(QStringLiteral("배차"));
    for (int c = 0; c < kTitles.size(); ++c) sheet.writeText(1, c + 1, kTitles[c]);
    const qz::sheet::CellStyle dated = qz::sheet::CellStyle::format(QStringLiteral("yyyy-mm-dd"));
    for (int i = 0; i < int(rows.size()); ++i) {
        const SheetRow &r = rows[size_t(i)];
        const int row = i + 2;
        // Dates are stored as serial day numbers counted from 1899-12-30 and shown through the
        // yyyy-mm-dd format, so 2025-01-01 is written as 45658.
        sheet.writeNumber(row, 1, double(QDate(1899, 12, 30).daysTo(r.day)), dated);
        sheet.writeText(row, 2, r.client);
        sheet.writeText(row, 3, QStringLiteral("25톤"));
        sheet.writeText(row, 4, QStringLiteral("1일"));
        sheet.writeText(row, 5, r.site);
        sheet.writeText(row, 6, QStringLiteral("철골 인양 및 자재 하역"));
        sheet.writeText(row, 7, r.car);
        sheet.writeText(row, 8, QStringLiteral("홍길동"));
        sheet.writeNumber(row, 9, double(r.billed));
        // Billed is always a multiple of 10,000, so the 85% and 15% shares divide exactly and add
        // back to billed: 150,000 gives 127,500 and 22,500.
        sheet.writeNumber(row, 10, double(r.billed * 85 / 100));
        sheet.writeNumber(row, 11, double(r.billed * 15 / 100));
        sheet.writeText(row, 12, QStringLiteral("협력중기"));
        sheet.writeText(row, 13, QStringLiteral("야간"));
        // Only every fourth row (i = 0, 4, 8, …) gets a memo; bareRound binds an empty string for
        // the others.
        if (i % 4 == 0) sheet.writeText(row, 14, QStringLiteral("현장 담당 김과장"));
    }
    book.close();
}

// Removes the dispatch rows and the clients and vehicles the upload adds, so each round's import
// must look up and add all of them again.
void emptyTables(qz::db::Connection &conn) {
    for (const char *table : {"CarMile", "Business", "Car"}) conn.executeRaw(qz::db::kStatementKey, QStringLiteral("delete from ") + QLatin1String(table));
}

// Times one prepared statement, bound and executed once per sheet row inside one transaction,
// including the commit.
double bareRound(qz::db::Connection &conn, const std::vector<SheetRow> &rows) {
    QElapsedTimer t;
    t.start();
    qz::db::Query ins(conn, qz::db::kStatementKey, QStringLiteral(
        "insert into CarMile (StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo, CashKeum, ReqKeum, "
        "PAYVAT, CVAT, VatKeum, SuKeum, MisuKeum, PayKeum, UNPayKeum, SuDay, PayDay, ReqFee, CashFee, SmBigo, Bigo, WorkMan, "
        "Baljuch, PayYN, userno) values (:DAY, :CLIENT, :CODE, :TON, :HOURS, :SITE, :WORK, :CAR, 0, :BILLED, 0, 1, :VAT, 0, "
        ":OWED, :PAYABLE, 0, '-  -', '-  -', :FEE, 0, :REMARK, :MEMO, :MAN, :PARTNER, '', :USER) returning ID"));
    conn.startTransaction();
    for (size_t i = 0; i < rows.size(); ++i) {
        const SheetRow &r = rows[i];
        // VAT is a tenth of billed, rounded half up by the +5: 150,000 gives 15,000, so OWED is
        // bound as 165,000.
        const qint64 vat = (r.billed + 5) / 10;
        ins.bind(QStringLiteral("DAY"), r.day.toString(QStringLiteral("yyyy-MM-dd")))
            .bind(QStringLiteral("CLIENT"), r.client)
            .bind(QStringLiteral("CODE"), QStringLiteral("2025-06-01-00001"))
            .bind(QStringLiteral("TON"), QStringLiteral("25톤"))
            .bind(QStringLiteral("HOURS"), QStringLiteral("1일"))
            .bind(QStringLiteral("SITE"), r.site)
            .bind(QStringLiteral("WORK"), QStringLiteral("철골 인양 및 자재 하역"))
            .bind(QStringLiteral("CAR"), r.car)
            .bindMoney(QStringLiteral("BILLED"), r.billed)
            .bindMoney(QStringLiteral("VAT"), vat)
            .bindMoney(QStringLiteral("OWED"), r.billed + vat)
            .bindMoney(QStringLiteral("PAYABLE"), r.billed * 85 / 100)
            .bindMoney(QStringLiteral("FEE"), r.billed * 15 / 100)
            .bind(QStringLiteral("REMARK"), QStringLiteral("야간"))
            .bind(QStringLiteral("MEMO"), i % 4 == 0 ? QStringLiteral("현장 담당 김과장") : QString())
            .bind(QStringLiteral("MAN"), QStringLiteral("홍길동"))
            .bind(QStringLiteral("PARTNER"), QStringLiteral("협력중기"))
            .bind(QStringLiteral("USER"), QStringLiteral("MASTER"));
        ins.exec();
    }
    conn.commit();
    return double(t.nsecsElapsed());
}

// Recorded messages are cleared so a failed count check prints only this round's texts. The button
// is enabled and its click handler called directly, so only the upload is timed.
double importRound(TfmExcelDb &w) {
    qz::ui::MessageBox::Script::clear();
    w.BitBtn2->setEnabled(true);
    QElapsedTimer t;
    t.start();
    w.BitBtn2Click();
    return double(t.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 20000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    // The empty callback puts no rows into the new database; the tables start empty.
    qz::bench::openProgramFolder(dir.path(), [](qz::db::Connection &) {});

    const std::vector<SheetRow> rows = makeRows(count);
    const QString file = dir.filePath(QStringLiteral("dispatch.xlsx"));
    writeSheet(file, rows);
    QElapsedTimer read;
    read.start();
    const qz::sheet::SheetTable sheet = qz::sheet::readFirstSheet(file);
    // The title row is subtracted, so with the default of 20,000 the count printed is 20,000.
    out << QString::asprintf("sheet of %d rows read in %lld ms\n", sheet.rowCount() - 1, read.elapsed());

    qz::ui::MessageBox::Script script;
    auto *w = new TfmExcelDb;
    // The sheet is shown once; every round uploads the same shown rows.
    w->ShowSheet(sheet);
    qz::db::Connection &conn = DM->AdoConnR;

    // Once each, to warm the code paths and the engine's caches.
    importRound(*w);
    emptyTables(conn);
    bareRound(conn, rows);
    emptyTables(conn);

    std::vector<double> bare, imported;
    // Within each round the import runs before the bare loop, and the tables are emptied after
    // each of them.
    for (int round = 0; round < 5; ++round) {
        imported.push_back(importRound(*w));
        const QString stored = QString::number(count);
        qz::db::Query check(conn, qz::db::kStatementKey, QStringLiteral("select count(*) from CarMile"));
        check.open();
        // count(*) is compared as text with the expected number; any difference prints the count
        // and the recorded messages and ends with exit code 3.
        if (check.field(0).asText() != stored) {
            out << "the import stored " << check.field(0).asText() << " rows: " << script.shownTexts().join(u'|') << '\n';
            return 3;
        }
        emptyTables(conn);
        bare.push_back(bareRound(conn, rows));
        emptyTables(conn);
    }
    // The run exits 0 when the import's median is at most twice the bare loop's, 2 otherwise.
    const double ratio = qz::bench::median(imported) / qz::bench::median(bare);
    out << QString::asprintf("bare loop of bound INSERTs, one transaction (median of 5): %7.0f ms\n", qz::bench::median(bare) / 1e6);
    out << QString::asprintf("the window's upload (checks, 200 clients and 300 vehicles added): %7.0f ms\n",
                             qz::bench::median(imported) / 1e6);
    out << QString::asprintf("time ratio import/bare loop: %.2f (goal: at most 2.00)\n", ratio);
    out << QString::asprintf("peak memory of the process (embedded engine included): %ld MB\n", qz::bench::peakKb() / 1024);
    // The window is deleted before DM, whose connection it used.
    delete w;
    delete DM;
    return ratio <= 2.0 ? 0 : 2;
}
