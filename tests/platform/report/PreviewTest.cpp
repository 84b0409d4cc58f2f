#include "PdfTools.h"

#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace qz::report;
using qz::test::pdfText;
using qz::test::popplerOutput;
using qz::ui::MessageBox;

namespace {

class ReportPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }

    void SetUp() override {
        report.setTitle(QStringLiteral("거래처별 배차 현황"));
        report.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(10, 12, 10, 10)));
        report.pageHeader().setHeight(15).addText(QRectF(0, 0, 277, 10), QStringLiteral("거래처별 배차 현황")).setAlignment(Qt::AlignCenter);
        report.detail().setHeight(8).addField(QRectF(0, 0, 60, 8), QStringLiteral("EnterName"));
        report.pageFooter().setHeight(8).addPageNumber(QRectF(0, 0, 277, 8)).setAlignment(Qt::AlignCenter);
        rows.setFields({QStringLiteral("EnterName")});
        for (int i = 0; i < 30; ++i) rows.append({QStringLiteral("마바산업%1").arg(i)});
        report.setRows(&rows);
    }
    void TearDown() override { PreviewDialog::setFileNameHook({}); }

    Report report;
    TableRows rows;
    QTemporaryDir dir;
};

TEST_F(ReportPreview, SavesThePagesAsPdfUnderTheChosenName) {
    PreviewDialog dialog(layout(report));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("거래처별 배차 현황"));
    QToolBar *bar = dialog.findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->actions().contains(dialog.savePdfAction()));
    EXPECT_EQ(dialog.savePdfAction()->text(), QStringLiteral("PDF로 저장"));

    QString suggested;
    const QString chosen = dir.filePath(QStringLiteral("배차현황"));
    PreviewDialog::setFileNameHook([&](QWidget *, const QString &s) {
        suggested = s;
        return chosen;
    });
    dialog.savePdfAction()->trigger();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("거래처별 배차 현황.pdf"))) << qPrintable(suggested);
    const QString written = chosen + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(written));
    const QString text = pdfText(written);
    EXPECT_TRUE(text.contains(QStringLiteral("마바산업0"))) << qPrintable(text.left(300));
    EXPECT_TRUE(text.contains(QStringLiteral("마바산업29")));
}

TEST_F(ReportPreview, CancelledOrFailedSaveWritesNothing) {
    MessageBox::Script messages;
    PreviewDialog dialog(layout(report));
    PreviewDialog::setFileNameHook([](QWidget *, const QString &) { return QString(); });
    EXPECT_FALSE(dialog.savePdf());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    const QString bad = dir.filePath(QStringLiteral("없는폴더/현황.pdf"));
    PreviewDialog::setFileNameHook([&](QWidget *, const QString &) { return bad; });
    EXPECT_FALSE(dialog.savePdf());
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown().first().kind, MessageBox::Kind::Error);
    EXPECT_TRUE(MessageBox::Script::shown().first().text.contains(bad));
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(ReportPreview, PreviewShowsEveryPage) {
    const Document doc = layout(report);
    ASSERT_EQ(doc.pageCount(), 2);
    PreviewDialog dialog(doc);
    dialog.show();
    QPrintPreviewWidget *widget = dialog.findChild<QPrintPreviewWidget *>();
    ASSERT_TRUE(widget);
    widget->updatePreview();
    EXPECT_EQ(widget->pageCount(), 2);
    EXPECT_EQ(dialog.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    dialog.close();
}

TEST_F(ReportPreview, OpensOnMostOfTheScreenWithThePageAcrossItsWidth) {
    QWidget owner;
    owner.resize(400, 300);
    PreviewDialog dialog(layout(report), &owner);
    dialog.show();
    QPrintPreviewWidget *view = dialog.findChild<QPrintPreviewWidget *>();
    ASSERT_TRUE(view);
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_GE(dialog.width(), screen.width() * 8 / 10);
    EXPECT_GE(dialog.height(), screen.height() * 8 / 10);
    EXPECT_TRUE(screen.contains(dialog.geometry()));
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    QAction *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction"));
    ASSERT_TRUE(fitWidth);
    EXPECT_TRUE(fitWidth->isChecked()) << "the toolbar shows the zoom in use";
    // A landscape A4 page across most of the screen is shown at a readable size.
    EXPECT_GT(view->zoomFactor(), 0.5);
    dialog.close();
}

TEST_F(ReportPreview, DirectPrintingSaysWhenNothingWasPrinted) {
    MessageBox::Script messages;
    const Document doc = layout(report);

    // A printer that takes the job: printed, no message.
    const QString path = dir.filePath(QStringLiteral("direct.pdf"));
    QPrinter good(QPrinter::HighResolution);
    good.setOutputFormat(QPrinter::PdfFormat);
    good.setOutputFileName(path);
    EXPECT_TRUE(printDirect(doc, good));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("마바산업29")));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    // A job that cannot be written: not printed, and the user is told.
    QPrinter bad(QPrinter::HighResolution);
    bad.setOutputFormat(QPrinter::PdfFormat);
    bad.setOutputFileName(dir.filePath(QStringLiteral("없는폴더/direct.pdf")));
    EXPECT_FALSE(printDirect(doc, bad));
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_TRUE(MessageBox::Script::shown()[0].text.startsWith(QStringLiteral("인쇄하지 못했습니다.")));

    // The default printer: with none set up the user is told so; where one is, this test does
    // not send it a page.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is set up";
    MessageBox::Script::clear();
    EXPECT_FALSE(printToDefaultPrinter(doc));
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_TRUE(MessageBox::Script::shown()[0].text.startsWith(QStringLiteral("기본 프린터가 지정되어 있지 않아")));
}

