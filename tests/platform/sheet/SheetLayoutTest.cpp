/*
 * Checks two things: that CellRange parses A1-style references, and that SheetLayout collects
 * text, numbers, fonts, alignment, borders, merges and column formats from separate calls and
 * writes them into a Workbook sheet. writeAndRead writes one layout into a one-sheet book and
 * closes the book. It then reads the file back through the SheetFile helper, so the checks see
 * what reached the disk. The last test checks that a book dropped without close leaves nothing in
 * its folder.
 */
#include "platform/sheet/SheetLayout.h"
#include "support/SheetFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qz::sheet::Border;
using qz::sheet::CellRange;
using qz::sheet::Edge;
using qz::sheet::HAlign;
using qz::sheet::SheetError;
using qz::sheet::SheetLayout;
using qz::sheet::VAlign;
using qz::sheet::Workbook;
using qz::test::SheetContent;
using qz::test::SheetFile;

namespace {

// close is what puts the file under its name; reading before it would find no file.
SheetContent writeAndRead(const SheetLayout &layout, const QString &path) {
    Workbook book(path);
    layout.writeTo(book.addSheet(QStringLiteral("시트")));
    book.close();
    return SheetFile::read(path).sheet();
}

TEST(CellRanges, AreReadAsASpreadsheetWritesThem) {
    const CellRange one(u"B4");
    // The tuple gives rows first and columns second, both 1-based: "B4" is row 4, column 2.
    EXPECT_EQ(std::tuple(one.firstRow, one.firstCol, one.lastRow, one.lastCol), std::tuple(4, 2, 4, 2));
    const CellRange block(u"A1:I2");
    EXPECT_EQ(std::tuple(block.firstRow, block.firstCol, block.lastRow, block.lastCol), std::tuple(1, 1, 2, 9));
    // Columns past Z take two letters, so AA is 26 + 1 = 27 and AB is 28.
    const CellRange wide(u"AA10:AB12");
    EXPECT_EQ(std::tuple(wide.firstCol, wide.lastCol), std::tuple(27, 28));
    // Each of these throws SheetError: empty text, row zero, digits before letters, a range ending
    // before it starts, lower case letters and a dangling colon.
    for (const char16_t *bad : {u"", u"A0", u"1A", u"B2:A1", u"a1", u"A1:"})
        EXPECT_THROW(CellRange{QStringView(bad)}, SheetError) << QString::fromUtf16(bad).toStdString();
}

// Lines given by several steps to overlapping ranges end up together in each cell, and a merged
// block shows its top-left cell's value and font while its other cells keep their own lines.
TEST(SheetLayouts, CombineTheStepsOfEachCell) {
    SheetLayout l;
    // Columns 1 to 3 get the text format "@" and column 4 gets "#,##0". The checks below expect C3
    // and D4 to take their column's format, since neither is given one of its own.
    for (int c = 1; c <= 4; ++c) l.setColumnFormat(c, c == 4 ? QStringLiteral("#,##0") : QStringLiteral("@"));
    l.merge(u"A1:D2");
    l.setText(u"A1", QStringLiteral("제목"));
    l.setBold(u"A1");
    l.setFontSize(u"A1", 15);
    l.setAlign(u"A1:D2", HAlign::Center);
    l.setVAlign(u"A1:D2", VAlign::Top);
    // These three edges frame rows 1 to 4. B1 and D1 lie inside the A1:D2 merge yet still keep
    // their own parts of the frame.
    l.setEdge(u"A1:D1", Edge::Top);          // the frame
    l.setEdge(u"A1:A4", Edge::Left);
    l.setEdge(u"D1:D4", Edge::Right);
    l.setAllBorders(u"C3:D4");               // a box inside the frame
    l.setText(u"C3", QStringLiteral("상호"));
    l.setNumber(u"D4", -1234);
    l.setAllBorders(u"A5:D5");
    l.setEdge(u"A5:D5", Edge::Top, Border::Medium);

    QTemporaryDir dir;
    const SheetContent s = writeAndRead(l, dir.filePath(QStringLiteral("a.xlsx")));
    EXPECT_EQ(s.merges, QStringList{QStringLiteral("A1:D2")});
    EXPECT_EQ(s.at(1, 1).text, QStringLiteral("제목"));
    EXPECT_TRUE(s.at(1, 1).bold);
    EXPECT_EQ(s.at(1, 1).fontSize, 15);
    EXPECT_EQ(s.at(1, 1).align, QStringLiteral("center"));
    EXPECT_EQ(s.at(1, 1).valign, QStringLiteral("top"));

    // Each string lists left, top, right and bottom, with a dot for no line. Here the lower case
    // "t" on row 5 marks the Medium top that replaced the thin one from setAllBorders. For
    // example, D1 ".TR." has its top from A1:D1 and its right from D1:D4.
    const std::pair<const char16_t *, const char16_t *> edges[] = {
        {u"A1", u"LT.."}, {u"B1", u".T.."}, {u"D1", u".TR."}, {u"A2", u"L..."}, {u"B2", u"...."}, {u"D2", u"..R."},
        {u"A3", u"L..."}, {u"C3", u"LTRB"}, {u"D3", u"LTRB"}, {u"A4", u"L..."}, {u"D4", u"LTRB"},
        {u"A5", u"LtRB"}, {u"D5", u"LtRB"},
    };
    for (const auto &[ref, expected] : edges) {
        const auto it = s.cells.find(QString::fromUtf16(ref));
        // ASSERT ends the test when a cell is absent, so end() is never dereferenced.
        ASSERT_NE(it, s.cells.end()) << QString::fromUtf16(ref).toStdString();
        EXPECT_EQ(it->second.edges(), QString::fromUtf16(expected)) << QString::fromUtf16(ref).toStdString();
    }
    EXPECT_EQ(s.at(3, 3).numberFormat, QStringLiteral("@"));
    EXPECT_TRUE(s.at(4, 4).isNumber());
    EXPECT_EQ(s.at(4, 4).number(), -1234);
    EXPECT_EQ(s.at(4, 4).numberFormat, QStringLiteral("#,##0"));
    // Only A1 was made bold, so a covered cell of the merge stays plain.
    EXPECT_FALSE(s.at(2, 2).bold);

    // B2:C3 overlaps the A1:D2 merge, so merging it throws.
    EXPECT_THROW(l.merge(u"B2:C3"), SheetError);
}

TEST(SheetLayouts, AppearUnderTheirNameOnlyWhenWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("명세서.xlsx"));
    SheetLayout l;
    l.setText(u"A1", QStringLiteral("x"));
    {
        Workbook book(path);
        l.writeTo(book.addSheet(QStringLiteral("a")));
        // Never closed: no file, not even a half-written one under another name.
    }
    // Hidden is included so that a dot-named temporary file left behind would also fail the check.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    writeAndRead(l, path);
    // After a closed write, the folder holds only the named file, with no temporary beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("명세서.xlsx")});
}

} // namespace
