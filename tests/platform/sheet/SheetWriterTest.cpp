/*
 * Tests Workbook and Sheet, which hold cells, styles, merges and column widths and write an .xlsx
 * only when close is called. Also tested are sheet-name cleaning, number text used for widths, and
 * the scripted Opener. Files are read back through SheetFile, so the checks see the written
 * content. The fixture gives each test a temporary folder that is removed with it. Rows and
 * columns are 1-based; row 0, a NaN and any write after close throw SheetError.
 */
#include "platform/sheet/SheetOpener.h"
#include "platform/sheet/SheetWriter.h"
#include "support/SheetFile.h"
#include "support/Umask.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qz::sheet::Border;
using qz::sheet::CellStyle;
using qz::sheet::HAlign;
using qz::sheet::Sheet;
using qz::sheet::SheetError;
using qz::sheet::Workbook;
using qz::test::SheetFile;

namespace {

// The QTemporaryDir member removes its folder and everything in it when the test ends.
class SheetWriter : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString &name = QStringLiteral("book.xlsx")) const { return dir.filePath(name); }
};

// The test program links QuaZip as the program does for its ZIP work: the writer must
// keep to its own minizip (reading the file back uses QuaZip in the same process).
TEST_F(SheetWriter, CellsReadBackWithTheirKindFormatAndStyle) {
    {
        // The inner scope ends the book after close, before the file is read.
        Workbook book(file());
        Sheet &s = book.addSheet(QStringLiteral("배차자료"));
        // Column 2's text format applies to any cell written there without a style of its own.
        s.setColumnStyle(2, CellStyle::format(QStringLiteral("@")));
        s.writeText(1, 4, QStringLiteral("배차리스트"));
        s.writeText(2, 2, QStringLiteral("00123"));                       // takes the column's "@"
        s.writeNumber(2, 3, 1234567.5, CellStyle::format(QStringLiteral("#,##0.##")));
        s.writeNumber(2, 5, -42, CellStyle::format(QStringLiteral("#,##0")));
        CellStyle heading;
        heading.bold = true;
        heading.fontSize = 16;
        heading.align = HAlign::Center;
        heading.box(Border::Thin);
        // This merges row 4, columns 1 to 3, into A4:C4; its text and style are read at the
        // top-left cell.
        s.mergeText(4, 1, 4, 3, QStringLiteral("거래명세서"), heading);
        // A blank cell given a box must still be written, so that it exists in the file with its
        // style.
        s.writeBlank(5, 1, CellStyle().box(Border::Thin));
        book.close();
    }
    const SheetFile f = SheetFile::read(file());
    const auto &s = f.sheet();
    EXPECT_EQ(s.name, QStringLiteral("배차자료"));

    // Texts are stored as shared strings. "00123" stays text with its leading zeros.
    EXPECT_TRUE(s.at(1, 4).isSharedString());
    EXPECT_EQ(s.at(1, 4).text, QStringLiteral("배차리스트"));
    EXPECT_TRUE(s.at(2, 2).isSharedString());
    EXPECT_EQ(s.at(2, 2).text, QStringLiteral("00123"));
    EXPECT_EQ(s.at(2, 2).numberFormat, QStringLiteral("@"));
    EXPECT_EQ(s.columnFormats.at(2), QStringLiteral("@"));

    EXPECT_TRUE(s.at(2, 3).isNumber());
    EXPECT_DOUBLE_EQ(s.at(2, 3).number(), 1234567.5);
    EXPECT_EQ(s.at(2, 3).numberFormat, QStringLiteral("#,##0.##"));
    EXPECT_DOUBLE_EQ(s.at(2, 5).number(), -42);
    EXPECT_EQ(s.at(2, 5).numberFormat, QStringLiteral("#,##0"));

    EXPECT_EQ(s.merges, QStringList{QStringLiteral("A4:C4")});
    EXPECT_EQ(s.at(4, 1).text, QStringLiteral("거래명세서"));
    EXPECT_TRUE(s.at(4, 1).bold);
    EXPECT_DOUBLE_EQ(s.at(4, 1).fontSize, 16);
    EXPECT_EQ(s.at(4, 1).align, QStringLiteral("center"));
    EXPECT_TRUE(s.at(4, 1).boxed);
    EXPECT_TRUE(s.has(5, 1));
    EXPECT_TRUE(s.at(5, 1).boxed);
}

TEST_F(SheetWriter, FittedColumnsFollowTheWidestContentCountingSyllablesTwice) {
    {
        Workbook book(file());
        Sheet &s = book.addSheet(QStringLiteral("폭"));
        // Column 1's widest text is "abcd", 4 wide, so its fitted width falls between 4 and 8.
        s.writeText(1, 1, QStringLiteral("abcd"));
        s.writeText(2, 1, QStringLiteral("ab"));
        s.writeText(1, 2, QStringLiteral("가나다라"));                     // 8 bytes in CP949
        // The width follows the formatted text "1,234,567", 9 wide, not the raw number.
        s.writeNumber(1, 3, 1234567, CellStyle::format(QStringLiteral("#,##0")));   // "1,234,567"
        s.writeText(1, 4, QStringLiteral("짧게\n두 줄로 쓴 글"));             // the wider line counts
        // Merged cells do not widen their columns; column 5 gets no stored width.
        s.mergeText(5, 5, 5, 6, QStringLiteral("합친 칸은 넓히지 않는다"));
        // An explicit width on a column with no content reads back within 1 of 30.
        s.setColumnWidth(7, 30);
        s.fitColumns();
        EXPECT_DOUBLE_EQ(Sheet::textWidth(QStringLiteral("가나다라")), 8);
        // Widths can be asked for before close.
        EXPECT_GT(s.fittedWidth(2), s.fittedWidth(1));
        book.close();
    }
    const SheetFile f = SheetFile::read(file());
    const auto &s = f.sheet();
    EXPECT_GE(s.widths.at(1), 4);
    EXPECT_LT(s.widths.at(1), 8);
    EXPECT_GE(s.widths.at(2), 8);
    EXPECT_LT(s.widths.at(2), 12);
    EXPECT_GE(s.widths.at(3), 9);
    // Only the widest line of a multi-line text counts.
    EXPECT_GE(s.widths.at(4), Sheet::textWidth(QStringLiteral("두 줄로 쓴 글")));
    EXPECT_LT(s.widths.at(4), 20);
    EXPECT_EQ(s.widths.count(5), 0u);
    EXPECT_NEAR(s.widths.at(7), 30, 1);   // the file stores the width with its cell padding
}

