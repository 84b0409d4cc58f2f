#pragma once

#include <QString>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace qz::sheet {

// The one exception type of the spreadsheet layer; `message()` is meant for a log or
// a developer, the windows show their own Korean text.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class HAlign : unsigned char { General, Left, Center, Right };
enum class VAlign : unsigned char { Bottom, Center, Top };
enum class Border : unsigned char { None, Thin, Medium, Thick };

// How a cell looks. A default-constructed style means "none given": the cell takes
// the style of its column (setColumnStyle), or the sheet's default.
struct CellStyle {
    QString numberFormat;     // "" general, "@" text, "#,##0", "#,##0.##", ...
    bool bold = false;
    double fontSize = 0;      // points; 0 keeps the default (11)
    QString fontName;         // empty keeps the default
    HAlign align = HAlign::General;
    VAlign valign = VAlign::Bottom;
    bool wrap = false;
    Border top = Border::None, bottom = Border::None, left = Border::None, right = Border::None;
    int fill = -1;            // background as 0xRRGGBB; -1 none

    CellStyle() = default;
    static CellStyle format(const QString &numberFormat) {
        CellStyle s;
        s.numberFormat = numberFormat;
        return s;
    }
    CellStyle &box(Border b) {
        top = bottom = left = right = b;
        return *this;
    }
    bool isDefault() const { return *this == CellStyle(); }
    bool operator==(const CellStyle &) const = default;
};

class Workbook;

// One sheet of a workbook. Rows and columns count from 1, as a spreadsheet's cells
// are numbered (row 1, column 4 is cell D1).
class Sheet {
public:
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    const QString &name() const { return m_name; }

    // An empty text writes nothing, or a blank cell when it is given a style of its own.
    void writeText(int row, int col, const QString &text, const CellStyle &style = {});
    void writeNumber(int row, int col, double value, const CellStyle &style = {});
    // An empty cell that still shows its style (borders of an empty box).
    void writeBlank(int row, int col, const CellStyle &style);
    // Merges the range and writes the text into it; merged cells do not count for fitting.
    void mergeText(int firstRow, int firstCol, int lastRow, int lastCol, const QString &text,
                   const CellStyle &style = {});

    // The style of every cell of the column that is written without one, and of its empty cells.
    void setColumnStyle(int col, const CellStyle &style);
    // Width in characters of the default font.
    void setColumnWidth(int col, double width);
    void setRowHeight(int row, double points);
    // Sets each column's width to its widest content, measured the way a Korean
    // spreadsheet program shows it: a Korean syllable as wide as two digits.
    void fitColumns();

    // What fitColumns() would give a column (0 when nothing was written in it).
    double fittedWidth(int col) const;
    // Display width of a text in character units (CP949 bytes; the widest line).
    static double textWidth(const QString &text);

private:
    friend class Workbook;
    Sheet(Workbook &book, lxw_worksheet *ws, const QString &name);
    lxw_format *resolve(int col, const CellStyle &style);
    void check(int error, const char *what) const;
    void checkCell(int row, int col) const;
    void measure(int col, double units, const CellStyle &style);

    Workbook &m_book;
    lxw_worksheet *m_ws;
    QString m_name;
    std::map<int, CellStyle> m_columnStyles;
    std::map<int, double> m_columnWidths;   // set by hand: kept by fitColumns()
    std::map<int, double> m_content;        // widest content per column, in character units
};

// A workbook written to one .xlsx file. Nothing reaches the file's name before close()
// has written the whole workbook (under a temporary name beside it, then renamed); a
// workbook destroyed without close() leaves no file.
class Workbook {
public:
    explicit Workbook(const QString &filePath);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    const QString &filePath() const { return m_path; }

    // The name is made acceptable to spreadsheet programs (see validSheetName).
    Sheet &addSheet(const QString &name);
    // Writes the file; throws SheetError (and leaves no partial file) when it cannot.
    void close();

    // At most 31 characters, none of []:*?/\ (each becomes "_"), not empty.
    static QString validSheetName(const QString &name);

private:
    friend class Sheet;
    lxw_format *format(const CellStyle &style);

    QString m_path;
    QString m_writing;   // the temporary name the file is written under
    lxw_workbook *m_wb = nullptr;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<std::pair<CellStyle, lxw_format *>> m_formats;
};

// Display text of a number under a number format, as far as the width of a column
// needs it ("#,##0" -> "1,234"; "#,##0.##" -> "1,234.5").
QString formatNumberForWidth(double value, const QString &numberFormat);

} // namespace qz::sheet
