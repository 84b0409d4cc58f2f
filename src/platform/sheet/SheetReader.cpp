/*
 * Reads the first worksheet of an .xlsx or .xls file into a SheetTable of texts, choosing the
 * reader by the file's first bytes. The .xlsx path opens the zip package and reads the workbook
 * for its date system and first sheet. It then follows the relationships part to that sheet, loads
 * the shared strings and the date kind of each cell style, and walks the sheet's cells. The .xls
 * path reads each cell through freexl. Both feed a Builder, which turns the cells into a
 * rectangular table, and both report progress per row; failures are raised as SheetReadError.
 */
#include "platform/sheet/SheetReader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>
#include <map>

namespace qz::sheet {

SheetReadError::SheetReadError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

// Numbers print as plain text without an exponent: 3.0 gives "3" and 0.1 gives "0.1".
QString plainNumber(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    // Zero, negative zero included, prints as "0".
    if (value == 0) return QStringLiteral("0");
    // Whole numbers below 1e15 in size print through qint64 with no decimals. Larger or fractional
    // ones take the shortest fixed-point form that reads back to the same value.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString serialDateText(double serial, bool date1904, bool withDate, bool withTime) {
    // The whole part of the serial is the day and the fraction is the time of day.
    qint64 day = qint64(std::floor(serial));
    // Seconds are rounded, so a fraction of 0.9999999 gives 86400 and carries into the next day at
    // 00:00:00.
    qint64 seconds = std::llround((serial - double(day)) * 86400.0);
    if (seconds >= 86400) {
        ++day;
        seconds -= 86400;
    }
    QDate date;
    // The 1904 system counts days from its base with no leap-day correction. In the 1900 system,
    // day 60 stands for the missing day and shows as the day before it, and from day 61 on the
    // base moves back one day to make up for it.
    if (date1904) date = QDate(1904, 1, 1).addDays(day);
    // The 1900 system counts a 29 February 1900 that never was (day 60).
    else if (day >= 61) date = QDate(1899, 12, 30).addDays(day);
    else if (day == 60) date = QDate(1900, 2, 28);
    else date = QDate(1899, 12, 31).addDays(day);
    QString text;
    // A value with neither flag still shows its date, so the text is never empty.
    if (withDate || !withTime) text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (withTime) {
        // Hours, minutes and seconds each take two digits: a fraction of 0.75 is 64800 seconds,
        // giving "18:00:00".
        const QString time = QStringLiteral("%1:%2:%3")
                                 .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                                 .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        // A date and a time are joined by one space.
        text = text.isEmpty() ? time : text + QLatin1Char(' ') + time;
    }
    return text;
}

namespace {

const QString kDamaged = QStringLiteral("엑셀 화일을 읽을 수 없습니다(손상되었거나 엑셀 화일이 아닙니다).");

// The largest sheet a spreadsheet program makes. A cell beyond it is a damaged
// file, not billions of empty rows to lay out.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Grows the table as cells arrive; only cells that hold a value count for its size.
class Builder {
public:
    void set(int row, int column, const QString &text) {
        // The limits are checked before empty text is skipped, so even an empty cell past them
        // marks the file as damaged.
        if (row >= kMaxRows || column >= kMaxColumns) throw SheetReadError(kDamaged);
        // Empty texts are not stored and so never widen the table.
        if (text.isEmpty() || row < 0 || column < 0) return;
        m_cells[row][column] = text;
        // The width becomes the rightmost column holding a value, plus one.
        m_columns = std::max(m_columns, column + 1);
    }
    SheetTable take() {
        SheetTable t;
        t.columns = m_columns;
        // Rows run from 0 to the highest row with a value. Cells at (0, 0) and (2, 3) give 3 rows
        // of 4 columns, with row 1 all empty strings.
        const int rows = m_cells.empty() ? 0 : m_cells.rbegin()->first + 1;
        t.rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            // Each row starts as empty strings across the full width before its cells are placed.
            QStringList row(m_columns);
            const auto it = m_cells.find(r);
            if (it != m_cells.end())
                for (const auto &[c, text] : it->second) row[c] = text;
            t.rows.append(row);
        }
        return t;
    }

private:
    std::map<int, std::map<int, QString>> m_cells;
    int m_columns = 0;
};

// ---------------------------------------------------------------- .xlsx

class XlsxPackage {
public:
    XlsxPackage(const QString &path, qint64 cap) : m_zip(path), m_cap(cap) {
        // A file that is not a readable zip archive fails here.
        if (!m_zip.open(QuaZip::mdUnzip)) throw SheetReadError(kDamaged);
    }

