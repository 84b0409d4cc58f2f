#include "PdfTools.h"
#include "ReportForms.h"

#include "platform/report/JobOutput.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/ui/Fonts.h"
#include "support/SamePicture.h"
#include "support/Umask.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qz::report;
using qz::test::describePage;
using qz::test::Ledger;
using qz::test::popplerOutput;
using qz::test::RuledList;

namespace {

class JobOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }
};

// Pages laid out one at a time, each handed on and dropped, are the pages of the whole job:
// numbers, page counts, texts, rules, sums, hooks' work. The engine keeps no more than the page
// it fills, whatever the job's length.
TEST_F(JobOutput, PagesLaidOutOneAtATimeAreThoseOfTheWholeJob) {
    const QString count = QStringLiteral("%1 / %2쪽"), number = QStringLiteral("- %1 -");
    const struct {
        const char *name;
        QString ledgerFormat, listFormat;
        int ledgerRows, listRows;
        bool joinThird;            // a third report goes on where the list ended
        int countHookAtRow;        // a hook brings the page count in at this row; 0: never
        bool bounded;              // only a few pages alive at once
    } cases[] = {
        // The totals take the last two rows with them to the last page.
        {"page numbers only", number, number, 912, 0, false, 0, true},
        // A subtotal opens the last page.
        {"the page count on every page", count, count, 951, 0, false, 0, true},
        {"a joined job: ledger, landscape list, a list going on on its page", count, number, 700, 47, true, 0, true},
        {"the count brought in by a hook half way", number, number, 600, 0, false, 300, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger(c.ledgerRows, c.ledgerFormat);
        RuledList list(c.listRows, c.listFormat);
        RuledList third(5, c.listFormat);
        third.report.setStartOnNewPage(false);
        third.report.setRowsPerPage(0);
        if (c.countHookAtRow > 0)
            ledger.report.detail().afterPrint([&ledger, at = c.countHookAtRow](BandContext &ctx) {
                if (ctx.row() == at) ledger.pageNo->setPageNumber(QStringLiteral("%1 of %2"));
            });
        QList<Report *> reports{&ledger.report};
        if (c.listRows > 0) reports << &list.report;
        if (c.joinThird) reports << &third.report;
        const Job job(reports, QStringLiteral("원장"));

        QStringList oneByOne;
        const int before = PageCounter::live();
        PageCounter::resetPeak();
        const int pages = layoutPages(job, [&oneByOne](Page &&page) { oneByOne << describePage(page); });
        if (c.bounded) {
            EXPECT_LE(PageCounter::peak() - before, 2);
        }
        EXPECT_EQ(PageCounter::live(), before);

        const Document whole = layout(job);
        EXPECT_EQ(whole.title, QStringLiteral("원장"));
        ASSERT_GT(whole.pageCount(), 12);
        EXPECT_EQ(pages, whole.pageCount());
        EXPECT_EQ(countPages(job), whole.pageCount());
        ASSERT_EQ(oneByOne.size(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p) ASSERT_EQ(oneByOne[p], describePage(whole.pages[size_t(p)])) << "page " << p + 1;

        // What the forms print: the count on every page, the totals of every row.
        const QString last = QString::number(whole.pageCount());
        const QString firstNumber = whole.pages.front().find(u"pageNo")->text;
        EXPECT_EQ(firstNumber, QString(c.ledgerFormat).replace(QStringLiteral("%1"), QStringLiteral("1")).replace(QStringLiteral("%2"), last));
        if (c.countHookAtRow > 0) {
            EXPECT_EQ(whole.textsNamed(u"pageNo").last(), QStringLiteral("%1 of %2").arg(whole.pages.back().number).arg(last));
        }
        EXPECT_EQ(whole.textsNamed(u"total").size(), 1);
    }
}

// The PDF of a job written page by page reads as the PDF of its whole layout: the same pages
// with the same texts, every amount of the laid-out page on its page, the page count printed
// on each. Its thousands of amounts that never come again do not make it hold them.
TEST_F(JobOutput, APdfWrittenPageByPageReadsAsTheWholeJob) {
    Ledger ledger(5000, QStringLiteral("%1 / %2쪽"));
    QTemporaryDir dir;
    const QString streamed = dir.filePath(QStringLiteral("원장.pdf")), whole = dir.filePath(QStringLiteral("whole.pdf"));

    const int before = PageCounter::live();
    PageCounter::resetPeak();
    int written = 0;
    QString error;
    ASSERT_TRUE(writePdf(ledger.report, streamed, &error, &written)) << qPrintable(error);
    EXPECT_LE(PageCounter::peak() - before, 2);

    const Document doc = layout(ledger.report);
    ASSERT_EQ(written, doc.pageCount());
    ASSERT_TRUE(writePdf(doc, whole));
    for (const QString &path : {streamed, whole})
        EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), {path})
                        .contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(doc.pageCount()))));

    const auto pagesOf = [](const QString &path) {
        QStringList pages = qz::test::pdfText(path).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        return pages;
    };
    const QStringList pages = pagesOf(streamed);
    ASSERT_EQ(pages.size(), doc.pageCount());
    EXPECT_EQ(pages, pagesOf(whole));
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page &page = doc.pages[size_t(p)];
        EXPECT_TRUE(pages[p].contains(QStringLiteral("%1 / %2쪽").arg(p + 1).arg(doc.pageCount()))) << "page " << p + 1;
        for (const QString &money : page.textsNamed(u"money"))
            ASSERT_TRUE(pages[p].contains(money)) << qPrintable(money) << " on page " << p + 1;
    }
}

