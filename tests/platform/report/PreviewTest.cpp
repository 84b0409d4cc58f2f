#include "PdfTools.h"
#include "ReportForms.h"

#include "platform/report/JobOutput.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/report/preview/Preview.h"
#include "platform/report/preview/PreviewPages.h"
#include "platform/report/preview/PreviewView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPageRanges>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

using namespace qz::report;
using qz::test::pdfText;
using qz::test::popplerOutput;
using qz::ui::MessageBox;
using namespace Qt::Literals::StringLiterals;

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.pages().countDone());
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("pageCount"))->text().trimmed(), QStringLiteral("/ 2"));
    dialog.findChild<QAction *>(QStringLiteral("nextPageAction"))->trigger();
    EXPECT_EQ(dialog.view()->currentPage(), 2);
    dialog.view()->viewport()->repaint();
    EXPECT_TRUE(dialog.view()->paintedPages().contains(2));
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("pageNumber"))->text(), QStringLiteral("2"));
    dialog.close();
}

TEST_F(ReportPreview, OpensOnMostOfTheScreenWithThePageAcrossItsWidth) {
    QWidget owner;
    owner.resize(400, 300);
    PreviewDialog dialog(layout(report), &owner);
    dialog.show();
    PreviewView *view = dialog.view();
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_GE(dialog.width(), screen.width() * 8 / 10);
    EXPECT_GE(dialog.height(), screen.height() * 8 / 10);
    EXPECT_TRUE(screen.contains(dialog.geometry()));
    EXPECT_EQ(view->zoomMode(), PreviewView::ZoomMode::FitWidth);
    QAction *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction"));
    ASSERT_TRUE(fitWidth);
    EXPECT_TRUE(fitWidth->isChecked()) << "the toolbar shows the zoom in use";
    // A landscape A4 page across most of the screen is shown at a readable size.
    EXPECT_GT(view->zoomFactor(), 0.5);
    // The toolbar speaks Korean, as Qt's own preview did.
    QStringList texts;
    for (QAction *action : dialog.toolBar()->actions())
        if (!action->isSeparator() && !action->text().isEmpty()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{u"폭 맞춤"_s, u"쪽 맞춤"_s, u"확대"_s, u"축소"_s, u"첫 쪽"_s, u"이전 쪽"_s, u"다음 쪽"_s,
                                  u"마지막 쪽"_s, u"인쇄"_s, u"PDF로 저장"_s}));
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