    // Part names match regardless of case; the call also moves the archive's current entry.
    bool has(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    QByteArray part(const QString &name) {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive)) throw SheetReadError(kDamaged);
        QuaZipFile file(&m_zip);
        QuaZipFileInfo64 info;
        if (!m_zip.getCurrentFileInfo(&info)) throw SheetReadError(kDamaged);
        // The size in the archive's directory is checked first, then the bytes themselves as they
        // are read.
        if (qint64(info.uncompressedSize) > m_cap) throw tooLarge();
        if (!file.open(QIODevice::ReadOnly)) throw SheetReadError(kDamaged);
        QByteArray bytes;
        char buffer[1 << 16];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            // A read error partway through the entry counts as a damaged file.
            if (n < 0) throw SheetReadError(kDamaged);
            if (n == 0) break;
            // The sizes in the archive's directory may lie: the bytes themselves are counted.
            if (bytes.size() + n > m_cap) throw tooLarge();
            bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    SheetReadError tooLarge() const {
        // The cap is shown in whole megabytes: m_cap >> 20 is the byte cap divided by 1048576,
        // rounded down.
        return SheetReadError(QStringLiteral("엑셀 화일 안의 자료가 너무 큽니다(%1MB 넘음).").arg(m_cap >> 20));
    }

    QuaZip m_zip;
    qint64 m_cap;
};

QString attr(const QXmlStreamReader &xml, const char *name) {
    return xml.attributes().value(QLatin1String(name)).toString();
}

// The text of the element the reader is on, its <t> pieces joined; phonetic
// guides (<rPh>) left out.
QString stringItem(QXmlStreamReader &xml) {
    QString text;
    // Only the end of the element's own name stops the loop, so runs nested inside it are read
    // through.
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // A <t> inside a phonetic guide is skipped while the guide depth is above zero.
            if (xml.name() == QLatin1String("rPh")) ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0) text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh")) --phonetic;
            else if (xml.name() == end) break;
        }
    }
    return text;
}

// A row number of a cell reference ("12" of "B12") as an index from 0.
int rowIndex(const QString &number) {
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    // Rows run from 1 to the largest sheet: "12" gives 11, while "0", non-digits or rows past
    // kMaxRows throw.
    if (!ok || n < 1 || n > kMaxRows) throw SheetReadError(kDamaged);
    return int(n - 1);
}

void checkXml(const QXmlStreamReader &xml) {
    if (!xml.hasError()) return;
    // The parser's English words help the log, not the user.
    qWarning("spreadsheet: %s at line %lld", qUtf8Printable(xml.errorString()), xml.lineNumber());
    throw SheetReadError(kDamaged);
}

// Whether a number format shows a date, a time or both.
struct DateKind {
    bool date = false;
    bool time = false;
    bool any() const { return date || time; }
};

DateKind builtInFormat(int id) {
    // Built-in format ids in these ranges show dates, the ids on the next line show times, and id
    // 22 shows both; any other id is a plain number.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58)) return {true, false};
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) return {false, true};
    if (id == 22) return {true, true};
    return {};
}

