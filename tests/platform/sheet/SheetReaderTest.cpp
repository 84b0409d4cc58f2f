/*
 * Tests readFirstSheet, which turns the first sheet of an .xlsx or .xls file into a SheetTable of
 * strings with a fixed column count. kRows goes through the program's own writers (writeXlsx,
 * writeXls) and must read back as kExpected. rawParts builds hand-made packages that imitate other
 * programs' files, with shared strings, custom number formats and a sheet reached through a
 * relationship id. Other tests check that each of these throws SheetReadError carrying a message
 * for the user: oversized parts, files that are not sheets, truncated workbooks, missing files and
 * cells beyond the sheet limits.
 */
#include "platform/sheet/SheetReader.h"
#include "support/SheetMaker.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qz::sheet;
using qz::test::SheetRows;

namespace {

// Each column mixes kinds. The double 15005.0 must read as "15005" with no decimals, and 1e20 must
// read as full digits rather than exponent form. A date reads as an ISO date, while the text
// "2025-03-06" passes through as it is. The fourth column is empty throughout, yet it still counts
// toward the width.
const SheetRows kRows = {
    {QStringLiteral("배차일자"), QStringLiteral("거래처명"), QStringLiteral("청구금액"), QVariant(), QStringLiteral("메모")},
    {QDate(2025, 3, 5), QStringLiteral("㈜대한 건설"), 15005, QVariant(), QStringLiteral("야간 작업")},
    {QDate(1904, 1, 5), QStringLiteral("A"), 15005.0, QVariant(), QVariant()},
    {QVariant(), QVariant(), 0.5, QVariant(), QStringLiteral("끝")},
    {QStringLiteral("2025-03-06"), QStringLiteral("B"), -1234567.25, QVariant(), 1e20},
};

// What a reader must make of kRows: empty cells and the empty column stay.
const QList<QStringList> kExpected = {
    {QStringLiteral("배차일자"), QStringLiteral("거래처명"), QStringLiteral("청구금액"), QString(), QStringLiteral("메모")},
    {QStringLiteral("2025-03-05"), QStringLiteral("㈜대한 건설"), QStringLiteral("15005"), QString(), QStringLiteral("야간 작업")},
    {QStringLiteral("1904-01-05"), QStringLiteral("A"), QStringLiteral("15005"), QString(), QString()},
    {QString(), QString(), QStringLiteral("0.5"), QString(), QStringLiteral("끝")},
    {QStringLiteral("2025-03-06"), QStringLiteral("B"), QStringLiteral("-1234567.25"), QString(),
     QStringLiteral("100000000000000000000")},
};

// Puts the standard XML declaration before each part body.
QByteArray xml(const char *s) { return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + s; }

// The workbook names its one sheet through rId7, and the relationships part maps rId7 to
// worksheets/data.xml, so the reader must follow the relationship. Shared string 1 is two
// rich-text runs plus an rPh phonetic guide, and the guide must not appear in the joined text.
// Cell style indexes 0 to 5 map to general, yyyy-mm-dd, a quoted word before 0, built-in 22,
// [Red]#,##0 and built-in 14. workbookPr is spliced in before the sheets element so a caller can
// switch the date system.
QMap<QString, QByteArray> rawParts(const QByteArray &sheet, const QByteArray &workbookPr = {}) {
    return {
        {QStringLiteral("[Content_Types].xml"), xml("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")},
        {QStringLiteral("xl/workbook.xml"),
         xml("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">")
             + workbookPr + "<sheets><sheet name=\"첫째\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/data.xml\"/></Relationships>")},
        {QStringLiteral("xl/sharedStrings.xml"),
         xml("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
             "<si><t>거래처명</t></si><si><r><t>(주)</t></r><r><t>한빛</t></r><rPh sb=\"0\" eb=\"1\"><t>ハン</t></rPh></si></sst>")},
        {QStringLiteral("xl/styles.xml"),
         xml("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
             "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/><numFmt numFmtId=\"165\" formatCode=\"&quot;day&quot; 0\"/>"
             "<numFmt numFmtId=\"166\" formatCode=\"[Red]#,##0\"/></numFmts>"
             "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
             "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"22\"/><xf numFmtId=\"166\"/>"
             "<xf numFmtId=\"14\"/></cellXfs></styleSheet>")},
        {QStringLiteral("xl/worksheets/data.xml"), sheet},
    };
}

} // namespace

TEST(SheetReader, XlsxFromTheProgramsWriter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.xlsx"));
    qz::test::writeXlsx(path, kRows);
    QList<int> progress;
    ReadOptions options;
    // The callback runs once per row read; only its first argument is kept.
    options.progress = [&](int done, int) { progress << done; };
    const SheetTable t = readFirstSheet(path, options);
    EXPECT_EQ(t.rows, kExpected);
    EXPECT_EQ(t.columns, 5);
    // Five rows in kRows give five progress calls.
    EXPECT_EQ(progress.size(), 5);
}

