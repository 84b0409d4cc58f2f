/*
 * A preview window over a PreviewPages store, which lays out a document or a job page by page, and
 * a PreviewView that shows it, with a toolbar for zoom, paging, printing and saving a PDF; a
 * failed layout closes the window and its error is rethrown by preview(). Printing goes through
 * PagedOutput: a finished document is walked page by page, while a job is laid out again as it
 * prints and stops after the last page wanted. The free preview and print functions open these
 * windows or printers, unless a PreviewScript is alive, in which case they only record the
 * documents they were given. Hooks can replace the save dialog and the print dialog for every
 * window at once.
 */
#include "platform/report/preview/Preview.h"

#include "platform/report/JobOutput.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/preview/PreviewPages.h"
#include "platform/report/preview/PreviewView.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qz::report {

namespace {

// While active, every preview and print function appends its document here and opens no window and
// no printer; jobs are first laid out in full.
struct ScriptState {
    bool active = false;
    QList<Document> previewed;
    QList<Document> printed;
};

// One state for the whole process, made on first use and shared by every caller.
ScriptState &script() {
    static ScriptState state;
    return state;
}

// Held statically, so a hook set once stands for every later preview window until it is replaced.
PreviewDialog::FileNameHook &fileNameHook() {
    static PreviewDialog::FileNameHook hook;
    return hook;
}

PreviewDialog::PrintDialogHook &printDialogHook() {
    static PreviewDialog::PrintDialogHook hook;
    return hook;
}

// Each of the nine characters file names cannot hold becomes '_', so "Sales 1/2" is offered as
// "Sales 1_2.pdf" in the home folder; an empty or blank title becomes "report.pdf".
QString suggestedPdfPath(const QString &title) {
    QString name = title.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c)) c = u'_';
    if (name.isEmpty()) name = QStringLiteral("report");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

void setUpPrinter(QPrinter &printer, const Document &doc) {
    // Full page puts the origin at the paper's corner, as page coordinates are measured from the
    // paper's edges.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    preparePagedDevice(printer, doc);
}

// Before the job is laid out, its first report's paper and orientation stand for its first page.
void setUpPrinter(QPrinter &printer, const Job &job) {
    printer.setFullPage(true);
    printer.setDocName(job.title());
    if (job.reports().isEmpty()) return;
    const PageSetup &setup = job.reports().first()->page();
    // A Page is filled only for its paper size and orientation, from which it builds the printer's
    // layout; a job without reports sets the name alone.
    Page first;
    first.size = setup.paperMm();
    first.orientation = setup.orientation;
    printer.setPageLayout(first.pageLayout());
}

// Thrown from the sink to end a layout that the printer takes no more pages of.
struct PrinterRefused {};

// Paints what `paint` gives on the printer, beginning on its first page. False when the printer
// could not begin or the job failed.
bool printPages(QPrinter &printer, const QString &title, const std::function<void(PagedOutput &)> &paint) {
    printer.setFullPage(true);
    printer.setDocName(title);
    // failedToBegin is checked only after painting, as the output begins on its first page; the
    // job counts as printed only if it finished and the printer ended in neither the Error nor the
    // Aborted state.
    PagedOutput out(printer);
    paint(out);
    if (out.failedToBegin()) return false;
    const bool ended = out.finish();
    return ended && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

// The pages `wanted` of a document or a job, up to `last`: a job is laid out as it prints and
// stops after `last`.
using PageWanted = std::function<bool(int number)>;

bool printDocumentPages(const Document &doc, QPrinter &printer, const PageWanted &wanted) {
    return printPages(printer, doc.title, [&doc, &wanted](PagedOutput &out) {
        // Unwanted pages are skipped, and the loop stops at the first page the output refuses.
        for (const Page &page : doc.pages)
            if (wanted(page.number) && !out.add(page)) return;
    });
}

bool printJobPages(const Job &job, QPrinter &printer, int last, const PageWanted &wanted) {
    return printPages(printer, job.title(), [&](PagedOutput &out) {
        try {
            layoutPages(job, [&](Page &&page) {
                // Throwing leaves layoutPages at once, so pages after `last` are never laid out;
                // the throw is caught inside the painter so printPages still finishes what was
                // printed.
                if (page.number > last) throw PrinterRefused{};
                if (wanted(page.number) && !out.add(page)) throw PrinterRefused{};
            });
        } catch (const PrinterRefused &) {
        }
    });
}

QString notPrinted(const QPrinter &printer) {
    // When printing to a file, the message names the file rather than the printer.
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    return QStringLiteral("인쇄하지 못했습니다.\r프린터(%1)의 상태를 확인한 뒤 다시 인쇄해 주세요.").arg(name);
}

// The toolbar's pictures as Qt's own preview shows them: the desktop's icon theme, else the
// pictures Qt carries.
QIcon toolIcon(const QString &name) {
    QIcon fallback;
    const QString base = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") + name;
    fallback.addFile(base + QStringLiteral("-24.png"), QSize(24, 24));
    fallback.addFile(base + QStringLiteral("-32.png"), QSize(32, 32));
    // The theme's icon wins when the desktop has one; otherwise Qt's preview pictures at 24 and 32
    // pixels are used.
    return QIcon::fromTheme(name, fallback);
}

// A preview of a year's report leaves its pages, pictures and layout caches freed in the heap;
// glibc keeps freed memory up to its trim threshold (64 MB once a PDF was written, see Output),
// so it is handed back when the preview closes.
void releaseFreedMemory() {
#ifdef __GLIBC__
    // Asks glibc to return freed heap memory to the system; on other C libraries the call is not
    // compiled in.
    malloc_trim(0);
#endif
}

} // namespace