DateKind customFormat(const QString &code) {
    // Only the first section (positive numbers) decides; quoted texts, escaped
    // characters and bracketed colours or conditions say nothing about dates.
    DateKind k;
    bool inQuote = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (inQuote) {
            // Quoted text is skipped up to its closing quote.
            if (c == QLatin1Char('"')) inQuote = false;
            continue;
        }
        // A backslash, "_" and "*" each take the character after them, so that character is
        // skipped.
        if (c == QLatin1Char('"')) inQuote = true;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) ++i;
        // The word "General" and scientific notation ("0.00E+00") hold letters of
        // date codes but show plain numbers.
        else if (code.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) i += 6;
        else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && i + 1 < code.size()
                 && (code.at(i + 1) == QLatin1Char('+') || code.at(i + 1) == QLatin1Char('-')))
            ++i;
        else if (c == QLatin1Char(';')) break;
        else if (c == QLatin1Char('[')) {
            // A bracket holds a colour, a condition or an elapsed-time code, and only [h], [m],
            // [s] and their doubled forms mark a time. An unclosed bracket ends the scan.
            const int close = int(code.indexOf(QLatin1Char(']'), i));
            const QString inner = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m")
                || inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
                k.time = true;
            if (close < 0) break;
            i = close;
        } else {
            const QChar l = c.toLower();
            // "e" counts as a year code. "m" means minutes once an hour or second code came before
            // it, and months otherwise: "hh:mm" is a time only, "yyyy-mm-dd" a date only, "#,##0"
            // neither.
            if (l == QLatin1Char('y') || l == QLatin1Char('d') || l == QLatin1Char('e')) k.date = true;
            else if (l == QLatin1Char('h') || l == QLatin1Char('s')) k.time = true;
            else if (l == QLatin1Char('m') && !k.time) k.date = true;
        }
    }
    return k;
}

SheetTable readXlsx(const QString &path, const ReadOptions &options) {
    // Every part read below is capped at options.maxPartBytes.
    XlsxPackage pkg(path, options.maxPartBytes);

    // The workbook: its date system and its first sheet's part.
    bool date1904 = false;
    QString firstSheetId;
    {
        QXmlStreamReader xml(pkg.part(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            // The date1904 flag is on for "1" or for "true" in any case.
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString v = attr(xml, "date1904");
                date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (xml.name() == QLatin1String("sheet") && firstSheetId.isEmpty()) {
                // The relationship id comes from the first <sheet>'s attribute named "id" in any
                // namespace, such as r:id; later sheets are ignored.
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == QLatin1String("id")) firstSheetId = a.value().toString();
            }
        }
        checkXml(xml);
    }
    QString sheetPart;
    {
        QXmlStreamReader xml(pkg.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == QLatin1String("Relationship") && attr(xml, "Id") == firstSheetId) {
                const QString target = attr(xml, "Target");
                // A target with a leading "/" is taken from the package root, and any other is
                // relative to "xl/": "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
                sheetPart = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
        checkXml(xml);
    }
    // No matching relationship, or a target that climbs out with "..", counts as a damaged file.
    if (sheetPart.isEmpty() || sheetPart.contains(QLatin1String(".."))) throw SheetReadError(kDamaged);

    QStringList shared;
    if (pkg.has(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader xml(pkg.part(QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            // Shared strings are kept in file order, so a cell's index picks its text.
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) shared << stringItem(xml);
        }
        checkXml(xml);
    }

    // What each cell style shows: the number format of its <xf> in <cellXfs>.
    QList<DateKind> styles;
    if (pkg.has(QStringLiteral("xl/styles.xml"))) {
        QHash<int, DateKind> custom;
        QXmlStreamReader xml(pkg.part(QStringLiteral("xl/styles.xml")));
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("numFmt"))
                    custom.insert(attr(xml, "numFmtId").toInt(), customFormat(attr(xml, "formatCode")));
                else if (xml.name() == QLatin1String("cellXfs")) inCellXfs = true;
                else if (xml.name() == QLatin1String("xf") && inCellXfs) {
                    const int id = attr(xml, "numFmtId").toInt();
                    // Each <xf> in <cellXfs> takes the next index, which is what a cell's s
                    // attribute holds. Its date kind comes from a custom <numFmt> read with that
                    // id, and otherwise from the built-in id.
                    styles << (custom.contains(id) ? custom.value(id) : builtInFormat(id));
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        checkXml(xml);
    }

    const QByteArray sheetBytes = pkg.part(sheetPart);
    // Rows counted first, for the progress shown while they are read.
    const int rowsGuess = int(sheetBytes.count("<row"));
    Builder table;
    QXmlStreamReader xml(sheetBytes);
    int row = -1, column = -1, done = 0;
    while (!xml.atEnd()) {
        xml.readNext();
            if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("row")) {
            const QString r = attr(xml, "r");
            // A row without r follows the previous one, and a first such row is 0.
            row = r.isEmpty() ? row + 1 : rowIndex(r);
            column = -1;
            // progress receives the rows started so far and the estimated total.
            if (options.progress) options.progress(++done, rowsGuess);
        } else if (xml.name() == QLatin1String("c")) {
            const QString ref = attr(xml, "r");
            if (!ref.isEmpty()) {
                // A reference's letters give the column and the rest gives the row, so "C5" is
                // column 2, row 4. A column past kMaxColumns throws as soon as it is reached.
                int c = 0, i = 0;
                for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
                    c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
                    if (c > kMaxColumns) throw SheetReadError(kDamaged);
                }
                column = c - 1;
                row = rowIndex(ref.mid(i));
            } else {
                // A cell without r is the one to the right of the last.
                ++column;
            }
            const QString type = attr(xml, "t");
            // A missing s attribute reads as 0, the first style.
            const int style = attr(xml, "s").toInt();
            QString value, inlineText;
            bool hasInline = false;
            // Reads the cell's children up to its </c>, keeping <v> and inline text.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    if (xml.name() == QLatin1String("v")) value = xml.readElementText();
                    else if (xml.name() == QLatin1String("is")) {
                        inlineText = stringItem(xml);
                        hasInline = true;
                    }
                } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            QString text;
            // An index outside the shared list gives empty text, so the cell is not stored.
            if (type == QLatin1String("s")) text = shared.value(value.toInt());
            else if (type == QLatin1String("inlineStr") || hasInline) text = inlineText;
            else if (type == QLatin1String("str") || type == QLatin1String("e")) text = value;
            else if (type == QLatin1String("b")) text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            else if (type == QLatin1String("d")) text = value.left(10);
            else if (!value.isEmpty()) {
                // A value that does not parse as a number is kept as written. Numbers styled as
                // dates or times are turned from serials into text, and the rest print plainly.
                bool ok = false;
                const double number = value.toDouble(&ok);
                // A style index with no <xf> gives no date kind.
                const DateKind kind = styles.value(style);
                if (!ok) text = value;
                else if (kind.any()) text = serialDateText(number, date1904, kind.date, kind.time);
                else text = plainNumber(number);
            }
            // Builder skips empty texts, but its bounds checks still apply to them.
            table.set(row, column, text);
        }
    }
    checkXml(xml);
    return table.take();
}

