/*
 * Tests the report output functions: writePdf, writeJpegPages, jpegPageFileName and renderPage.
 * The fixture joins a 30-row portrait statement and a one-line landscape list into a three-page
 * Document. The PDF tests read the written file back through poppler's command-line tools to check
 * its text, fonts, title and page sizes. The JPEG tests check that a new page set replaces an
 * earlier set of the same name only when every page is written, and that it leaves no temporary
 * files. The drawing tests sample pixels at millimetre positions to check where pictures and boxes
 * land and how picture blends treat the rules beneath them.
 */
#include "PdfTools.h"

#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Fonts.h"
#include "support/SamePicture.h"
#include "support/Umask.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qz::report;
using qz::test::pdfText;
using qz::test::popplerOutput;

namespace {

class ReportOutput : public ::testing::Test {
protected:
    // Runs once before any test of the suite lays out Korean text, so that the requested Korean
    // faces resolve; the PDF test later expects every embedded font name to contain "Nanum".
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }

    // Two portrait pages of a statement-like list, then one landscape page.
    Document sample() {
        rows.setFields({QStringLiteral("EnterName"), QStringLiteral("JobSpot"), QStringLiteral("ReqKeum")});
        // The last row, i = 29, gives 11000 × 30 = 330000, which the "#,0" format prints as
        // "330,000"; odd rows name 다라중기 and even rows 가나건설.
        for (int i = 0; i < 30; ++i)
            rows.append({i % 2 ? QStringLiteral("다라중기") : QStringLiteral("가나건설"), QStringLiteral("서울시 강남구 역삼동"), 11000.0 * (i + 1)});
        statement.setTitle(QStringLiteral("기간별 거래명세서"));
        // The margins are left 6, top 23, right 6 and bottom 10 mm, so the usable width is 210 −
        // 12 = 198 mm, the width given to the title and footer texts.
        statement.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(6, 23, 6, 10)));
        statement.titleBand().setHeight(30).addText(QRectF(0, 0, 198, 12), QStringLiteral("거래명세서"))
            .setFont(reportFont(QStringLiteral("굴림"), 22, true)).setAlignment(Qt::AlignCenter);
        Band &detail = statement.detail().setHeight(8);
        detail.addField(QRectF(0, 0, 40, 8), QStringLiteral("EnterName")).setFont(reportFont(QStringLiteral("굴림체"), 9));
        detail.addField(QRectF(40, 0, 60, 8), QStringLiteral("JobSpot")).setFont(reportFont(QStringLiteral("돋움"), 9));
        detail.addField(QRectF(100, 0, 40, 8), QStringLiteral("ReqKeum"), QStringLiteral("#,0")).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Column edges 0, 40, 100 and 140 mm match the three fields' rectangles, and row edges 0
        // and 8 match the band height.
        detail.addGrid({0, 40, 100, 140}, {0, 8});
        // Only the statement has this footer; its "%2" is the count of the whole joined document,
        // which is why the first test expects "1 / 3쪽" and "2 / 3쪽".
        statement.pageFooter().setHeight(8).addPageNumber(QRectF(0, 0, 198, 8), QStringLiteral("%1 / %2쪽")).setAlignment(Qt::AlignCenter);
        // The report keeps a pointer to the rows member, which stays valid for the fixture's
        // lifetime.
        statement.setRows(&rows);

        // No rows are set for this report; the tests expect it to add exactly one landscape page.
        list.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        list.detail().setHeight(10).addText(QRectF(0, 0, 100, 10), QStringLiteral("차량 등록 현황"));
        return layout({&statement, &list});
    }

    // These are members rather than locals because the laid-out statement refers to rows.
    TableRows rows;
    Report statement, list;
};

TEST_F(ReportOutput, PdfKeepsKoreanTextSearchableWithEmbeddedFonts) {
    QTemporaryDir dir;
    const Document doc = sample();
    ASSERT_EQ(doc.pageCount(), 3);
    const QString path = dir.filePath(QStringLiteral("명세서.pdf"));
    QString error;
    // On failure, error is filled in and is printed with the assertion.
    ASSERT_TRUE(writePdf(doc, path, &error)) << qPrintable(error);

    const QString text = pdfText(path);
    for (const char16_t *word : {u"거래명세서", u"가나건설", u"다라중기", u"서울시 강남구 역삼동", u"330,000", u"1 / 3쪽",
                                 u"2 / 3쪽", u"차량 등록 현황"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(word))) << qPrintable(QString::fromUtf16(word));

    // Every font in the file is embedded (a subset), so the text shows and copies anywhere.
    const QStringList fonts = popplerOutput(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The two header lines of pdffonts are dropped before this check, so an empty list would mean
    // no font lines at all.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &line : fonts) {
        EXPECT_TRUE(line.contains(QStringLiteral("Nanum"))) << qPrintable(line);
        // The three pdffonts columns after the encoding are emb, sub and uni: the font must be
        // embedded, may or may not be a subset, and must have a Unicode map.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s+")))) << qPrintable(line);
    }

    // With -f and -l set, pdfinfo prints one size line for each of pages 1 to 3.
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                  QStringLiteral("3"), path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +기간별 거래명세서")))) << qPrintable(info);
    // A4 is about 595.28 × 841.89 pt, so the pattern accepts a height of 841 or 842.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))) << qPrintable(info);
    // The third page is the landscape list, so its width and height are swapped.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +3 size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))) << qPrintable(info);
}