// A finished document needs no job, so saving and printing later work from the document's own
// pages.
PreviewDialog::PreviewDialog(Document doc, QWidget *parent) : PreviewDialog(new PreviewPages(std::move(doc)), nullptr, parent) {}

PreviewDialog::PreviewDialog(const Job &job, QWidget *parent) : PreviewDialog(new PreviewPages(job), &job, parent) {
    // The first page is laid out before the window shows: a form that cannot be laid out is
    // reported by the caller, as before any preview opened.
    m_pages->hold(1, 1);
    showPageNumber();
}

// The page store is made a child of the dialog, so it goes when the dialog goes; with a job
// present, PDF and printing lay the job out again instead of using pages the store holds.
PreviewDialog::PreviewDialog(PreviewPages *pages, const Job *job, QWidget *parent) : QDialog(parent), m_pages(pages) {
    m_pages->setParent(this);
    if (job) m_job.emplace(*job);
    setWindowTitle(m_pages->title());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    m_view = new PreviewView(*m_pages, this);
    m_view->setObjectName(QStringLiteral("previewView"));
    buildToolBar();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_view, 1);

    // The page field and count follow the view's page, each page the count adds and the end of
    // counting.
    connect(m_view, &PreviewView::currentPageChanged, this, &PreviewDialog::showPageNumber);
    connect(m_view, &PreviewView::zoomChanged, this, &PreviewDialog::showZoom);
    connect(m_pages, &PreviewPages::countGrew, this, &PreviewDialog::showPageNumber);
    connect(m_pages, &PreviewPages::countFinished, this, &PreviewDialog::showPageNumber);
    // Queued: the layout that failed may be one the view is painting for.
    connect(m_pages, &PreviewPages::failed, this, [this] { failWith(m_pages->error()); }, Qt::QueuedConnection);

    // A page is read at a useful size only on most of the screen. Window managers maximise the
    // dialog (see preview()); without one it would open at its small default size with the
    // page fitted into it at a few percent.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Nine tenths of the screen's free area, centred: a 1920 by 1040 area gives 1728 by 936 at
        // offset (96, 52).
        const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
        setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size));
    }
    // Lines of a form are read across the page: its width fills the view.
    m_view->setZoomMode(PreviewView::ZoomMode::FitWidth);
    showPageNumber();
    showZoom();
}

PreviewDialog::~PreviewDialog() {
    // The fields lose the focus as the window goes: nothing is to be gone to then.
    m_pageEdit->disconnect(this);
    m_zoom->lineEdit()->disconnect(this);
}