TEST(SheetReader, XlsInBothDateSystems) {
    QTemporaryDir dir;
    // The same rows written in both date systems must give the same dates, including 1904-01-05,
    // which lies just after the 1904 system's start.
    for (const bool date1904 : {false, true}) {
        SCOPED_TRACE(date1904);
        const QString path = dir.filePath(QStringLiteral("s%1.xls").arg(int(date1904)));
        qz::test::writeXls(path, kRows, date1904);
        const SheetTable t = readFirstSheet(path);
        EXPECT_EQ(t.rows, kExpected);
    }
}

// Parts as other programs write them: the 1904 date system, custom date formats,
// inline texts, phonetic guides, booleans, numbers in exponent form, cells without
// references, and rows that start further down and right.
TEST(SheetReader, XlsxPartsAsOtherProgramsWriteThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.xlsx"));
    // Row 3 has no r attribute and its cells have no references. It therefore follows row 2, and
    // its cells fill A to D in order. Row 4 is absent, and row 5 holds only F5, a formula cell
    // with a cached string.
    qz::test::writeRawXlsx(
        path, rawParts(xml("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                           "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>인라인</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"1\"><v>44259</v></c>"
                           "<c r=\"C2\" s=\"2\"><v>7</v></c><c r=\"D2\" s=\"3\"><v>44259.75</v></c></row>"
                           "<row><c t=\"b\"><v>1</v></c><c><v>1.5005E4</v></c><c s=\"4\"><v>-3</v></c><c s=\"5\"><v>1</v></c></row>"
                           "<row r=\"5\"><c r=\"F5\" t=\"str\"><f>A1</f><v>수식</v></c></row>"
                           "</sheetData></worksheet>"),
                       "<workbookPr date1904=\"1\"/>"));
    // Values come back as text rather than formatted. C2's quoted-word format still yields "7",
    // while the date format on B2 and built-in 22 on D2 turn the serials into an ISO date and a
    // date-time.
    const SheetTable t = readFirstSheet(path);
    // Five rows, because the absent row 4 still sits before row 5; six columns, because F is the
    // farthest cell.
    ASSERT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.columns, 6);
    // B1 was never written and stays empty, and each row is padded out to six columns.
    EXPECT_EQ(t.rows[0], (QStringList{QStringLiteral("거래처명"), {}, QStringLiteral("인라인"), {}, {}, {}}));
    // 44259 days after 1 January 1904 (45721 in the 1900 system).
    EXPECT_EQ(t.rows[1], (QStringList{QStringLiteral("(주)한빛"), QStringLiteral("2025-03-05"), QStringLiteral("7"),
                                      QStringLiteral("2025-03-05 18:00:00"), {}, {}}));
    // Boolean 1 reads as TRUE, and 1.5005E4 reads as 15005. [Red]#,##0 keeps -3 a plain number.
    // Built-in 14 on the serial 1 in the 1904 system gives 1904-01-02.
    EXPECT_EQ(t.rows[2], (QStringList{QStringLiteral("TRUE"), QStringLiteral("15005"), QStringLiteral("-3"),
                                      QStringLiteral("1904-01-02"), {}, {}}));
    EXPECT_TRUE(t.rows[3].join(QString()).isEmpty());
    // cell() is 0-based, so (4, 5) is F5. It holds the formula's cached value, not the formula
    // text.
    EXPECT_EQ(t.cell(4, 5), QStringLiteral("수식"));
}

