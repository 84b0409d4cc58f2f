#pragma once

#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QDialog>
#include <QList>
#include <exception>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;

namespace qz::report {

class PreviewPages;
class PreviewView;
class Report;

// The modal print preview. Of a job it lays out and paints only the pages on screen: the first
// page shows as soon as it is laid out and the rest are counted while the user reads ("1 / …"
// until the count is known). The user pages, zooms and prints from its toolbar, and saves the
// pages as a PDF with "PDF로 저장" under a name of his choosing; both write the job page by page
// as the reports' own print and PDF do. It opens on most of the screen with the page fitted to
// the view's width.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Document doc, QWidget *parent = nullptr);
    // Lays out the first pages at once: an exception of a hook there passes through. The job's
    // reports, rows and hooks must outlive the dialog.
    explicit PreviewDialog(const Job &job, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    PreviewPages &pages() const { return *m_pages; }
    PreviewView *view() const { return m_view; }
    QToolBar *toolBar() const { return m_bar; }
    QAction *savePdfAction() const { return m_savePdf; }
    QAction *printAction() const { return m_print; }

    // Asks for a file name and writes the PDF. False when the user cancelled, or after the
    // error message when the file could not be written.
    bool savePdf();
    // Asks for the printer and the pages (all, a range, the current page) and prints them.
    // False when the user cancelled, or after the error message when the job failed.
    bool printPages();

    // A hook's exception met while the preview laid out or wrote the job: the preview closed
    // on it, and preview() throws it on to its caller.
    std::exception_ptr error() const { return m_error; }

    // Answers the file dialog instead of the user (tests): receives the suggested path and
    // returns the chosen one, empty for Cancel. An empty hook restores the real dialog.
    using FileNameHook = std::function<QString(QWidget *parent, const QString &suggested)>;
    static void setFileNameHook(FileNameHook hook);
    // Answers the print dialog instead of the user (tests): receives the printer as the dialog
    // would (the page range from 1 to the page count), sets it up and returns true to print.
    using PrintDialogHook = std::function<bool(QPrinter &printer)>;
    static void setPrintDialogHook(PrintDialogHook hook);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    PreviewDialog(PreviewPages *pages, const Job *job, QWidget *parent);
    void buildToolBar();
    void showPageNumber();
    void showZoom();
    void goToTypedPage();
    void zoomTyped();
    void failWith(std::exception_ptr error);
    bool printChosen(QPrinter &printer);

    PreviewPages *m_pages;
    std::optional<Job> m_job;
    PreviewView *m_view = nullptr;
    QToolBar *m_bar = nullptr;
    QAction *m_fitWidth = nullptr, *m_fitPage = nullptr, *m_print = nullptr, *m_savePdf = nullptr;
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_pageEdit = nullptr;
    QLabel *m_pageCount = nullptr;
    std::exception_ptr m_error;
};

// Shows the preview modally and returns when it is closed; the memory it took goes back.
void preview(const Document &doc, QWidget *parent = nullptr);
// Previews the report or job, laying out only the pages it shows. Hooks' exceptions pass
// through, those met while the preview is open after it closed.
void preview(const Job &job, QWidget *parent = nullptr);

// Every print function takes a laid-out document or a job (a report, several reports). A job is
// laid out page by page as it prints and never held whole: print a report by passing it, not
// its layout. Should a hook throw half way, the pages painted so far may still go out; the
// error passes through to the caller, who reports it.

// Prints on the given printer, page by page at the pages' own paper and orientation.
bool print(const Document &doc, QPrinter &printer);
bool print(const Job &job, QPrinter &printer);
// Asks for the printer first; false when the user cancelled.
bool printWithDialog(const Document &doc, QWidget *parent = nullptr);
bool printWithDialog(const Job &job, QWidget *parent = nullptr);
// Prints at once, without a dialog, on the system's default printer (forms whose print button
// prints all pages straight away). False after a message when there is no default printer or
// the job could not be sent; never reported as printed then.
bool printToDefaultPrinter(const Document &doc, QWidget *parent = nullptr);
bool printToDefaultPrinter(const Job &job, QWidget *parent = nullptr);
// The same on a printer already chosen: false after the message when the job failed.
bool printDirect(const Document &doc, QPrinter &printer, QWidget *parent = nullptr);
bool printDirect(const Job &job, QPrinter &printer, QWidget *parent = nullptr);

// Tests switch previews and printing to a record: preview() and the print functions return at
// once and keep the documents they were given (a job laid out whole). An instance begins it and ends it when it goes
// out of scope.
class PreviewScript {
public:
    PreviewScript();
    ~PreviewScript();
    PreviewScript(const PreviewScript &) = delete;
    PreviewScript &operator=(const PreviewScript &) = delete;

    static bool active();
    static const QList<Document> &previewed();
    static const QList<Document> &printed();
    static void clear();
};

} // namespace qz::report