// JPEG pages of a job are the files its whole layout gives.
TEST_F(JobOutput, JpegPagesOfAJobAreThoseOfItsLayout) {
    Ledger ledger(120, QStringLiteral("%1 / %2쪽"));
    QTemporaryDir dir;
    const QString streamed = dir.filePath(QStringLiteral("a")), whole = dir.filePath(QStringLiteral("b"));
    int reported = 0;
    const JpegResult result = writeJpegPages(ledger.report, streamed, {}, [&reported](int done) { reported = done; });
    const Document doc = layout(ledger.report);
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(writeJpegPages(doc, whole).ok);
    EXPECT_EQ(result.pagesWritten, doc.pageCount());
    EXPECT_EQ(reported, doc.pageCount());
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QImage a(jpegPageFileName(streamed, p)), b(jpegPageFileName(whole, p));
        ASSERT_FALSE(a.isNull() || b.isNull()) << p;
        EXPECT_EQ(a.dotsPerMeterX(), b.dotsPerMeterX()) << "page " << p;
        EXPECT_TRUE(qz::test::samePicture(a, b)) << "page " << p;
    }
}

// A job that an error stops half way writes nothing: the PDF or the pictures that were there
// stay as they were, and no file of the half-written job is left.
TEST_F(JobOutput, AJobStoppedHalfWayLeavesWhatWasThere) {
    struct Broken {};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("원장.pdf")), base = dir.filePath(QStringLiteral("원장"));
    for (const QString &path : {pdf, jpegPageFileName(base, 1)}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Ledger ledger(900, QStringLiteral("- %1 -"));
    ledger.report.detail().afterPrint([](BandContext &ctx) {
        if (ctx.row() == 600) throw Broken{};
    });
    EXPECT_THROW(writePdf(ledger.report, pdf), Broken);
    EXPECT_THROW(writeJpegPages(ledger.report, base), Broken);
    for (const QString &path : {pdf, jpegPageFileName(base, 1)}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old")) << qPrintable(path);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// A PDF written beside its file and then put in its place has the mode a plain new file has
// (others of the office open it), and a PDF written over an earlier one keeps that file's mode.
TEST_F(JobOutput, APdfTakesTheModeOfTheUmaskOrOfTheFileItReplaces) {
    Ledger ledger(30, QStringLiteral("- %1 -"));
    QTemporaryDir dir;
    for (const mode_t mask : qz::test::kOfficeUmasks) {
        SCOPED_TRACE(mask);
        const qz::test::ScopedUmask umask(mask);
        const QString fresh = dir.filePath(QStringLiteral("new%1.pdf").arg(mask)), kept = dir.filePath(QStringLiteral("kept%1.pdf").arg(mask));
        ASSERT_TRUE(writePdf(ledger.report, kept));
        ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        ASSERT_TRUE(writePdf(ledger.report, fresh));
        ASSERT_TRUE(writePdf(ledger.report, kept));
        EXPECT_EQ(qz::test::fileMode(fresh), 0666u & ~unsigned(mask));
        EXPECT_EQ(qz::test::fileMode(kept), 0640u);
    }
}

// A PDF that cannot be made says so before any page is laid out.
TEST_F(JobOutput, APdfThatCannotBeMadeLaysNothingOut) {
    Ledger ledger(100, QStringLiteral("- %1 -"));
    int starts = 0;
    ledger.report.onStart([&starts](Report &) { ++starts; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("없는폴더/원장.pdf"));
    QString error;
    int pages = -1;
    EXPECT_FALSE(writePdf(ledger.report, path, &error, &pages));
    EXPECT_EQ(error, QStringLiteral("PDF 화일을 만들 수 없습니다.\r%1").arg(path));
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
