#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace qz::ui {
class ProgressPanel;
}

// The export every list offers ("엑셀 변환"): its rows go to a new .xlsx file, which
// is then opened with the desktop's spreadsheet program.
//
// Layout: the title in row 1 at the title column, each column's title in row 3 (cut
// before its first "(" unless told otherwise), one row per record from row 4, an
// optional total row after the data; columns fitted to their contents.
// Number columns hold real numbers (not text) with a number format; every other
// column is formatted "@" and holds the field's text, so "00123" or a registration
// number stays as typed.

// How the cells of a column are written.
enum class ExcelCells {
    ByField,   // numbers when the field is an integer or fixed-point (money) column, else text
    Text,      // always text, formatted "@"
    Number,    // always numbers (a floating-point field too); text that is no number stays text
};

// One column of the list, as its grid shows it.
struct ExcelColumn {
    QString field;                  // field of the list's query
    QString title;                  // the grid's title
    ExcelCells cells = ExcelCells::ByField;
    QString numberFormat = {};      // empty: the export's numberFormat
    // A value in place of the field's own (a tick for a ticked box, remarks without
    // line breaks, an empty cell): a null QVariant leaves the cell empty, a number gives
    // a number cell in a number column, anything else its text.
    std::function<QVariant(const qz::db::Query &list, int row)> value = {};
};

struct ExcelExport {
    QString sheetName;              // also the start of the file's name
    QString title;                  // row 1
    int titleColumn = 4;            // 1-based
    bool cutTitles = true;          // column titles cut before their first "("
    // Spreadsheet number format of number cells. "#,0.##" shows at most two decimals
    // and none for whole values (1,234 and 1,234.5); "#,##0" shows whole numbers.
    QString numberFormat = QStringLiteral("#,0.##");
    // A last row after the data, one value per column from column 1 (a null QVariant
    // leaves a cell empty; numbers take their column's number format). Empty: none.
    QVariantList totalRow = {};
    int blankRowsBeforeTotal = 0;
    // Refusals of the list query version (the windows' own wording where it differs).
    QString notOpenMessage = QStringLiteral("자료를 먼저 호출하세요.");
    QString emptyMessage = QStringLiteral("등록된 자료가 없습니다.");
};

// Rows held elsewhere than in a list query (a summary table in memory, a grid model).
class ExcelRows {
public:
    virtual ~ExcelRows() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString title(int col) const = 0;                 // col from 0
    virtual bool isNumber(int col) const = 0;
    virtual QString numberFormat(int col) const { Q_UNUSED(col); return {}; }   // empty: the export's
    // The field a column shows, for callers that place values by field; empty when unknown.
    virtual QString field(int col) const { Q_UNUSED(col); return {}; }
    // A null QVariant leaves the cell empty; see ExcelColumn::value.
    virtual QVariant value(int row, int col) const = 0;
};

// The export of a list query, with every message the user sees:
//  - the query not open: how.notOpenMessage; open and empty: how.emptyMessage;
//  - while rows are written a progress panel "자료를 처리중.  잠시 대기하세요.";
//  - an error: "자료를 엑셀로 변환 중 오류가 발생하였습니다." and no file is left;
//  - no spreadsheet program: "엑셀이 설치되어 있지 않습니다." with the file's place.
// The query's current row is left where it was. Returns true when the file was written.
bool ExportToExcel(QWidget *parent, const qz::db::Query &list, const std::vector<ExcelColumn> &columns,
                   const ExcelExport &how);
// The same for rows held elsewhere; the caller checks that they were searched at all.
bool ExportToExcel(QWidget *parent, const ExcelRows &rows, const ExcelExport &how);

// A sheet a window lays out itself, with the messages and the progress panel of the lists'
// export: `write` writes the file it is given (reporting the rows done to the callback, which
// may throw to stop), under a new name made of baseName and the time (NewExcelFile); the
// panel (the window's own, else a temporary one) shows `text` over `steps` rows meanwhile.
// Any error: "자료를 엑셀로 변환 중 오류가 발생하였습니다." and no file. Afterwards the file is
// opened (ShowExcelFile). True when the file was written.
using SheetFileWriter = std::function<void(const QString &filePath, const std::function<void(int rowsDone)> &progress)>;
bool ExportSheetFile(QWidget *parent, const QString &baseName, int steps, const SheetFileWriter &write,
                     qz::ui::ProgressPanel *panel = nullptr,
                     const QString &text = QStringLiteral("자료를 처리중.  잠시 대기하세요."));

// The file alone, without any window or message: throws on an error (a partial file
// is removed). `progress` is told the number of rows written so far.
void WriteExcelList(const QString &filePath, const ExcelRows &rows, const ExcelExport &how,
                    const std::function<void(int rowsDone)> &progress = {});

// The list query with its columns as ExcelRows (fields are looked up once; a missing
// field throws DbError). Valid while the query keeps its rows.
std::unique_ptr<ExcelRows> ExcelRowsOf(const qz::db::Query &list, const std::vector<ExcelColumn> &columns);

// Where exported files go: KELM.INI [EXCEL] FOLDER (relative to the program folder
// when not absolute), by default the folder "qintreze" in the user's documents; the
// system's temporary folder when neither can be made.
QString ExcelFolder();
// A new file name in ExcelFolder() made of the base name and the time, never an
// existing file's: "거래처_20240305_142501.xlsx".
QString NewExcelFile(const QString &baseName);
// Opens a finished file with the desktop's spreadsheet program; where there is none,
// tells the user where the file is. Sheets laid out by a window itself end with this.
void ShowExcelFile(QWidget *parent, const QString &filePath);

// The two formats a spreadsheet needs for one of the program's number formats: for
// whole values and for values with a fraction ("#,0.##" -> "#,##0" and "#,##0.##"), so
// that a whole value shows no dangling decimal point.
struct ExcelNumberFormats {
    QString whole, fraction;
};
ExcelNumberFormats ExcelNumberFormatsOf(const QString &format);