TEST_F(ReportOutput, PdfKeepsEveryLineOfATextAndTheSameTextsAcrossPages) {
    // Lines are shaped once and kept: a text of several lines, and texts repeated on every
    // page, each print where they stand.
    Report report;
    report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    TableRows lines{{QStringLiteral("Memo")}};
    // i % 3 runs 0, 1, 2, so "첫째 줄 2" appears in 20 of the 60 rows while the other two lines
    // appear in all of them.
    for (int i = 0; i < 60; ++i) lines.append({QStringLiteral("첫째 줄 %1\n둘째 줄\n셋째 줄 끝").arg(i % 3)});
    report.setRows(&lines);
    // With 297 − 20 = 277 mm of page height and 20 mm rows, at most 13 rows fit on a page, so 60
    // rows need more than three pages.
    report.detail().setHeight(20).addField(QRectF(0, 0, 100, 20), QStringLiteral("Memo")).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const Document doc = layout(report);
    ASSERT_GT(doc.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memo.pdf"));
    ASSERT_TRUE(writePdf(doc, path));
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("첫째 줄 2")), 20);
    EXPECT_EQ(text.count(QStringLiteral("둘째 줄")), 60);
    EXPECT_EQ(text.count(QStringLiteral("셋째 줄 끝")), 60);
    // "-f" starts the extraction at the last page, and "-" sends the text to standard output.
    const QString last = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(doc.pageCount()), path, QStringLiteral("-")});
    // The last row, i = 59, has 59 % 3 = 2, so its three lines must come out together and in
    // order.
    EXPECT_TRUE(last.contains(QStringLiteral("첫째 줄 2\n둘째 줄\n셋째 줄 끝"))) << qPrintable(last);
}

TEST_F(ReportOutput, PdfThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    QString error;
    // The folder named in the path is never created, so the write must fail.
    const QString path = dir.filePath(QStringLiteral("없는폴더/명세서.pdf"));
    EXPECT_FALSE(writePdf(sample(), path, &error));
    // The message must name the file it could not write.
    EXPECT_TRUE(error.contains(path)) << qPrintable(error);
}

void writeFile(const QString &path, const QByteArray &bytes = "old") {
    QFile file(path);
    // An ASSERT inside a void helper ends only the helper; the failure is still recorded against
    // the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray contents(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so it never equals "old".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ReportOutput, JpegPagesReplaceTheEarlierSetOfTheName) {
    QTemporaryDir dir;
    const Document doc = sample();
    const QString base = dir.filePath(QStringLiteral("가나건설"));
    // Left from an earlier, longer export: page 2 is replaced and page 9 goes. Files of other
    // names stay: another client whose name begins the same, other extensions and numbers.
    for (const QString &old : {jpegPageFileName(base, 2), jpegPageFileName(base, 9)}) writeFile(old);
    // Each of these names differs from a page file of base in only one respect: a sixth digit, a
    // four-digit number, a lower-case extension or an extra suffix. None may be removed.
    const QStringList others = {QStringLiteral("가나건설100009.JPG"), QStringLiteral("가나건설00009.jpg"),
                                QStringLiteral("가나건설0009.JPG"), QStringLiteral("가나건설0") + QStringLiteral("00010.JPG"),
                                QStringLiteral("가나건설00009.JPG.bak")};
    for (const QString &other : others) writeFile(dir.filePath(other));

    int reported = 0;
    // The empty braces leave the settings at their defaults; the callback receives the number of
    // pages done so far, and its last value must be 3.
    const JpegResult result = writeJpegPages(doc, base, {}, [&](int done) { reported = done; });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.pagesWritten, 3);
    EXPECT_EQ(reported, 3);
    // At 96 dpi, A4 is 210 / 25.4 × 96 ≈ 793.7 → 794 px wide and 297 mm → 1122.5 → 1123 px tall.
    const QSize sizes[] = {{794, 1123}, {794, 1123}, {1123, 794}};
    for (int page = 1; page <= 3; ++page) {
        const QString file = dir.filePath(QStringLiteral("가나건설0000%1.JPG").arg(page));
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << qPrintable(file);
        EXPECT_EQ(reader.size(), sizes[page - 1]) << qPrintable(file);
    }
    EXPECT_FALSE(QFile::exists(jpegPageFileName(base, 9)));
    for (const QString &other : others) EXPECT_TRUE(QFile::exists(dir.filePath(other))) << qPrintable(other);
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3 + others.size());
    // Numbers are padded to five digits, and longer numbers are kept whole rather than cut.
    EXPECT_EQ(jpegPageFileName(QStringLiteral("x"), 123456), QStringLiteral("x123456.JPG"));
}

