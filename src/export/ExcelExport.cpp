/*
 * Writes list rows to new .xlsx files. QueryRows adapts a query and its column descriptions to
 * ExcelRows, and WriteExcelList lays them out in a sheet. ExportToExcel makes its checks, then
 * hands the writing to ExportSheetFile, which picks a fresh name with NewExcelFile in
 * ExcelFolder(), runs the writer under a progress panel and finally opens the file with
 * ShowExcelFile. A failed write removes its partial file and rethrows; ExportSheetFile turns the
 * error into a message.
 */
#include "export/ExcelExport.h"

#include "platform/db/DbError.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/sheet/SheetWriter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/DM.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>
#include <cmath>
#include <optional>

using qz::sheet::CellStyle;

namespace {

const QString kProcessing = QStringLiteral("자료를 처리중.  잠시 대기하세요.");
const QString kFailed = QStringLiteral("자료를 엑셀로 변환 중 오류가 발생하였습니다.");

// Only these QVariant types are written as number cells by writeCell; a string holding digits
// stays text.
bool isNumberValue(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// "금액(원)" gives "금액", a title without "(" stays whole, and "(x)" gives an empty title.
QString cutTitle(const QString &title) {
    const qsizetype open = title.indexOf(QLatin1Char('('));
    return open < 0 ? title : title.left(open);
}

class QueryRows : public ExcelRows {
public:
    // Field positions are looked up once. A missing field is accepted only when the column
    // computes its own value, and its index is then stored as -1.
    QueryRows(const qz::db::Query &q, const std::vector<ExcelColumn> &columns) : m_q(q), m_columns(columns) {
        for (const ExcelColumn &c : m_columns) {
            const int index = q.fieldIndex(c.field);
            if (index < 0 && !c.value)
                throw qz::db::DbError(QStringLiteral("항목 %1 이(가) 없습니다.").arg(c.field), 0, 0, q.sql().left(200));
            m_index.push_back(index);
        }
    }

    int rowCount() const override { return m_q.rowCount(); }
    int columnCount() const override { return int(m_columns.size()); }
    QString title(int col) const override { return m_columns[size_t(col)].title; }
    QString numberFormat(int col) const override { return m_columns[size_t(col)].numberFormat; }
    QString field(int col) const override { return m_columns[size_t(col)].field; }

    // For ByField, a column is a number column only when its field was found and is exact numeric,
    // so a computed column without a field is text.
    bool isNumber(int col) const override {
        switch (m_columns[size_t(col)].cells) {
        case ExcelCells::Text: return false;
        case ExcelCells::Number: return true;
        case ExcelCells::ByField: {
            const int index = m_index[size_t(col)];
            return index >= 0 && m_q.isExactNumeric(index);
        }
        }
        return false;
    }

    QVariant value(int row, int col) const override {
        const ExcelColumn &c = m_columns[size_t(col)];
        // A value function replaces the field entirely, even when the field exists.
        if (c.value) return c.value(m_q, row);
        const qz::db::Field f = m_q.at(row, m_index[size_t(col)]);
        if (!isNumber(col)) return f.isNull() ? QVariant() : QVariant(f.asText());
        // An empty amount shows as 0, as the lists show it.
        if (f.isNull()) return QVariant(qint64(0));
        // An exact numeric field reads as a double. Otherwise, as in a Number column over a
        // floating-point or text field, the trimmed text is parsed: " 12.5 " gives 12.5, and "N/A"
        // stays text.
        if (m_q.isExactNumeric(m_index[size_t(col)])) return f.asDouble();
        bool ok = false;
        const double d = f.asText().trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant(f.asText());
    }

private:
    // The query and the column list are held by reference, so both must outlive this object.
    const qz::db::Query &m_q;
    const std::vector<ExcelColumn> &m_columns;
    std::vector<int> m_index;
};

// One cell of a data or total row.
void writeCell(qz::sheet::Sheet &sheet, int row, int col, const QVariant &v, bool numberColumn,
               const ExcelNumberFormats &formats) {
    // A null value writes no cell at all.
    if (v.isNull()) return;
    if (numberColumn && isNumberValue(v)) {
        const double d = v.toDouble();
        // 1234.0 takes the whole format ("#,##0"), and 1234.5 takes the fraction format
        // ("#,##0.##").
        const bool whole = std::floor(d) == d;
        sheet.writeNumber(row, col, d, CellStyle::format(whole ? formats.whole : formats.fraction));
    } else {
        sheet.writeText(row, col, v.toString());
    }
}

} // namespace

// Example: "#,0.##" gives integer "#,##0" and decimals ".##", all optional, so whole "#,##0" and
// fraction "#,##0.##". "#,0.00" gives "#,##0.00" for both, and "#,0" gives "#,##0" for both.
ExcelNumberFormats ExcelNumberFormatsOf(const QString &format) {
    const QString f = format.isEmpty() ? QStringLiteral("#,0.##") : format;
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    QString integer = dot < 0 ? f : f.left(dot);
    const QString decimals = dot < 0 ? QString() : f.mid(dot);
    // "#,0" is how the program writes a grouped integer; spreadsheets know it as "#,##0".
    if (integer == QLatin1String("#,0")) integer = QStringLiteral("#,##0");
    const bool optionalOnly = decimals.size() > 1 && decimals.mid(1).count(QLatin1Char('#')) == decimals.size() - 1;
    return {optionalOnly ? integer : integer + decimals, integer + decimals};
}

std::unique_ptr<ExcelRows> ExcelRowsOf(const qz::db::Query &list, const std::vector<ExcelColumn> &columns) {
    return std::make_unique<QueryRows>(list, columns);
}

void WriteExcelList(const QString &filePath, const ExcelRows &rows, const ExcelExport &how,
                    const std::function<void(int)> &progress) {
    try {
        qz::sheet::Workbook book(filePath);
        qz::sheet::Sheet &sheet = book.addSheet(how.sheetName);
        const int columns = rows.columnCount();
        std::vector<bool> number(static_cast<size_t>(columns));
        std::vector<ExcelNumberFormats> formats(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            number[size_t(c)] = rows.isNumber(c);
            const QString own = rows.numberFormat(c);
            // A column's own format takes precedence over the export's.
            formats[size_t(c)] = ExcelNumberFormatsOf(own.isEmpty() ? how.numberFormat : own);
            // Sheet columns are 1-based, hence c + 1. A number column's style is its whole format,
            // and every other column gets "@" so that its text is kept as typed.
            sheet.setColumnStyle(c + 1, CellStyle::format(number[size_t(c)] ? formats[size_t(c)].whole : QStringLiteral("@")));
        }
        // A title column below 1 is written at column 1.
        sheet.writeText(1, std::max(1, how.titleColumn), how.title);
        for (int c = 0; c < columns; ++c)
            sheet.writeText(3, c + 1, how.cutTitles ? cutTitle(rows.title(c)) : rows.title(c));

        // Row 2 stays blank, and the data starts under the titles in row 3.
        int sheetRow = 4;
        const int count = rows.rowCount();
        for (int r = 0; r < count; ++r, ++sheetRow) {
            for (int c = 0; c < columns; ++c)
                writeCell(sheet, sheetRow, c + 1, rows.value(r, c), number[size_t(c)], formats[size_t(c)]);
            // The callback gets the count of rows written so far, and it may throw to stop the
            // export.
            if (progress) progress(r + 1);
        }
        if (!how.totalRow.isEmpty()) {
            // With 10 data rows in rows 4 to 13, sheetRow is 14; one blank row puts the total in
            // row 15. A negative count counts as 0.
            sheetRow += std::max(0, how.blankRowsBeforeTotal);
            for (int c = 0; c < how.totalRow.size(); ++c) {
                const bool inColumns = c < columns;
                // Total cells beyond the list's columns are written as numbers in the export's own
                // format.
                writeCell(sheet, sheetRow, c + 1, how.totalRow[c], !inColumns || number[size_t(c)],
                          inColumns ? formats[size_t(c)] : ExcelNumberFormatsOf(how.numberFormat));
            }
        }
        sheet.fitColumns();
        book.close();
    } catch (...) {
        // The workbook was declared inside the try, so it is destroyed before the partial file is
        // removed here.
        QFile::remove(filePath);
        throw;
    }
}

bool ExportToExcel(QWidget *parent, const qz::db::Query &list, const std::vector<ExcelColumn> &columns,
                   const ExcelExport &how) {
    if (!list.isOpen()) {
        qz::ui::MessageBox::information(parent, how.notOpenMessage);
        return false;
    }
    std::unique_ptr<ExcelRows> rows;
    try {
        // A missing field throws here, before any file is made, and is shown as the export error.
        rows = ExcelRowsOf(list, columns);
    } catch (const std::exception &e) {
        qWarning("spreadsheet export: %s", e.what());
        qz::ui::MessageBox::error(parent, kFailed);
        return false;
    }
    // rows refers to list and columns, which both live through this call.
    return ExportToExcel(parent, *rows, how);
}

bool ExportToExcel(QWidget *parent, const ExcelRows &rows, const ExcelExport &how) {
    // An empty list gets its message and no file is made.
    if (rows.rowCount() == 0) {
        qz::ui::MessageBox::information(parent, how.emptyMessage);
        return false;
    }
    // The lists' own panel shows the rows written, without a cancel button.
    return ExportSheetFile(parent, how.sheetName, rows.rowCount(), [&](const QString &file, const std::function<void(int)> &progress) {
        WriteExcelList(file, rows, how, progress);
    });
}

bool ExportSheetFile(QWidget *parent, const QString &baseName, int steps, const SheetFileWriter &write,
                     qz::ui::ProgressPanel *panel, const QString &text) {
    QString file;
    {
        // The Progress shows on the window's panel when one is given, else on the parent; the
        // block ends before ShowExcelFile, so the panel is gone when the file opens.
        std::optional<qz::ui::Progress> progress;
        if (panel) progress.emplace(panel, text, steps);
        else progress.emplace(parent, text, steps);
        try {
            file = NewExcelFile(baseName);
            write(file, [&progress](int done) { progress->setDone(done); });
        } catch (const qz::ui::ProgressStopped &) {
            return false;   // the program is ending (or the user stopped it); no file was left
        } catch (const std::exception &e) {
            // The progress is ended before the error box, so the panel does not stay over it.
            progress->end();
            qWarning("spreadsheet export: %s", e.what());
            qz::ui::MessageBox::error(parent, kFailed);
            return false;
        }
    }
    ShowExcelFile(parent, file);
    return true;
}

QString ExcelFolder() {
    const QString configured =
        qz::os::Profile::readString(TDM::SettingsFile(QStringLiteral("KELM.INI")), QStringLiteral("EXCEL"),
                                    QStringLiteral("FOLDER"))
            .trimmed();
    QStringList candidates;
    // A relative setting is placed under the program folder.
    if (!configured.isEmpty())
        candidates << (QDir::isAbsolutePath(configured) ? configured : TDM::AppFolder() + configured);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) candidates << documents + QStringLiteral("/qintreze");
    candidates << QDir::tempPath() + QStringLiteral("/qintreze");
    // The candidates are tried in order (the setting, then the documents folder, then the
    // temporary folder), and the first one that can be made and is writable is used.
    for (const QString &c : candidates)
        if (QDir().mkpath(c) && QFileInfo(c).isWritable()) return QDir::cleanPath(c);
    throw qz::sheet::SheetError(QStringLiteral("no folder to write spreadsheet files to"));
}

QString NewExcelFile(const QString &baseName) {
    QString base = baseName.trimmed();
    for (QChar &c : base)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
    if (base.isEmpty()) base = QStringLiteral("엑셀");
    const QDir folder(ExcelFolder());
    const QString stem = base + QLatin1Char('_') + qz::os::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = folder.filePath(stem + QStringLiteral(".xlsx"));
    // When the name is taken, "_2", "_3" and so on are added before ".xlsx" until the name is
    // free.
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder.filePath(stem + QStringLiteral("_%1.xlsx").arg(n));
    return path;
}

void ShowExcelFile(QWidget *parent, const QString &filePath) {
    if (qz::sheet::Opener::open(filePath)) return;
    // The message uses "\r" breaks and shows the path with the system's separators.
    qz::ui::MessageBox::information(
        parent, QStringLiteral("엑셀이 설치되어 있지 않습니다.\r\r자료는 다음 파일로 저장되었습니다.\r") +
                    QDir::toNativeSeparators(filePath));
}
