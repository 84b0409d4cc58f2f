/*
 * Reads a written .xlsx back into SheetFile for tests. read() opens the ZIP and reads the shared
 * strings and the cellXfs style table first. It then maps the workbook's relationship ids to sheet
 * parts and parses each sheet in workbook order. Styles are flattened into one record per xf:
 * number format text, bold, font size, alignment and border styles. A cell therefore takes its
 * whole style from its xf index without any further lookup.
 */
#include "support/SheetFile.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>
#include <stdexcept>

namespace qz::test {

namespace {

// setCurrentFile must succeed before QuaZipFile can open the entry; a missing part throws with its
// name.
QByteArray entry(QuaZip &zip, const QString &name) {
    if (!zip.setCurrentFile(name)) throw std::runtime_error("missing in the .xlsx file: " + name.toStdString());
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + name.toStdString());
    return f.readAll();
}

// Only the built-in number format ids listed here get their code, and 0 (General) is empty. Any
// other id comes back as "builtin:<id>", so a mismatch still shows the id.
QString builtinFormat(int id) {
    switch (id) {
    case 0: return QString();
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("builtin:%1").arg(id);
    }
}

struct Font {
    bool bold = false;
    double size = 0;
};

struct Lines {
    QString left, top, right, bottom;
};

struct Xf {
    QString numberFormat;
    Font font;
    QString align, valign;
    Lines lines;
};

// The parse is flat: flags mark whether the reader is inside fonts, borders or cellXfs, and child
// elements change the last font, border or xf pushed. styles.xml places numFmts before cellXfs, so
// every custom format is known when an xf refers to it.
std::vector<Xf> readStyles(const QByteArray &xml) {
    std::map<int, QString> formats;
    std::vector<Font> fonts;
    std::vector<Lines> borders;
    std::vector<Xf> xfs;
    QXmlStreamReader r(xml);
    bool inCellXfs = false, inFonts = false, inBorders = false;
    while (!r.atEnd()) {
        r.readNext();
        const auto name = r.name();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (name == QLatin1String("numFmt")) formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
            else if (name == QLatin1String("fonts")) inFonts = true;
            else if (name == QLatin1String("font") && inFonts) fonts.emplace_back();
            else if (name == QLatin1String("b") && inFonts) fonts.back().bold = true;
            else if (name == QLatin1String("sz") && inFonts) fonts.back().size = a.value(QLatin1String("val")).toDouble();
            else if (name == QLatin1String("borders")) inBorders = true;
            else if (name == QLatin1String("border") && inBorders) borders.emplace_back();
            else if (inBorders && !borders.empty()) {
                const QString style = a.value(QLatin1String("style")).toString();
                if (name == QLatin1String("left")) borders.back().left = style;
                else if (name == QLatin1String("right")) borders.back().right = style;
                else if (name == QLatin1String("top")) borders.back().top = style;
                else if (name == QLatin1String("bottom")) borders.back().bottom = style;
            }
            else if (name == QLatin1String("cellXfs")) inCellXfs = true;
            else if (name == QLatin1String("xf") && inCellXfs) {
                Xf x;
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                x.numberFormat = formats.count(id) ? formats[id] : builtinFormat(id);
                // An out-of-range fontId or borderId leaves the defaults: not bold, size 0, no
                // lines.
                const size_t font = a.value(QLatin1String("fontId")).toUInt();
                if (font < fonts.size()) x.font = fonts[font];
                const size_t border = a.value(QLatin1String("borderId")).toUInt();
                if (border < borders.size()) x.lines = borders[border];
                xfs.push_back(x);
            } else if (name == QLatin1String("alignment") && inCellXfs && !xfs.empty()) {
                xfs.back().align = a.value(QLatin1String("horizontal")).toString();
                xfs.back().valign = a.value(QLatin1String("vertical")).toString();
            }
        } else if (r.isEndElement()) {
            if (name == QLatin1String("cellXfs")) inCellXfs = false;
            else if (name == QLatin1String("fonts")) inFonts = false;
            else if (name == QLatin1String("borders")) inBorders = false;
        }
    }
    return xfs;
}

// The text of all t elements in one si is joined, so rich-text runs become one string. A string's
// position in the list is its shared-string index.
QStringList readSharedStrings(const QByteArray &xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            inSi = false;
            out << current;
        }
    }
    return out;
}