TEST_F(ReportPreview, PrintingDrawsThePagesOnThePrinter) {
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(print(layout(report), printer));
    EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(QStringLiteral("Pages: +2\n"))));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("마바산업15")));
}

TEST_F(ReportPreview, ScriptRecordsPreviewsAndPrintsInsteadOfShowingThem) {
    PreviewScript script;
    preview(report);
    EXPECT_TRUE(printWithDialog(layout(report)));
    EXPECT_TRUE(printToDefaultPrinter(layout(report)));
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_EQ(PreviewScript::previewed().first().pageCount(), 2);
    EXPECT_EQ(PreviewScript::previewed().first().pages[0].find(u"")->text, QStringLiteral("거래처별 배차 현황"));
    EXPECT_EQ(PreviewScript::printed().size(), 2);

    // A report printed as a job is recorded laid out whole.
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(printWithDialog(report));
    EXPECT_TRUE(printToDefaultPrinter(report));
    EXPECT_TRUE(printDirect(report, printer));
    ASSERT_EQ(PreviewScript::printed().size(), 5);
    for (qsizetype i = 2; i < 5; ++i) {
        EXPECT_EQ(PreviewScript::printed()[i].pageCount(), 2);
        EXPECT_EQ(PreviewScript::printed()[i].title, QStringLiteral("거래처별 배차 현황"));
    }
}

// A report handed to the printer is laid out page by page as it prints: the printer gets the
// pages of its whole layout, the page count on each, and only a few pages are alive at once.
TEST_F(ReportPreview, AReportPrintsPageByPageAsItIsLaidOut) {
    for (int i = 30; i < 600; ++i) rows.append({QStringLiteral("마바산업%1").arg(i)});
    report.pageHeader().addPageNumber(QRectF(200, 0, 77, 10), QStringLiteral("%1 / %2쪽")).setName(QStringLiteral("count"));
    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf")), whole = dir.filePath(QStringLiteral("whole.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(streamed);
    const int before = PageCounter::live();
    PageCounter::resetPeak();
    ASSERT_TRUE(print(report, printer));
    EXPECT_LE(PageCounter::peak() - before, 2);
    EXPECT_EQ(printer.docName(), QStringLiteral("거래처별 배차 현황"));

    const Document doc = layout(report);
    ASSERT_EQ(doc.pageCount(), 30);
    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setOutputFileName(whole);
    ASSERT_TRUE(print(doc, other));
    EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), {streamed}).contains(QRegularExpression(QStringLiteral("Pages: +30\n"))));
    const QString text = pdfText(streamed);
    EXPECT_EQ(text, pdfText(whole));
    EXPECT_TRUE(text.contains(QStringLiteral("30 / 30쪽")));
    EXPECT_TRUE(text.contains(QStringLiteral("마바산업599")));

    // A job the printer cannot take: not printed, and the user is told.
    MessageBox::Script messages;
    QPrinter bad(QPrinter::HighResolution);
    bad.setOutputFormat(QPrinter::PdfFormat);
    bad.setOutputFileName(dir.filePath(QStringLiteral("없는폴더/direct.pdf")));
    EXPECT_FALSE(printDirect(report, bad));
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shown()[0].text.startsWith(QStringLiteral("인쇄하지 못했습니다.")));
}

} // namespace