// A year's ledger previewed as a user does: the first page shows before the rest is counted, the
// user pages, jumps, zooms, prints a range and saves the PDF, and closes it half way.
class JobPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }
    void SetUp() override { ledger.report.keepBetweenPages(ledger.balance); }
    void TearDown() override {
        PreviewDialog::setFileNameHook({});
        PreviewDialog::setPrintDialogHook({});
    }

    // Runs the event loop until `done` or a minute has passed.
    template <class Done>
    static bool spin(const Done &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    static QString countText(const PreviewDialog &dialog) {
        return dialog.findChild<QLabel *>(QStringLiteral("pageCount"))->text().trimmed();
    }
    static void typePage(PreviewDialog &dialog, int number) {
        QLineEdit *edit = dialog.findChild<QLineEdit *>(QStringLiteral("pageNumber"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(number));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void click(PreviewDialog &dialog, const char *action) {
        dialog.findChild<QAction *>(QString::fromLatin1(action))->trigger();
    }

    qz::test::Ledger ledger{12000, QStringLiteral("%1 / %2쪽")};
    QTemporaryDir dir;
};

TEST_F(JobPreview, TheFirstPageShowsBeforeTheRestIsCounted) {
    const Document whole = layout(ledger.report);
    qz::test::slowRows(ledger.report);
    PreviewDialog dialog{Job(ledger.report)};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.view()->viewport()->repaint();
    EXPECT_TRUE(dialog.view()->paintedPages().contains(1));
    EXPECT_FALSE(dialog.pages().countDone());
    EXPECT_EQ(countText(dialog), QStringLiteral("/ …"));
    EXPECT_EQ(dialog.pages().page(1)->find(u"pageNo")->text, QStringLiteral("1 / …쪽"));

    // The preview answers while it counts: a page number typed in stays as the count goes on.
    QLineEdit *edit = dialog.findChild<QLineEdit *>(QStringLiteral("pageNumber"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("4"));
    const int counted = dialog.pages().counted();
    ASSERT_TRUE(spin([&] { return dialog.pages().counted() > counted + 20; }));
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.view()->currentPage(), 4);

    ASSERT_TRUE(spin([&] { return dialog.pages().countDone(); }));
    EXPECT_EQ(countText(dialog), QStringLiteral("/ %1").arg(whole.pageCount()));
    EXPECT_EQ(dialog.pages().page(4)->find(u"pageNo")->text, whole.pages[3].find(u"pageNo")->text);
    dialog.close();
}

// The count tells the view of new pages through a queued notice, and a resize, a zoom or a page
// jump may come before it. Each places the pages counted meanwhile (the view used to read the
// places of pages it had not placed yet): the page shown stays, the scroll reaches every counted
// page, and the notice, when it comes, changes nothing.
TEST_F(JobPreview, WhatComesBeforeTheCountsNoticePlacesThePagesCountedMeanwhile) {
    struct Case {
        const char *what;
        std::function<void(PreviewView &, int counted)> act;
        int shows;         // the page in view after it; below 0 from the last counted page back
        bool samePlace;    // the scroll stays where it was
    };
    const Case cases[] = {
        {"a resize of the same width", [](PreviewView &view, int) { view.resize(500, 420); }, 5, true},
        // Out, not in: a page wider than the view would bring the horizontal bar, which Qt shows
        // on the event loop, and the view's height with it.
        {"a zoom", [](PreviewView &view, int) { view.zoomOut(); }, 5, false},
        {"a jump to a page just counted", [](PreviewView &view, int counted) { view.setCurrentPage(counted - 2); }, -2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PreviewPages pages{Job(ledger.report)};
        pages.hold(1, 1);   // as the dialog does: the width is fitted to the first page when shown
        QWidget window;     // a child view takes its resize at once, with no events between
        window.resize(600, 500);
        auto *view = new PreviewView(pages, &window);
        view->resize(500, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pages.hold(1, 6);
        QCoreApplication::processEvents();
        view->setCurrentPage(5);
        QCoreApplication::processEvents();
        const int top = view->verticalScrollBar()->value();
        ASSERT_GT(top, 0);
        ASSERT_EQ(view->currentPage(), 5);

        const int before = pages.counted();
        pages.hold(before + 20, before + 22);
        const int counted = pages.counted();
        ASSERT_GT(counted, before + 20);
        // Read before anything else reaches the view.
        EXPECT_TRUE(view->visiblePages().contains(5));
        EXPECT_EQ(view->verticalScrollBar()->value(), top);

        c.act(*view, counted);
        const int shown = c.shows > 0 ? c.shows : counted + c.shows;
        EXPECT_EQ(view->currentPage(), shown);
        EXPECT_TRUE(view->visiblePages().contains(shown));
        if (c.samePlace) {
            EXPECT_EQ(view->verticalScrollBar()->value(), top);
        }
        const int value = view->verticalScrollBar()->value(), reached = view->verticalScrollBar()->maximum();

        QCoreApplication::processEvents();   // the count's notice
        EXPECT_EQ(view->verticalScrollBar()->maximum(), reached);
        EXPECT_EQ(view->verticalScrollBar()->value(), value);
        EXPECT_EQ(view->currentPage(), shown);
        EXPECT_EQ(pages.counted(), counted);
    }
}

TEST_F(JobPreview, ClosingItHalfWayStopsTheCount) {
    qz::test::slowRows(ledger.report);
    PreviewDialog dialog{Job(ledger.report)};
    dialog.show();
    ASSERT_TRUE(spin([&] { return dialog.pages().counted() > 40; }));
    ASSERT_FALSE(dialog.pages().countDone());
    dialog.reject();
    EXPECT_FALSE(dialog.pages().isCounting());
    const qint64 steps = dialog.pages().steps();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(dialog.pages().steps(), steps);
    EXPECT_FALSE(dialog.pages().countDone());
}

TEST_F(JobPreview, PagesJumpsAndZoomShowThePagesOfTheReport) {
    const Document whole = layout(ledger.report);
    const int last = whole.pageCount();
    PreviewDialog dialog{Job(ledger.report)};
    dialog.show();
    PreviewView *view = dialog.view();
    const auto shows = [&](int number) {
        view->viewport()->repaint();
        EXPECT_EQ(view->currentPage(), number);
        EXPECT_TRUE(view->paintedPages().contains(number)) << number;
        const Page *page = dialog.pages().page(number);
        ASSERT_TRUE(page) << number;
        EXPECT_EQ(page->textsNamed(u"money"), whole.pages[size_t(number - 1)].textsNamed(u"money")) << number;
        EXPECT_EQ(page->textsNamed(u"balance"), whole.pages[size_t(number - 1)].textsNamed(u"balance")) << number;
        EXPECT_LE(dialog.pages().heldCount(), view->visiblePages().size() + 4);
    };

    // The last page asked for while counting is gone to once the count knows it.
    click(dialog, "lastPageAction");
    EXPECT_EQ(view->pendingPage(), -1);
    ASSERT_TRUE(spin([&] { return view->currentPage() == last; }));
    shows(last);
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("pageNumber"))->text(), QString::number(last));
    click(dialog, "prevPageAction");
    shows(last - 1);
    typePage(dialog, 37);
    shows(37);
    click(dialog, "nextPageAction");
    shows(38);
    click(dialog, "firstPageAction");
    shows(1);
    EXPECT_FALSE(dialog.findChild<QAction *>(QStringLiteral("prevPageAction"))->isEnabled());
    typePage(dialog, last + 100);
    shows(last);

    // Scrolling down a screen shows the next pages.
    typePage(dialog, 200);
    QTest::keyClick(view, Qt::Key_PageDown);
    view->viewport()->repaint();
    EXPECT_GE(view->currentPage(), 200);
    for (int n : view->paintedPages()) EXPECT_EQ(dialog.pages().page(n)->textsNamed(u"money"), whole.pages[size_t(n - 1)].textsNamed(u"money"));

    // The whole page fits the view; a percentage typed in is taken.
    click(dialog, "fitPageAction");
    EXPECT_EQ(view->zoomMode(), PreviewView::ZoomMode::FitPage);
    EXPECT_TRUE(dialog.findChild<QAction *>(QStringLiteral("fitPageAction"))->isChecked());
    EXPECT_FALSE(dialog.findChild<QAction *>(QStringLiteral("fitWidthAction"))->isChecked());
    typePage(dialog, 120);
    shows(120);
    EXPECT_EQ(view->visiblePages().first(), 120);
    EXPECT_LE(view->zoomFactor() * whole.pages[0].size.height() * view->logicalDpiY() / 25.4, view->viewport()->height());
    QComboBox *zoom = dialog.findChild<QComboBox *>(QStringLiteral("zoom"));
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("150"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(view->zoomMode(), PreviewView::ZoomMode::Custom);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.5);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("150%"));
    shows(120);
    click(dialog, "zoomInAction");
    EXPECT_GT(view->zoomFactor(), 1.5);
    shows(120);
    dialog.close();
}

TEST_F(JobPreview, PrintAndPdfFromThePreviewAreTheReportsOwn) {
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    ASSERT_TRUE(writePdf(ledger.report, own));
    const Document whole = layout(ledger.report);
    const auto pagesOf = [](const QString &path) {
        QStringList pages = qz::test::pdfText(path).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        return pages;
    };
    const QStringList ownPages = pagesOf(own);
    ASSERT_EQ(ownPages.size(), whole.pageCount());

    // Saved and printed while the rest is still counted, after the user looked at some pages.
    qz::test::slowRows(ledger.report);
    PreviewDialog dialog{Job(ledger.report)};
    dialog.show();
    typePage(dialog, 30);
    ASSERT_TRUE(spin([&] { return dialog.view()->paintedPages().contains(30); }));
    const auto stillShows = [&](int n) {
        typePage(dialog, n);
        dialog.view()->viewport()->repaint();
        EXPECT_EQ(dialog.pages().page(n)->textsNamed(u"balance"), whole.pages[size_t(n - 1)].textsNamed(u"balance")) << n;
    };

    const QString saved = dir.filePath(QStringLiteral("saved"));
    PreviewDialog::setFileNameHook([&](QWidget *, const QString &) { return saved; });
    ASSERT_FALSE(dialog.pages().countDone());
    dialog.savePdfAction()->trigger();
    EXPECT_EQ(pagesOf(saved + QStringLiteral(".pdf")), ownPages);
    // The count goes on where it was, with the rows and the balance where they were.
    ASSERT_TRUE(spin([&] { return dialog.pages().countDone(); }));
    EXPECT_EQ(dialog.pages().pageCount(), whole.pageCount());
    stillShows(whole.pageCount() - 3);

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    int offered = 0;
    PreviewDialog::setPrintDialogHook([&](QPrinter &printer) {
        offered = printer.toPage();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("3-5,9")));
        return true;
    });
    ASSERT_TRUE(dialog.printPages());
    EXPECT_EQ(offered, ownPages.size()) << "the dialog offers every page";
    EXPECT_EQ(pagesOf(printed), (QStringList{ownPages[2], ownPages[3], ownPages[4], ownPages[8]}));
    stillShows(150);

    // The current page alone.
    typePage(dialog, 77);
    PreviewDialog::setPrintDialogHook([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPrintRange(QPrinter::CurrentPage);
        return true;
    });
    ASSERT_TRUE(dialog.printPages());
    EXPECT_EQ(pagesOf(printed), QStringList{ownPages[76]});
    EXPECT_FALSE(dialog.error());
    dialog.close();
}

// A hook's exception while the preview counts closes it, and preview() throws it on to the
// window that asked for it, which reports it as it did when the whole job was laid out first.
TEST_F(JobPreview, AnErrorWhileCountingReachesTheCaller) {
    struct Broken {};
    ledger.report.detail().afterPrint([](BandContext &ctx) {
        if (ctx.row() == 9000) throw Broken{};
    });
    EXPECT_THROW(preview(ledger.report), Broken);
}

} // namespace