// ---------------------------------------------------------------- .xls

SheetTable readXls(const QString &path, const ReadOptions &options) {
    // The whole file is compared with the cap, as freexl reads it directly.
    if (QFileInfo(path).size() > options.maxPartBytes)
        throw SheetReadError(QStringLiteral("엑셀 화일이 너무 큽니다(%1MB 넘음).").arg(options.maxPartBytes >> 20));
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // A handle that freexl returns on failure is closed before the error is thrown.
        if (handle) freexl_close(handle);
        throw SheetReadError(kDamaged);
    }
    // The Closer closes the handle on every way out, including the throws below.
    struct Closer {
        const void *h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Sheet index 0 is the first worksheet, and its dimensions bound the cell loops.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw SheetReadError(kDamaged);
    Builder table;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            // A cell freexl cannot read is skipped, not treated as damage.
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = plainNumber(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            // Texts, dates and times arrive from freexl as UTF-8 text and are kept as given. Other
            // types, empty cells among them, give empty text.
            case FREEXL_CELL_TIME: text = QString::fromUtf8(v.value.text_value); break;
            default: break;
            }
            table.set(int(r), int(c), text);
        }
        // Progress is reported per row against the sheet's row count.
        if (options.progress) options.progress(int(r) + 1, int(rows));
    }
    return table.take();
}

} // namespace

SheetTable readFirstSheet(const QString &path, const ReadOptions &options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw SheetReadError(QStringLiteral("화일을 열 수 없습니다: ") + path);
    // Eight bytes are read, though the checks use at most four.
    const QByteArray magic = file.read(8);
    file.close();
    // A file starting with "PK" is a zip archive, as .xlsx files are. The other signature picks
    // the .xls reader, and anything else is refused.
    if (magic.startsWith("PK")) return readXlsx(path, options);
    if (magic.startsWith("\xD0\xCF\x11\xE0")) return readXls(path, options);
    throw SheetReadError(QStringLiteral("엑셀 화일(.xlsx, .xls)이 아닙니다: ") + path);
}

} // namespace qz::sheet