SheetContent readSheet(const QByteArray &xml, const QStringList &strings, const std::vector<Xf> &xfs) {
    SheetContent s;
    QXmlStreamReader r(xml);
    QString ref;
    SheetCell cell;
    // An index outside the xf table leaves the cell's style fields unchanged, which for a fresh
    // cell are the defaults.
    auto styleOf = [&](int index, SheetCell &c) {
        if (index < 0 || size_t(index) >= xfs.size()) return;
        const Xf &x = xfs[size_t(index)];
        c.numberFormat = x.numberFormat;
        c.bold = x.font.bold;
        c.fontSize = x.font.size;
        c.align = x.align;
        c.valign = x.valign;
        c.left = x.lines.left;
        c.top = x.lines.top;
        c.right = x.lines.right;
        c.bottom = x.lines.bottom;
        // boxed needs a line on all four sides, of any style.
        c.boxed = !c.left.isEmpty() && !c.top.isEmpty() && !c.right.isEmpty() && !c.bottom.isEmpty();
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("col")) {
                // A col element covers the columns from min to max. Each column gets the width
                // only when customWidth is present, and the number format of the column's style
                // when it has one.
                const int first = a.value(QLatin1String("min")).toInt(), last = a.value(QLatin1String("max")).toInt();
                for (int c = first; c <= last; ++c) {
                    if (a.hasAttribute(QLatin1String("customWidth"))) s.widths[c] = a.value(QLatin1String("width")).toDouble();
                    if (a.hasAttribute(QLatin1String("style"))) {
                        SheetCell tmp;
                        styleOf(a.value(QLatin1String("style")).toInt(), tmp);
                        s.columnFormats[c] = tmp.numberFormat;
                    }
                }
            } else if (r.name() == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                cell = SheetCell();
                cell.type = a.value(QLatin1String("t")).toString();
                // A cell without an s attribute takes xf 0.
                styleOf(a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : 0, cell);
            } else if (r.name() == QLatin1String("v")) {
                cell.text = r.readElementText();
                // For t="s" the value is an index into the shared strings; QStringList::value
                // gives an empty string for an index out of range.
                if (cell.type == QLatin1String("s")) cell.text = strings.value(cell.text.toInt());
            } else if (r.name() == QLatin1String("t") && cell.type == QLatin1String("inlineStr")) {
                cell.text += r.readElementText();
            } else if (r.name() == QLatin1String("mergeCell")) {
                s.merges << a.value(QLatin1String("ref")).toString();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            // The cell is stored at its end tag, after its v or t was read; a repeated reference
            // overwrites the earlier cell.
            s.cells[ref] = cell;
        }
    }
    if (r.hasError()) throw std::runtime_error("bad sheet XML: " + r.errorString().toStdString());
    return s;
}

} // namespace

// Columns are written in base 26 with no zero digit. For column 28: (27 % 26) gives 'B' and c
// becomes 1; then (0 % 26) gives 'A' and c becomes 0. So row 3 gives "AB3".
QString cellRef(int row, int col) {
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

QString SheetCell::edges() const {
    QString out;
    const std::pair<const QString *, QChar> sides[] = {{&left, u'L'}, {&top, u'T'}, {&right, u'R'}, {&bottom, u'B'}};
    for (const auto &[style, letter] : sides)
        out += style->isEmpty() ? QChar(u'.') : *style == QLatin1String("medium") ? letter.toLower() : letter;
    return out;
}

bool SheetContent::has(int row, int col) const { return cells.count(cellRef(row, col)) > 0; }

const SheetCell &SheetContent::at(int row, int col) const {
    // A static empty cell lets at() return a reference when no cell is stored.
    static const SheetCell empty;
    const auto it = cells.find(cellRef(row, col));
    return it == cells.end() ? empty : it->second;
}

int SheetContent::lastRow() const {
    int last = 0;
    for (const auto &[ref, cell] : cells) {
        Q_UNUSED(cell);
        // The row is the text from the first digit on: "AB12" gives 12. A sheet with no cells
        // gives 0.
        last = std::max(last, ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt());
    }
    return last;
}

SheetFile SheetFile::read(const QString &path) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) throw std::runtime_error("not a ZIP file: " + path.toStdString());
    SheetFile book;
    const QStringList files = zip.getFileNameList();
    QStringList strings;
    // sharedStrings.xml is optional. styles.xml, workbook.xml and its rels are read through
    // entry(), which throws when one is missing.
    if (files.contains(QStringLiteral("xl/sharedStrings.xml"))) strings = readSharedStrings(entry(zip, QStringLiteral("xl/sharedStrings.xml")));
    book.sharedStringCount = int(strings.size());
    const std::vector<Xf> xfs = readStyles(entry(zip, QStringLiteral("xl/styles.xml")));

    std::map<QString, QString> targets;   // relationship id -> part
    QXmlStreamReader rels(entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            targets[rels.attributes().value(QLatin1String("Id")).toString()] =
                QStringLiteral("xl/") + rels.attributes().value(QLatin1String("Target")).toString();

    QXmlStreamReader wb(entry(zip, QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd()) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet")) {
            const auto a = wb.attributes();
            QString id;
            // The sheet's relationship id is matched by the attribute's local name "id", whatever
            // the namespace prefix.
            for (const auto &attr : a)
                if (attr.name() == QLatin1String("id")) id = attr.value().toString();
            SheetContent s = readSheet(entry(zip, targets[id]), strings, xfs);
            s.name = a.value(QLatin1String("name")).toString();
            book.sheets.push_back(std::move(s));
        }
    }
    zip.close();
    return book;
}

} // namespace qz::test
