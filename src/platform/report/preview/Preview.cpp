#include "platform/report/preview/Preview.h"

#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace qz::report {

namespace {

struct ScriptState {
    bool active = false;
    QList<Document> previewed;
    QList<Document> printed;
};

ScriptState &script() {
    static ScriptState state;
    return state;
}

PreviewDialog::FileNameHook &fileNameHook() {
    static PreviewDialog::FileNameHook hook;
    return hook;
}

QString suggestedPdfPath(const QString &title) {
    QString name = title.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c)) c = u'_';
    if (name.isEmpty()) name = QStringLiteral("report");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

void setUpPrinter(QPrinter &printer, const Document &doc) {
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
    PagedOutput out(printer);
    paint(out);
    if (out.failedToBegin()) return false;
    const bool ended = out.finish();
    return ended && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

} // namespace

PreviewDialog::PreviewDialog(Document doc, QWidget *parent) : QPrintPreviewDialog(parent), m_doc(std::move(doc)) {
    setWindowTitle(m_doc.title);
    setUpPrinter(*printer(), m_doc);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PreviewDialog::paintDocument);

    m_savePdf = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF로 저장"), this);
    m_savePdf->setObjectName(QStringLiteral("savePdf"));
    m_savePdf->setToolTip(QStringLiteral("PDF로 저장"));
    connect(m_savePdf, &QAction::triggered, this, [this] { savePdf(); });
    if (QToolBar *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(m_savePdf);
    } else {
        addAction(m_savePdf);
    }

    // A page is read at a useful size only on most of the screen. Window managers maximise the
    // dialog (see preview()); without one it would open at its small default size with the
    // page fitted into it at a few percent.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
        setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size));
    }
    // Lines of a form are read across the page: its width fills the view. The dialog's own
    // action keeps its toolbar in step.
    if (QAction *fitWidth = findChild<QAction *>(QStringLiteral("fitWidthAction"))) fitWidth->trigger();
    else if (QPrintPreviewWidget *view = findChild<QPrintPreviewWidget *>()) view->fitToWidth();
}

void PreviewDialog::paintDocument(QPrinter *target) {
    setUpPrinter(*target, m_doc);
    QPainter painter(target);
    paintPages(painter, *target, m_doc);
}

bool PreviewDialog::savePdf() {
    const QString suggested = suggestedPdfPath(m_doc.title);
    QString path = fileNameHook()
                       ? fileNameHook()(this, suggested)
                       : qz::ui::FileDialog::saveFile(this, QStringLiteral("PDF로 저장"), suggested,
                                                      QStringLiteral("PDF 화일 (*.pdf)"));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QString error;
    if (!writePdf(m_doc, path, &error)) {
        qz::ui::MessageBox::error(this, error);
        return false;
    }
    return true;
}

void PreviewDialog::setFileNameHook(FileNameHook hook) { fileNameHook() = std::move(hook); }

void preview(const Document &doc, QWidget *parent) {
    if (script().active) {
        script().previewed.append(doc);
        return;
    }
    PreviewDialog dialog(doc, parent ? parent : QApplication::activeWindow());
    // A page is read at a useful size only on the whole screen.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void preview(const Job &job, QWidget *parent) { preview(layout(job), parent); }

bool print(const Document &doc, QPrinter &printer) {
    if (script().active) {
        script().printed.append(doc);
        return true;
    }
    return printPages(printer, doc.title, [&doc](PagedOutput &out) {
        for (const Page &page : doc.pages)
            if (!out.add(page)) return;
    });
}

bool print(const Job &job, QPrinter &printer) {
    if (script().active) {
        script().printed.append(layout(job));
        return true;
    }
    return printPages(printer, job.title(), [&job](PagedOutput &out) {
        try {
            layoutPages(job, [&out](Page &&page) {
                if (!out.add(page)) throw PrinterRefused{};
            });
        } catch (const PrinterRefused &) {
        }
    });
}

namespace {

template <class Pages>
bool printDirectly(const Pages &pages, QPrinter &printer, QWidget *parent) {
    if (print(pages, printer)) return true;
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    qz::ui::MessageBox::error(parent ? parent : QApplication::activeWindow(),
                              QStringLiteral("인쇄하지 못했습니다.\r프린터(%1)의 상태를 확인한 뒤 다시 인쇄해 주세요.").arg(name));
    return false;
}

template <class Pages>
bool printOnDefaultPrinter(const Pages &pages, QWidget *parent) {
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

PreviewScript::PreviewScript() {
    clear();
    script().active = true;
}

PreviewScript::~PreviewScript() {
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
