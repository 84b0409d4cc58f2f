#pragma once

#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QList>
#include <QPrintPreviewDialog>
#include <functional>

class QAction;
class QPrinter;

namespace qz::report {

class Report;

// The modal print preview of a laid-out job. The user pages, zooms and prints from its
// toolbar, and saves the pages as a PDF with "PDF로 저장" under a name of his choosing. It opens
// on most of the screen with the page fitted to the view's width.
class PreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Document doc, QWidget *parent = nullptr);

    const Document &document() const { return m_doc; }
    QAction *savePdfAction() const { return m_savePdf; }

    // Asks for a file name and writes the PDF. False when the user cancelled, or after the
    // error message when the file could not be written.
    bool savePdf();

    // Answers the file dialog instead of the user (tests): receives the suggested path and
    // returns the chosen one, empty for Cancel. An empty hook restores the real dialog.
    using FileNameHook = std::function<QString(QWidget *parent, const QString &suggested)>;
    static void setFileNameHook(FileNameHook hook);

private:
    void paintDocument(QPrinter *printer);

    Document m_doc;
    QAction *m_savePdf = nullptr;
};

// Shows the preview modally and returns when it is closed.
void preview(const Document &doc, QWidget *parent = nullptr);
// Lays the report or job out whole and previews it: the preview keeps the pages it shows.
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