TEST_F(SheetWriter, NothingReachesTheDiskUnlessClosed) {
    {
        Workbook book(file());
        book.addSheet(QStringLiteral("a")).writeText(1, 1, QStringLiteral("x"));
    }
    // A book ended without close leaves no file.
    EXPECT_FALSE(QFile::exists(file()));

    Workbook bad(dir.filePath(QStringLiteral("no/such/folder/book.xlsx")));
    bad.addSheet(QStringLiteral("a")).writeText(1, 1, QStringLiteral("x"));
    // The missing folder shows up only at close, not when building the book or writing to it.
    EXPECT_THROW(bad.close(), SheetError);

    Workbook book(file(QStringLiteral("c.xlsx")));
    Sheet &s = book.addSheet(QStringLiteral("a"));
    EXPECT_THROW(s.writeText(0, 1, QStringLiteral("x")), SheetError);
    // Row 0 and a NaN are both refused at the time of writing.
    EXPECT_THROW(s.writeNumber(1, 1, std::numeric_limits<double>::quiet_NaN()), SheetError);
    book.close();
    // s is still reachable after close, but writing to it throws.
    EXPECT_THROW(s.writeText(1, 1, QStringLiteral("late")), SheetError);
}

// An export is opened by the office's other users too: it takes the user's usual
// mode (the umask), not the private one of the temporary name it is written under.
TEST_F(SheetWriter, TheFileTakesTheModeOfTheUmask) {
    for (const mode_t mask : qz::test::kOfficeUmasks) {
        SCOPED_TRACE(mask);
        // ScopedUmask sets the mask for this pass and restores the old one when the pass ends.
        const qz::test::ScopedUmask umask(mask);
        const QString path = file(QStringLiteral("mode-%1.xlsx").arg(mask));
        Workbook book(path);
        book.addSheet(QStringLiteral("배차자료")).writeText(1, 1, QStringLiteral("x"));
        book.close();
        // For example, a mask of 022 gives 0666 & ~022 = 0644.
        EXPECT_EQ(qz::test::fileMode(path), 0666u & ~unsigned(mask));
    }
}

TEST(SheetNames, AreMadeAcceptableToSpreadsheetPrograms) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("거래처"), QStringLiteral("거래처")},
        {QStringLiteral("차량별 세부 공제 내역서(24년 1월)"), QStringLiteral("차량별 세부 공제 내역서(24년 1월)")},
        {QStringLiteral("a/b:c*d?e[f]g\\h"), QStringLiteral("a_b_c_d_e_f_g_h")},
        {QStringLiteral("1234567890123456789012345678901234"), QStringLiteral("1234567890123456789012345678901")},
        {QString(), QStringLiteral("Sheet1")},
    };
    for (const auto &[in, out] : cases) EXPECT_EQ(Workbook::validSheetName(in), out) << in.toStdString();
}

TEST(NumberWidths, FollowTheFormat) {
    const struct {
        double v;
        const char *format;
        const char *shown;
    } cases[] = {
        {1234567, "#,##0", "1,234,567"},   {1234.5, "#,##0", "1,235"},       {1234.5, "#,##0.##", "1,234.5"},
        {1234, "#,##0.##", "1,234"},       {-0.25, "#,##0.00", "-0.25"},     {1234.5, "0", "1235"},
        {12.5, "", "12.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qz::sheet::formatNumberForWidth(c.v, QString::fromLatin1(c.format)), QString::fromLatin1(c.shown)) << c.format;
}

TEST(SheetOpener, ScriptedInTestsAndNeverStartsAProgramOffscreen) {
    {
        // With the script built with false, open reports false. After setProgramInstalled(true) it
        // reports true, and both paths are recorded in order.
        qz::sheet::Opener::Script script(false);
        EXPECT_FALSE(qz::sheet::Opener::open(QStringLiteral("/tmp/a.xlsx")));
        qz::sheet::Opener::Script::setProgramInstalled(true);
        EXPECT_TRUE(qz::sheet::Opener::open(QStringLiteral("/tmp/b.xlsx")));
        EXPECT_EQ(qz::sheet::Opener::Script::opened(), (QStringList{QStringLiteral("/tmp/a.xlsx"), QStringLiteral("/tmp/b.xlsx")}));
    }
    // The tests run on the offscreen platform: there is no desktop to open a file on.
    EXPECT_FALSE(qz::sheet::Opener::Script::active());
    // Once the script's scope has ended, open still returns false and starts nothing.
    EXPECT_FALSE(qz::sheet::Opener::open(QStringLiteral("/tmp/c.xlsx")));
}

} // namespace