TEST_F(ReportOutput, AJpegSetThatCannotBeWrittenWholeLeavesTheEarlierOne) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("다라중기"));
    // The earlier set of four pages; a folder stands where the new page 2 would go.
    for (int page : {1, 3, 4}) writeFile(jpegPageFileName(base, page), "old " + QByteArray::number(page));
    // A directory with page 2's file name makes writing that page fail.
    ASSERT_TRUE(QDir().mkpath(jpegPageFileName(base, 2)));
    const JpegResult result = writeJpegPages(sample(), base);
    EXPECT_FALSE(result.ok);
    // No page counts as written, because none of the new set was put in place.
    EXPECT_EQ(result.pagesWritten, 0);
    EXPECT_EQ(result.failedFile, jpegPageFileName(base, 2));
    for (int page : {1, 3, 4}) EXPECT_EQ(contents(jpegPageFileName(base, page)), "old " + QByteArray::number(page));
    EXPECT_TRUE(QFileInfo(jpegPageFileName(base, 2)).isDir());
    // The three old pages and the directory are all that remain, with no temporary files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);

    // A folder that cannot be written to (root writes anywhere): nothing changes.
    if (getuid() == 0) return;
    QTemporaryDir locked;
    const QString lockedBase = locked.filePath(QStringLiteral("다라중기"));
    writeFile(jpegPageFileName(lockedBase, 1));
    // With read and search permission but no write permission for the owner, no file can be
    // created in the folder.
    ASSERT_TRUE(QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const JpegResult refused = writeJpegPages(sample(), lockedBase);
    // Write permission is restored before the checks, so QTemporaryDir can still remove the folder
    // if a check fails.
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failedFile, jpegPageFileName(lockedBase, 1));
    EXPECT_EQ(contents(jpegPageFileName(lockedBase, 1)), "old");
}

// Page pictures are sent on or opened by others: each takes the user's usual mode
// (the umask), also where it replaces a page of an earlier set.
TEST_F(ReportOutput, JpegPagesTakeTheModeOfTheUmask) {
    QTemporaryDir dir;
    const Document doc = sample();
    for (const mode_t mask : qz::test::kOfficeUmasks) {
        SCOPED_TRACE(mask);
        // The process umask is set for this iteration only and is restored when umask goes out of
        // scope.
        const qz::test::ScopedUmask umask(mask);
        const QString base = dir.filePath(QStringLiteral("가나건설"));
        // From the second mask onward, this call replaces the pages written by the previous
        // iteration, which covers the replacement case.
        ASSERT_TRUE(writeJpegPages(doc, base).ok);
        // For example, a mask of 022 gives 0666 & ~022 = 0644.
        for (int page = 1; page <= 3; ++page) EXPECT_EQ(qz::test::fileMode(jpegPageFileName(base, page)), 0666u & ~unsigned(mask));
    }
}

TEST_F(ReportOutput, AJpegSetStoppedMidwayLeavesTheEarlierOne) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("가나건설"));
    writeFile(jpegPageFileName(base, 1));
    struct Stop {};
    // The callback throws once two pages are done, and the exception must propagate out of
    // writeJpegPages.
    EXPECT_THROW(writeJpegPages(sample(), base, {}, [](int done) { if (done == 2) throw Stop{}; }), Stop);
    EXPECT_EQ(contents(jpegPageFileName(base, 1)), "old");
    // Only the old page 1 is left: neither the finished new pages nor any temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(ReportOutput, PagePicturesDrawItemsWhereTheyWereLaidOut) {
    Report report;
    report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    QImage seal(40, 40, QImage::Format_RGB32);
    seal.fill(Qt::red);
    Band &band = report.titleBand().setHeight(100);
    // The band starts at the 10 mm margins, so the picture covers 60–90 mm across and 30–60 mm
    // down the paper, centred at (75, 45).
    band.addPicture(QRectF(50, 20, 30, 30), Picture::Mode::Fit).setImage(seal);
    // The box covers 110–140 mm across on the paper, so x = 125 mm is inside it and x = 95 mm
    // falls in the gap between it and the picture.
    band.addBox(QRectF(100, 20, 30, 30), Pen{0, Qt::black}, Qt::blue);
    const QImage page = renderPage(layout(report).pages[0], 96);
    // Pixels per millimetre at 96 dpi, about 3.78, so 75 mm becomes pixel 283.
    const double k = 96 / 25.4;
    EXPECT_TRUE(qz::test::sameColour(page.pixelColor(int(75 * k), int(45 * k)), QColor(Qt::red)));
    EXPECT_TRUE(qz::test::sameColour(page.pixelColor(int(125 * k), int(45 * k)), QColor(Qt::blue)));
    EXPECT_TRUE(qz::test::sameColour(page.pixelColor(int(95 * k), int(45 * k)), QColor(Qt::white)));
}

