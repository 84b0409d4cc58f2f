/*
 * Collects a spreadsheet's values and look in memory and writes them to a Sheet at the end. Cells
 * live in a map keyed by (row, column), each with its value and own style, and merged blocks and
 * column number formats are kept beside them. Style setters walk every cell of a range, so each
 * cell ends up holding the combined result of all steps. writeTo sets column styles first, then
 * writes unmerged cells, then writes each merged block with its top-left value and the own style
 * of every other cell in it.
 */
#include "platform/sheet/SheetLayout.h"

#include <QRegularExpression>

namespace qz::sheet {

namespace {

// "AB12" -> row 12, column 28.
bool parseCell(QStringView text, int &row, int &col) {
    // The pattern takes one to three capital letters, then a row from 1 with no leading zero and
    // at most seven digits; lower-case or "$" references do not match.
    static const QRegularExpression cellPattern(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch m = cellPattern.match(text.toString());
    if (!m.hasMatch()) return false;
    col = 0;
    // The letters are read as a base-26 number with A = 1: for "AB", 1 × 26 + 2 = 28.
    for (const QChar c : m.capturedView(1)) col = col * 26 + (c.unicode() - u'A' + 1);
    row = m.capturedView(2).toInt();
    return true;
}

} // namespace

// Text without a colon names one cell, which is used as both corners. "A1:I2" gives rows 1 to 2
// and columns 1 to 9.
CellRange::CellRange(QStringView a1) {
    const qsizetype colon = a1.indexOf(u':');
    const QStringView first = colon < 0 ? a1 : a1.left(colon);
    const QStringView last = colon < 0 ? a1 : a1.mid(colon + 1);
    // A range written backwards, such as "B2:A1", is refused, as is text that does not parse.
    if (!parseCell(first, firstRow, firstCol) || !parseCell(last, lastRow, lastCol) || lastRow < firstRow
        || lastCol < firstCol)
        throw SheetError(QStringLiteral("not a cell range: %1").arg(a1));
}

template <class F>
void SheetLayout::each(const CellRange &range, F f) {
    // cell() inserts an empty cell for each position not yet in the map, so styling a range gives
    // every cell in it an entry.
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c) f(r, c, cell(r, c));
}

void SheetLayout::setColumnFormat(int col, const QString &numberFormat) { m_columnFormats[col] = numberFormat; }

void SheetLayout::setText(const CellRange &at, const QString &text) {
    // Only the top-left cell of the range takes the value; the rest of the range is untouched.
    Cell &c = cell(at.firstRow, at.firstCol);
    c.kind = Cell::Kind::Text;
    c.text = text;
}

void SheetLayout::setNumber(const CellRange &at, double value) {
    Cell &c = cell(at.firstRow, at.firstCol);
    c.kind = Cell::Kind::Number;
    c.number = value;
}

void SheetLayout::merge(const CellRange &range) {
    // Two blocks overlap when both their row spans and their column spans meet. A1:B2 and B2:C3
    // share B2 and throw, while A1:B2 and C1:D2 do not.
    for (const CellRange &m : m_merges)
        if (m.firstRow <= range.lastRow && range.firstRow <= m.lastRow && m.firstCol <= range.lastCol && range.firstCol <= m.lastCol)
            throw SheetError(QStringLiteral("merged blocks overlap"));
    m_merges.push_back(range);
    // Makes sure the top-left cell has an entry, so the block counts for lastRow.
    cell(range.firstRow, range.firstCol);
}

void SheetLayout::setBold(const CellRange &range, bool bold) {
    each(range, [bold](int, int, Cell &c) { c.own.bold = bold; });
}

void SheetLayout::setFontSize(const CellRange &range, double points) {
    each(range, [points](int, int, Cell &c) { c.own.fontSize = points; });
}

void SheetLayout::setAlign(const CellRange &range, HAlign align) {
    each(range, [align](int, int, Cell &c) { c.own.align = align; });
}

void SheetLayout::setVAlign(const CellRange &range, VAlign align) {
    each(range, [align](int, int, Cell &c) { c.own.valign = align; });
}

void SheetLayout::setNumberFormat(const CellRange &range, const QString &numberFormat) {
    each(range, [&numberFormat](int, int, Cell &c) { c.own.numberFormat = numberFormat; });
}

void SheetLayout::setEdge(const CellRange &range, Edge edge, Border border) {
    each(range, [&](int r, int c, Cell &cell) {
        switch (edge) {
        // Only cells on the named side take the line, and the others keep theirs, so edges set by
        // earlier steps stay.
        case Edge::Left: if (c == range.firstCol) cell.own.left = border; break;
        case Edge::Right: if (c == range.lastCol) cell.own.right = border; break;
        case Edge::Top: if (r == range.firstRow) cell.own.top = border; break;
        case Edge::Bottom: if (r == range.lastRow) cell.own.bottom = border; break;
        }
    });
}

void SheetLayout::setAllBorders(const CellRange &range, Border border) {
    each(range, [border](int, int, Cell &c) { c.own.box(border); });
}

CellStyle SheetLayout::style(int row, int col) const {
    const auto it = m_cells.find({row, col});
    // A cell with no entry has the default style. A cell's own number format wins over its
    // column's.
    CellStyle s = it == m_cells.end() ? CellStyle() : it->second.own;
    if (s.numberFormat.isEmpty()) {
        const auto f = m_columnFormats.find(col);
        if (f != m_columnFormats.end()) s.numberFormat = f->second;
    }
    return s;
}

// The map is ordered by row and then column, so its last key holds the highest row used; an empty
// map gives 0.
int SheetLayout::lastRow() const { return m_cells.empty() ? 0 : m_cells.rbegin()->first.first; }

void SheetLayout::writeCell(Sheet &sheet, int row, int col, const Cell &c) const {
    const CellStyle s = style(row, col);
    switch (c.kind) {
    case Cell::Kind::Text: sheet.writeText(row, col, c.text, s); break;
    case Cell::Kind::Number: sheet.writeNumber(row, col, c.number, s); break;
    case Cell::Kind::None:
        // An empty cell is written only when it has a look of its own, such as a border.
        if (!s.isDefault()) sheet.writeBlank(row, col, s);
        break;
    }
}

void SheetLayout::writeTo(Sheet &sheet) const {
    // Column styles go first, so cells written after them take precedence.
    for (const auto &[col, format] : m_columnFormats) sheet.setColumnStyle(col, CellStyle::format(format));
    const auto merged = [this](int row, int col) {
        for (const CellRange &m : m_merges)
            if (m.contains(row, col)) return &m;
        return static_cast<const CellRange *>(nullptr);
    };
    for (const auto &[at, c] : m_cells)
        if (!merged(at.first, at.second)) writeCell(sheet, at.first, at.second, c);

    // Stands in for a top-left cell that never got an entry, giving no text and no number.
    static const Cell none;
    for (const CellRange &m : m_merges) {
        const auto topLeft = m_cells.find({m.firstRow, m.firstCol});
        const Cell &first = topLeft == m_cells.end() ? none : topLeft->second;
        sheet.mergeText(m.firstRow, m.firstCol, m.lastRow, m.lastCol,
                        first.kind == Cell::Kind::Text ? first.text : QString(), style(m.firstRow, m.firstCol));
        // mergeText carries text only, so a number in the top-left cell is written into it after
        // the merge.
        if (first.kind == Cell::Kind::Number) writeCell(sheet, m.firstRow, m.firstCol, first);
        // The merge gave every cell the top-left cell's look; each takes its own again.
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int col = m.firstCol; col <= m.lastCol; ++col) {
                if (r == m.firstRow && col == m.firstCol) continue;
                CellStyle s = style(r, col);
                // A cell with no look of its own still gets an explicit "General" format, written
                // over what the merge gave it.
                if (s.isDefault()) s.numberFormat = QStringLiteral("General");
                sheet.writeBlank(r, col, s);
            }
    }
}

} // namespace qz::sheet