void PreviewDialog::buildToolBar() {
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("previewToolBar"));
    // Each action gets an object name, which showPageNumber uses to find the paging actions again.
    const auto add = [this](const char16_t *icon, const char16_t *text, const char *name, auto slot) {
        QAction *action = m_bar->addAction(toolIcon(QString::fromUtf16(icon)), QString::fromUtf16(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    auto *fits = new QActionGroup(this);
    // At most one fit stays checked, and both can be off while a typed or stepped zoom is in
    // force.
    fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_fitWidth = add(u"zoom-fit-width", u"폭 맞춤", "fitWidthAction", [this] { m_view->setZoomMode(PreviewView::ZoomMode::FitWidth); });
    m_fitPage = add(u"zoom-fit-page", u"쪽 맞춤", "fitPageAction", [this] { m_view->setZoomMode(PreviewView::ZoomMode::FitPage); });
    for (QAction *fit : {m_fitWidth, m_fitPage}) {
        fit->setCheckable(true);
        fits->addAction(fit);
    }
    m_bar->addSeparator();

    m_zoom = new QComboBox(m_bar);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setEditable(true);
    // NoInsert keeps typed percentages out of the list; zoomTyped reads them from the edit text
    // instead.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (const char16_t *percent : {u"12.5%", u"25%", u"50%", u"75%", u"100%", u"125%", u"150%", u"200%", u"400%", u"800%"})
        m_zoom->addItem(QString::fromUtf16(percent));
    m_zoom->setMinimumContentsLength(6);
    connect(m_zoom, &QComboBox::textActivated, this, &PreviewDialog::zoomTyped);
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, &PreviewDialog::zoomTyped);
    m_bar->addWidget(m_zoom);
    add(u"zoom-in", u"확대", "zoomInAction", [this] { m_view->zoomIn(); });
    add(u"zoom-out", u"축소", "zoomOutAction", [this] { m_view->zoomOut(); });
    m_bar->addSeparator();

    add(u"go-first", u"첫 쪽", "firstPageAction", [this] { m_view->setCurrentPage(1); });
    add(u"go-previous", u"이전 쪽", "prevPageAction", [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    m_pageEdit = new QLineEdit(m_bar);
    m_pageEdit->setObjectName(QStringLiteral("pageNumber"));
    m_pageEdit->setAlignment(Qt::AlignRight);
    // Only whole numbers from 1 to 9,999,999 are accepted, and the field is as wide as seven zeros
    // plus 12 pixels.
    m_pageEdit->setValidator(new QIntValidator(1, 9'999'999, m_pageEdit));
    m_pageEdit->setMaximumWidth(m_pageEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    connect(m_pageEdit, &QLineEdit::editingFinished, this, &PreviewDialog::goToTypedPage);
    m_bar->addWidget(m_pageEdit);
    m_pageCount = new QLabel(m_bar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_bar->addWidget(m_pageCount);
    add(u"go-next", u"다음 쪽", "nextPageAction", [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    add(u"go-last", u"마지막 쪽", "lastPageAction", [this] { m_view->goToLastPage(); });
    m_bar->addSeparator();

    m_print = add(u"printer", u"인쇄", "printAction", [this] { printPages(); });
    // The save action uses the style's standard icon rather than a theme name.
    m_savePdf = m_bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF로 저장"));
    m_savePdf->setObjectName(QStringLiteral("savePdf"));
    m_savePdf->setToolTip(QStringLiteral("PDF로 저장"));
    connect(m_savePdf, &QAction::triggered, this, [this] { savePdf(); });
}

void PreviewDialog::showPageNumber() {
    const int counted = m_pages->counted();
    const bool done = m_pages->countDone();
    const int current = m_view->currentPage();
    const int pending = m_view->pendingPage();
    // A number being typed stays until it is entered.
    if (!m_pageEdit->isModified()) m_pageEdit->setText(QString::number(pending > 0 ? pending : std::min(current, std::max(counted, 1))));
    // Until counting ends the total reads as an ellipsis, and next and last stay enabled, since
    // more pages may still come.
    m_pageCount->setText(done ? QStringLiteral(" / %1 ").arg(counted) : QStringLiteral(" / … "));
    for (const char *name : {"firstPageAction", "prevPageAction"})
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(name))) a->setEnabled(current > 1);
    for (const char *name : {"nextPageAction", "lastPageAction"})
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(name))) a->setEnabled(!done || current < counted);
}

void PreviewDialog::showZoom() {
    m_fitWidth->setChecked(m_view->zoomMode() == PreviewView::ZoomMode::FitWidth);
    m_fitPage->setChecked(m_view->zoomMode() == PreviewView::ZoomMode::FitPage);
    // One decimal, with ".0" removed: a factor of 1 shows "100%", 0.125 shows "12.5%".
    m_zoom->setEditText(QString::number(m_view->zoomFactor() * 100, 'f', 1).remove(QStringLiteral(".0")) + u'%');
}

void PreviewDialog::goToTypedPage() {
    // Leaving the field without typing goes nowhere.
    if (!m_pageEdit->isModified()) return;
    bool ok = false;
    const int number = m_pageEdit->text().toInt(&ok);
    // The flag is cleared before showPageNumber so that it rewrites the field; text that does not
    // read as a number leaves the page as it was and the field goes back to it.
    m_pageEdit->setModified(false);
    if (ok) m_view->setCurrentPage(number);
    showPageNumber();
}

void PreviewDialog::zoomTyped() {
    QString text = m_zoom->currentText().trimmed();
    text.remove(u'%');
    bool ok = false;
    const double percent = text.toDouble(&ok);
    // "150" and "150%" both set 1.5; zero, negative or unreadable text keeps the zoom, and
    // showZoom puts back its text.
    if (ok && percent > 0) m_view->setZoomFactor(percent / 100);
    showZoom();
}

void PreviewDialog::failWith(std::exception_ptr error) {
    // Only the first error is kept; after it counting stops and the dialog closes, and preview()
    // rethrows that error once the dialog is gone.
    if (!m_error) m_error = std::move(error);
    m_pages->stopCounting();
    reject();
}

void PreviewDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The keys page and scroll from the start.
    m_view->setFocus();
    // The rest is counted while the user reads the first page.
    if (!m_error) m_pages->startCounting();
}

void PreviewDialog::hideEvent(QHideEvent *event) {
    // Counting stops whenever the window is hidden or closed, so no layout runs for a window
    // nobody sees.
    m_pages->stopCounting();
    QDialog::hideEvent(event);
}

void PreviewDialog::done(int result) {
    m_pages->stopCounting();
    QDialog::done(result);
}

bool PreviewDialog::savePdf() {
    const QString suggested = suggestedPdfPath(m_pages->title());
    // An empty path means the user cancelled; a path without a suffix gets ".pdf", so "report"
    // becomes "report.pdf" while "a.txt" stays as typed.
    QString path = fileNameHook()
                       ? fileNameHook()(this, suggested)
                       : qz::ui::FileDialog::saveFile(this, QStringLiteral("PDF로 저장"), suggested,
                                                      QStringLiteral("PDF 화일 (*.pdf)"));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QString error;
    bool written = false;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the cursor on return and when writing throws.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Written page by page from the start of the job, whatever has been looked at.
        written = m_job ? writePdf(*m_job, path, &error) : writePdf(*m_pages->document(), path, &error);
    } catch (...) {
        // An exception while writing resets the pages and closes the window through failWith; a
        // plain failure only shows the message the writer filled in.
        m_pages->reset();
        failWith(std::current_exception());
        return false;
    }
    m_pages->reset();
    if (!written) {
        qz::ui::MessageBox::error(this, error);
        return false;
    }
    return true;
}

bool PreviewDialog::printPages() {
    try {
        // The print dialog offers the pages from 1 to the last.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Counting every page first lets the print dialog offer the real last page; an error while
        // counting closes the window.
        m_pages->countAll();
    } catch (...) {
        failWith(std::current_exception());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (m_job) setUpPrinter(printer, *m_job);
    else setUpPrinter(printer, *m_pages->document());
    // The range runs from 1 to the count, at least 1 for a job with no pages.
    printer.setFromTo(1, std::max(1, m_pages->counted()));
    bool accepted = false;
    if (printDialogHook()) {
        accepted = printDialogHook()(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(m_pages->title());
        dialog.setMinMax(1, std::max(1, m_pages->counted()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    return accepted && printChosen(printer);
}

bool PreviewDialog::printChosen(QPrinter &printer) {
    const int count = m_pages->counted();
    int first = 1, last = count;
    QPageRanges ranges;
    // A page range keeps its first page and its last capped at the count; the current page prints
    // alone; all pages and selection keep 1 to the count.
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        ranges = printer.pageRanges();
        if (!ranges.isEmpty()) {
            first = ranges.firstPage();
            last = std::min(count, ranges.lastPage());
        }
        break;
    case QPrinter::CurrentPage: first = last = m_view->currentPage(); break;
    case QPrinter::AllPages:
    case QPrinter::Selection: break;
    }
    // With ranges "2-3,7" and 5 pages: first 2, last 5, and pages 2 and 3 print, since 7 lies past
    // the end and 4 and 5 are in no range.
    const PageWanted wanted = [&](int number) { return number >= first && number <= last && (ranges.isEmpty() || ranges.contains(number)); };
    bool printed = false;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // A job stops laying out after `last`; a document is walked through, skipping the pages
        // not wanted.
        printed = m_job ? printJobPages(*m_job, printer, last, wanted) : printDocumentPages(*m_pages->document(), printer, wanted);
    } catch (...) {
        m_pages->reset();
        failWith(std::current_exception());
        return false;
    }
    m_pages->reset();
    if (!printed) {
        qz::ui::MessageBox::error(this, notPrinted(printer));
        return false;
    }
    return true;
}

void PreviewDialog::setFileNameHook(FileNameHook hook) { fileNameHook() = std::move(hook); }
void PreviewDialog::setPrintDialogHook(PrintDialogHook hook) { printDialogHook() = std::move(hook); }

// In script mode the document is only recorded; otherwise the parent falls back to the active
// window.
void preview(const Document &doc, QWidget *parent) {
    if (script().active) {
        script().previewed.append(doc);
        return;
    }
    // The guard trims memory on every way out, the rethrow included.
    const auto trim = qScopeGuard(&releaseFreedMemory);
    std::exception_ptr error;
    {
        PreviewDialog dialog(doc, parent ? parent : QApplication::activeWindow());
        // A page is read at a useful size only on the whole screen.
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        // The dialog lives in its own block, so it is destroyed before its error is rethrown.
        dialog.exec();
        error = dialog.error();
    }
    if (error) std::rethrow_exception(error);
}

void preview(const Job &job, QWidget *parent) {
    if (script().active) {
        // A job is laid out whole here, as a script keeps documents, not jobs.
        script().previewed.append(layout(job));
        return;
    }
    const auto trim = qScopeGuard(&releaseFreedMemory);
    std::exception_ptr error;
    {
        PreviewDialog dialog(job, parent ? parent : QApplication::activeWindow());
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        dialog.exec();
        error = dialog.error();
    }
    if (error) std::rethrow_exception(error);
}

bool print(const Document &doc, QPrinter &printer) {
    if (script().active) {
        script().printed.append(doc);
        return true;
    }
    return printDocumentPages(doc, printer, [](int) { return true; });
}

bool print(const Job &job, QPrinter &printer) {
    if (script().active) {
        script().printed.append(layout(job));
        return true;
    }
    // The largest int as the last page lets the layout run to the job's real end.
    return printJobPages(job, printer, std::numeric_limits<int>::max(), [](int) { return true; });
}

namespace {

// Calls the public print, so script mode applies here too; a failure shows the message naming the
// printer or file.
template <class Pages>
bool printDirectly(const Pages &pages, QPrinter &printer, QWidget *parent) {
    if (print(pages, printer)) return true;
    qz::ui::MessageBox::error(parent ? parent : QApplication::activeWindow(), notPrinted(printer));
    return false;
}

template <class Pages>
bool printOnDefaultPrinter(const Pages &pages, QWidget *parent) {
    // Without a default printer the user is told and nothing is laid out.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        qz::ui::MessageBox::error(parent ? parent : QApplication::activeWindow(),
                                  QStringLiteral("기본 프린터가 지정되어 있지 않아 인쇄할 수 없습니다.\r"
                                                 "프린터를 설치하고 기본 프린터로 지정한 뒤 다시 인쇄해 주세요."));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return printDirectly(pages, printer, parent);
}

template <class Pages>
bool printAfterDialog(const Pages &pages, const QString &title, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    // The printer takes the paper and orientation first, so the dialog opens showing them; any
    // answer but Accepted returns false without printing.
    setUpPrinter(printer, pages);
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return false;
    return print(pages, printer);
}

} // namespace

bool printDirect(const Document &doc, QPrinter &printer, QWidget *parent) { return printDirectly(doc, printer, parent); }
bool printDirect(const Job &job, QPrinter &printer, QWidget *parent) { return printDirectly(job, printer, parent); }

bool printToDefaultPrinter(const Document &doc, QWidget *parent) {
    // Script mode answers before any printer is looked up, so no printer is needed while it is
    // active.
    if (script().active) {
        script().printed.append(doc);
        return true;
    }
    return printOnDefaultPrinter(doc, parent);
}

bool printToDefaultPrinter(const Job &job, QWidget *parent) {
    if (script().active) {
        script().printed.append(layout(job));
        return true;
    }
    return printOnDefaultPrinter(job, parent);
}

bool printWithDialog(const Document &doc, QWidget *parent) {
    if (script().active) {
        script().printed.append(doc);
        return true;
    }
    return printAfterDialog(doc, doc.title, parent);
}

bool printWithDialog(const Job &job, QWidget *parent) {
    if (script().active) {
        script().printed.append(layout(job));
        return true;
    }
    return printAfterDialog(job, job.title(), parent);
}

// The lists are emptied first, so a new script sees only what it causes.
PreviewScript::PreviewScript() {
    clear();
    script().active = true;
}

PreviewScript::~PreviewScript() {
    // The state is process-wide: destroying any PreviewScript ends script mode and empties both
    // lists.
    script().active = false;
    clear();
}

bool PreviewScript::active() { return script().active; }
const QList<Document> &PreviewScript::previewed() { return script().previewed; }
const QList<Document> &PreviewScript::printed() { return script().printed; }

void PreviewScript::clear() {
    script().previewed.clear();
    script().printed.clear();
}

} // namespace qz::report