TEST(SheetReader, RefusesWhatIsNoSheetAndWhatUnpacksTooLarge) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.xlsx"));
    QByteArray rows;
    // Each row is about 45 bytes (for example `<row r="1000"><c r="A1000"><v>1</v></c></row>`).
    // 3000 rows therefore unpack to roughly 130 KB, well over the 64 KiB cap set below.
    for (int r = 1; r <= 3000; ++r) rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    qz::test::writeRawXlsx(big, rawParts(xml("<worksheet><sheetData>") + rows + "</sheetData></worksheet>"));
    ReadOptions small;
    // maxPartBytes limits the unpacked size of a single part.
    small.maxPartBytes = 64 * 1024;
    try {
        readFirstSheet(big, small);
        ADD_FAILURE() << "a part over the cap was read";
    } catch (const SheetReadError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("너무 큽니다"))) << e.message().toStdString();
    }
    // With default options the same file reads whole, so only the lowered cap refused it.
    EXPECT_EQ(readFirstSheet(big).rowCount(), 3000);

    const QString text = dir.filePath(QStringLiteral("notes.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain comma-separated text under an .xlsx name must still be refused.
    f.write("거래처명,톤수\n");
    f.close();
    EXPECT_THROW(readFirstSheet(text), SheetReadError);

    const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
    // The package holds nothing but an unterminated workbook.xml.
    qz::test::writeRawXlsx(broken, {{QStringLiteral("xl/workbook.xml"), "<workbook><sheets>"}});
    try {
        readFirstSheet(broken);
        ADD_FAILURE() << "a workbook cut short was read";
    } catch (const SheetReadError &e) {
        // The parser's own English words are for the log, not the user.
        EXPECT_EQ(e.message(), QStringLiteral("엑셀 화일을 읽을 수 없습니다(손상되었거나 엑셀 화일이 아닙니다)."));
    }
    // A missing file throws rather than giving an empty table.
    EXPECT_THROW(readFirstSheet(dir.filePath(QStringLiteral("missing.xls"))), SheetReadError);
}

// A cell placed beyond the largest sheet a spreadsheet program makes (1,048,576
// rows, 16,384 columns) marks a damaged file: it is refused, never laid out as
// billions of empty rows.
TEST(SheetReader, CellsBeyondTheSheetsLimitsAreRefused) {
    QTemporaryDir dir;
    // The cases, in order: row 2,000,000,000; row 1,048,577, one past the limit; column XFE, one
    // past XFD; and an eight-letter column far beyond any limit.
    const QByteArray cases[] = {
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>",
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048577\"><c><v>1</v></c></row>",
        "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>",
        "<row r=\"1\"><c r=\"ZZZZZZZZ1\"><v>1</v></c></row>",
    };
    // n gives each case a file of its own.
    int n = 0;
    for (const QByteArray &rows : cases) {
        SCOPED_TRACE(rows.toStdString());
        const QString path = dir.filePath(QStringLiteral("far%1.xlsx").arg(++n));
        qz::test::writeRawXlsx(path, rawParts(xml("<worksheet><sheetData>") + rows + "</sheetData></worksheet>"));
        try {
            const SheetTable t = readFirstSheet(path);
            ADD_FAILURE() << "read as " << t.rowCount() << " rows, " << t.columns << " columns";
        } catch (const SheetReadError &e) {
            // Only the common opening of the message is checked; the rest may vary by case.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("엑셀 화일을 읽을 수 없습니다"))) << e.message().toStdString();
        }
    }
    // The last row and column a sheet may have are read.
    const QString edge = dir.filePath(QStringLiteral("edge.xlsx"));
    // XFD is the last column. A1 and XFD1 in one row make every row 16,384 wide, and XFD1 is found
    // at 0-based index 16383.
    qz::test::writeRawXlsx(edge, rawParts(xml("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                              "<c r=\"XFD1\"><v>2</v></c></row></sheetData></worksheet>")));
    const SheetTable t = readFirstSheet(edge);
    EXPECT_EQ(t.columns, 16384);
    EXPECT_EQ(t.cell(0, 16383), QStringLiteral("2"));
}

// Number formats of their own that only look like dates to a careless eye: the
// word "General" (written out by some programs) and scientific notation keep a
// number a number; real date formats stay dates.
TEST(SheetReader, GeneralAndScientificFormatsAreNoDates) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formats.xlsx"));
    // Cells A1 to E1 use styles 1 to 5 in order: General, scientific, yyyy-mm-dd, a locale-tagged
    // format with quoted words, and General followed by a quoted word.
    QMap<QString, QByteArray> parts = rawParts(xml(
        "<worksheet><sheetData><row r=\"1\">"
        "<c r=\"A1\" s=\"1\"><v>25</v></c><c r=\"B1\" s=\"2\"><v>15005</v></c><c r=\"C1\" s=\"3\"><v>45721</v></c>"
        "<c r=\"D1\" s=\"4\"><v>45721</v></c><c r=\"E1\" s=\"5\"><v>7</v></c></row></sheetData></worksheet>"));
    // The whole styles part is replaced, so only these formats exist.
    parts[QStringLiteral("xl/styles.xml")] =
        xml("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts>"
            "<numFmt numFmtId=\"164\" formatCode=\"General\"/><numFmt numFmtId=\"165\" formatCode=\"0.00E+00\"/>"
            "<numFmt numFmtId=\"166\" formatCode=\"yyyy\\-mm\\-dd\"/><numFmt numFmtId=\"167\" formatCode=\"[$-412]e&quot;년&quot; m&quot;월&quot;\"/>"
            "<numFmt numFmtId=\"168\" formatCode=\"General&quot;톤&quot;\"/></numFmts>"
            "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/>"
            "<xf numFmtId=\"168\"/></cellXfs></styleSheet>");
    qz::test::writeRawXlsx(path, parts);
    const SheetTable t = readFirstSheet(path);
    // rows.value(0) gives an empty list when no row was read, so the comparison fails instead of
    // indexing out of range.
    EXPECT_EQ(t.rows.value(0), (QStringList{QStringLiteral("25"), QStringLiteral("15005"), QStringLiteral("2025-03-05"),
                                            QStringLiteral("2025-03-05"), QStringLiteral("7")}));
}
