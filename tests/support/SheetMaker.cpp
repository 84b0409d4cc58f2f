/*
 * Writes test workbooks in three ways: .xlsx cell by cell through the program's sheet writer, .xls
 * by handing the rows as JSON to a Python xlwt script run as a child process, and .xlsx as a zip
 * of parts given byte for byte. The first two map each QVariant alike: a date becomes a day number
 * shown as yyyy-mm-dd, a string becomes text, anything else becomes a number, and a null writes no
 * cell.
 */
#include "support/SheetMaker.h"
#include "support/ChildProcess.h"

#include "platform/sheet/SheetWriter.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <stdexcept>

namespace qz::test {

void writeXlsx(const QString &path, const SheetRows &rows) {
    qz::sheet::Workbook book(path);
    qz::sheet::Sheet &sheet = book.addSheet(QStringLiteral("Sheet1"));
    // Sheet rows and columns count from 1 here, so rows[0][0] lands in A1.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (v.isNull()) continue;
            if (v.typeId() == QMetaType::QDate) {
                // Day numbers count from 1899-12-30, so 1900-01-01 becomes 2 and 2000-01-01
                // becomes 36526.
                const double serial = double(QDate(1899, 12, 30).daysTo(v.toDate()));
                sheet.writeNumber(r + 1, c + 1, serial, qz::sheet::CellStyle::format(QStringLiteral("yyyy-mm-dd")));
            } else if (v.typeId() == QMetaType::QString) {
                sheet.writeText(r + 1, c + 1, v.toString());
            } else {
                sheet.writeNumber(r + 1, c + 1, v.toDouble());
            }
        }
    }
    book.close();
}

void writeXls(const QString &path, const SheetRows &rows, bool date1904) {
    QJsonArray table;
    for (const auto &row : rows) {
        QJsonArray cells;
        for (const QVariant &v : row) {
            QJsonObject cell;
            // A null still takes its place in the row as kind none, which the script skips, so
            // later cells keep their column index.
            if (v.isNull()) cell.insert(QStringLiteral("k"), QStringLiteral("none"));
            else if (v.typeId() == QMetaType::QDate) {
                cell.insert(QStringLiteral("k"), QStringLiteral("date"));
                // Dates go as ISO text, and xlwt turns them into day numbers itself, counting from
                // 1904 when date1904 is set.
                cell.insert(QStringLiteral("v"), v.toDate().toString(Qt::ISODate));
            } else if (v.typeId() == QMetaType::QString) {
                cell.insert(QStringLiteral("k"), QStringLiteral("text"));
                cell.insert(QStringLiteral("v"), v.toString());
            } else {
                cell.insert(QStringLiteral("k"), QStringLiteral("number"));
                cell.insert(QStringLiteral("v"), v.toDouble());
            }
            cells.append(cell);
        }
        table.append(cells);
    }
    QJsonObject job;
    job.insert(QStringLiteral("path"), path);
    job.insert(QStringLiteral("date1904"), date1904);
    job.insert(QStringLiteral("rows"), table);
    static const char *script = R"PY(
import datetime, json, sys, xlwt
job = json.load(sys.stdin)
book = xlwt.Workbook(encoding="utf-8")
book.dates_1904 = job["date1904"]
sheet = book.add_sheet("Sheet1")
dated = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for r, row in enumerate(job["rows"]):
    for c, cell in enumerate(row):
        if cell["k"] == "text":
            sheet.write(r, c, cell["v"])
        elif cell["k"] == "number":
            sheet.write(r, c, cell["v"])
        elif cell["k"] == "date":
            sheet.write(r, c, datetime.date.fromisoformat(cell["v"]), dated)
book.save(job["path"])
)PY";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    if (!childStarted(python)) throw std::runtime_error("python3 (package python3-xlwt) is needed to write .xls sheets");
    python.write(QJsonDocument(job).toJson(QJsonDocument::Compact));
    // Closing stdin ends json.load's read; without it the script waits for more input and never
    // finishes.
    python.closeWriteChannel();
    if (!childEnded(python)) throw std::runtime_error("python3 did not finish writing the sheet");
    // A Python failure, such as a missing xlwt module, reaches the caller as the traceback text
    // from stderr.
    if (python.exitCode() != 0) throw std::runtime_error(python.readAllStandardError().toStdString());
}

void writeRawXlsx(const QString &path, const QMap<QString, QByteArray> &parts) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) throw std::runtime_error("cannot write the archive");
    // QMap yields the parts sorted by name, so that is their order in the archive, and nothing is
    // added beyond them.
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()))) throw std::runtime_error("cannot add a part");
        f.write(it.value());
        f.close();
    }
    zip.close();
}

} // namespace qz::test