// A black rule with a seal over it: what the rule looks like under the seal's white paper and
// under its red ink, on a page picture and on a PDF page as a PDF reader draws it.
TEST_F(ReportOutput, PicturesOverRulesShowThemAsTheirBlendSays) {
    QImage seal(200, 200, QImage::Format_RGB32);
    seal.fill(QColor(250, 250, 248));
    for (int y = 0; y < 200; ++y)
        for (int x = 150; x < 170; ++x) seal.setPixel(x, y, qRgb(220, 30, 30));   // a red band across the rule
    // Opaque hides the rule under both the paper and the ink, WhiteTransparent lets it show only
    // through the near-white paper, and Multiply darkens it under both.
    const struct {
        Picture::Blend blend;
        bool ruleUnderPaper, ruleUnderInk;   // dark on the page
    } cases[] = {
        {Picture::Blend::Opaque, false, false},
        {Picture::Blend::WhiteTransparent, true, false},
        {Picture::Blend::Multiply, true, true},
    };
    QTemporaryDir dir;
    // Pixels per millimetre at 150 dpi, the resolution used for both the page picture and the PDF
    // raster.
    const double k = 150 / 25.4;
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.blend));
        Report report;
        report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
        Band &band = report.titleBand().setHeight(60);
        // Band y 20 mm becomes 30 mm on the paper, and the rule spans x 10 to 110 mm there.
        band.addHLine(20, 0, 100, Pen{0.8});
        // The 200 px image is stretched over 40 mm, 5 px per mm, so ink columns 150–170 px land at
        // 30–34 mm into the seal, 60–64 mm on the paper.
        band.addPicture(QRectF(20, 0, 40, 40), Picture::Mode::Stretch).setImage(seal).setBlend(c.blend);
        const Document doc = layout(report);
        // The rule runs at y 30 mm on the paper; the seal covers x 30 to 70 mm, its ink x 60 to 64 mm.
        const QPoint underPaper(int(40 * k), int(30 * k)), underInk(int(62 * k), int(30 * k)), inkAlone(int(62 * k), int(15 * k));
        const QString pdf = dir.filePath(QStringLiteral("seal%1.pdf").arg(int(c.blend)));
        ASSERT_TRUE(writePdf(doc, pdf));
        // A 600 × 300 px raster at 150 dpi covers about 102 × 51 mm, which holds every point
        // checked, the furthest being (80, 30) mm.
        const QString png = dir.filePath(QStringLiteral("page%1").arg(int(c.blend)));
        // The top left of the page is enough.
        popplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-W"), QStringLiteral("600"),
                                                   QStringLiteral("-H"), QStringLiteral("300"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, png});
        // With -singlefile, pdftoppm adds ".png" to the given root name.
        const QImage fromPdf(png + QStringLiteral(".png"));
        ASSERT_FALSE(fromPdf.isNull());
        // The same checks apply to the page picture and to the page as poppler draws the PDF.
        for (const QImage &page : {renderPage(doc.pages[0], 150), fromPdf}) {
            // A pixel counts as dark when its grey level is below 80.
            const auto dark = [&](QPoint at) { return qGray(page.pixel(at)) < 80; };
            EXPECT_EQ(dark(underPaper), c.ruleUnderPaper);
            EXPECT_EQ(dark(underInk), c.ruleUnderInk);
            const QColor ink = page.pixelColor(inkAlone);
            // At y = 15 mm the ink lies above the rule, so it must show as plain red whatever the
            // blend.
            EXPECT_GT(ink.red(), 180);
            EXPECT_LT(ink.green(), 70);
            // x = 80 mm is past the seal's right edge at 70 mm but still on the rule, which ends
            // at 110 mm.
            EXPECT_LT(qGray(page.pixel(int(80 * k), int(30 * k))), 80) << "the rule beside the seal";
        }
    }
}

} // namespace
