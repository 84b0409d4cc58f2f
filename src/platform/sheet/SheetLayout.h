#pragma once

#include "platform/sheet/SheetWriter.h"

#include <QString>
#include <QStringView>
#include <map>
#include <utility>
#include <vector>

namespace qz::sheet {

// A rectangle of cells, 1-based; written as in a spreadsheet ("B4", "A1:I2").
struct CellRange {
    int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;

    CellRange(int row, int col) : firstRow(row), firstCol(col), lastRow(row), lastCol(col) {}
    CellRange(int row1, int col1, int row2, int col2) : firstRow(row1), firstCol(col1), lastRow(row2), lastCol(col2) {}
    // Throws SheetError for text that names no cell or range.
    CellRange(QStringView a1);
    CellRange(const char16_t *a1) : CellRange(QStringView(a1)) {}

    bool contains(int row, int col) const {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

enum class Edge : unsigned char { Left, Top, Bottom, Right };

// A sheet laid out step by step, as a spreadsheet macro builds one (values, merged blocks,
// lines on the edges of ranges, fonts), and written at the end with the look each cell has
// after all the steps. In a file every cell has one format and a merged block shows the value
// and font of its top-left cell; lines given to a range by several steps are combined per cell
// here, so the written sheet looks as the steps meant it to.
class SheetLayout {
public:
    // Number format of a whole column ("@", "#,##0"); cells written without a format of their
    // own take it.
    void setColumnFormat(int col, const QString &numberFormat);

    void setText(const CellRange &cell, const QString &text);
    void setNumber(const CellRange &cell, double value);
    // Merges the range; its value and font are those of its top-left cell.
    void merge(const CellRange &range);

    void setBold(const CellRange &range, bool bold = true);
    void setFontSize(const CellRange &range, double points);
    void setAlign(const CellRange &range, HAlign align);
    void setVAlign(const CellRange &range, VAlign align);
    void setNumberFormat(const CellRange &range, const QString &numberFormat);
    // A line along one side of the range (the left side of its first column, ...).
    void setEdge(const CellRange &range, Edge edge, Border border = Border::Thin);
    // Every edge and every inner line of the range.
    void setAllBorders(const CellRange &range, Border border = Border::Thin);

    // The look of a cell as it will be written (its column's number format included).
    CellStyle style(int row, int col) const;
    int lastRow() const;

    // Column formats, cells and merged blocks to the sheet. Fitting the columns is the caller's.
    void writeTo(Sheet &sheet) const;

private:
    struct Cell {
        enum class Kind : unsigned char { None, Text, Number } kind = Kind::None;
        QString text;
        double number = 0;
        CellStyle own;
    };
    Cell &cell(int row, int col) { return m_cells[{row, col}]; }
    template <class F>
    void each(const CellRange &range, F f);
    void writeCell(Sheet &sheet, int row, int col, const Cell &c) const;

    std::map<int, QString> m_columnFormats;
    std::map<std::pair<int, int>, Cell> m_cells;
    std::vector<CellRange> m_merges;
};

} // namespace qz::sheet
