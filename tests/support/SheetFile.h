#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace qz::test {

// One cell of a written .xlsx file, read back from the sheet's XML.
struct SheetCell {
    QString type;            // the "t" attribute: "s" shared string, "" or "n" number, "str", "inlineStr"
    QString text;            // a shared string resolved, else the stored value as written
    QString numberFormat;    // "" General, "@", "#,##0", ... (built-in ids resolved)
    bool bold = false;
    double fontSize = 0;
    QString align;           // horizontal alignment, "" when none
    QString valign;          // vertical alignment, "" when none (bottom)
    QString left, top, right, bottom;   // line style of each side: "thin", "medium", "" for none
    bool boxed = false;      // all four borders drawn
    // The sides that have a line, in the order left, top, right, bottom: "LT.." for a thin left
    // and top line, a small letter for a medium one (".t.." a medium top): a compact picture of
    // a cell's frame for tables of expected cells.
    QString edges() const;
    bool isNumber() const { return (type.isEmpty() || type == QLatin1String("n")) && !text.isEmpty(); }
    bool isSharedString() const { return type == QLatin1String("s"); }
    double number() const { return text.toDouble(); }
};

struct SheetContent {
    QString name;
    std::map<QString, SheetCell> cells;     // by reference, "D1"
    std::map<int, double> widths;           // 1-based column -> width set in the file
    std::map<int, QString> columnFormats;   // 1-based column -> number format of its column style
    QStringList merges;                     // "A1:C1"

    bool has(int row, int col) const;
    const SheetCell &at(int row, int col) const;   // an empty cell when none is stored
    int lastRow() const;
};

// A whole .xlsx file: unzipped with QuaZip, its XML read with QXmlStreamReader.
struct SheetFile {
    std::vector<SheetContent> sheets;
    int sharedStringCount = 0;

    static SheetFile read(const QString &path);   // throws std::runtime_error
    const SheetContent &sheet(int index = 0) const { return sheets.at(size_t(index)); }
};

// "D1" for row 1, column 4.
QString cellRef(int row, int col);

} // namespace qz::test
