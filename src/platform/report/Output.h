#pragma once

#include "platform/report/Document.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QFileDevice;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

namespace qz::report {

// Draws one page with the painter's origin at the paper's top-left corner; dotsPerMm is the
// device's resolution. Screen, printer, PDF and pictures all come through here.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// Draws every page on a paged device (printer or PDF writer) that the painter has begun on,
// switching the page layout where a page differs from the one before. The device's layout for
// the first page must already be set (see beginPages).
void paintPages(QPainter &painter, QPagedPaintDevice &device, const Document &doc);
// Sets the first page's paper and orientation, without margins, before painting starts.
void preparePagedDevice(QPagedPaintDevice &device, const Document &doc);

// Paints pages on a paged device (printer or PDF writer) as they come, so that a job is written
// without being held whole. The painter begins on the first page, at that page's paper and
// orientation; the layout switches where a page differs from the one before.
class PagedOutput {
public:
    explicit PagedOutput(QPagedPaintDevice &device);
    ~PagedOutput();
    PagedOutput(const PagedOutput &) = delete;
    PagedOutput &operator=(const PagedOutput &) = delete;

    // False when the painter could not begin on the device; nothing is painted then or later.
    bool add(const Page &page);
    // Ends the painter (begun first for a job without pages: the device's blank page). False
    // when it could not begin or end.
    bool finish();
    bool begun() const;
    // The painter could not begin on the device.
    bool failedToBegin() const { return m_failed; }
    int pageCount() const;

private:
    bool begin(const Page *first);
    struct Run;
    QPagedPaintDevice &m_device;
    std::unique_ptr<Run> m_run;
    bool m_failed = false;
};

// A PDF file written page by page (see writePdf). It takes the file's name only when finished
// without error; until then, and when it is destroyed unfinished, the file that was there stays.
class PdfFile {
public:
    PdfFile(const QString &path, const QString &title);
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;

    // False when the file cannot be made; finish() then says so.
    bool isOpen() const { return m_output != nullptr; }
    bool add(const Page &page);
    // False with the message when the file could not be made or written.
    bool finish(QString *error = nullptr);
    int pageCount() const;

private:
    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PagedOutput> m_output;
};

// A PDF with the pages as vector drawings: texts stay text with their fonts embedded, so they
// can be searched and copied. False with a message when the file cannot be written.
bool writePdf(const Document &doc, const QString &path, QString *error = nullptr);

// One page as a picture on a white ground.
QImage renderPage(const Page &page, double dpi = 96);

struct JpegOptions {
    double dpi = 96;                 // the size of the page on a screen
    bool reduceTo256Colors = true;   // 8 bits per pixel before the JPEG is written
    int quality = -1;                // the writer's default
};

struct JpegResult {
    bool ok = true;
    int pagesWritten = 0;
    QString failedFile;              // the page file that could not be written
};

// base + page number padded with zeros to five digits + ".JPG"; longer numbers stay whole.
QString jpegPageFileName(const QString &base, int pageNumber);

// One JPEG file per page, in page order, named by jpegPageFileName, written as a whole set or
// not at all: the pages go to temporary files in the same folder first, then replace files of
// the same name, and then the base's pages with higher numbers left from an earlier, longer set
// are removed (only names of exactly base + five digits + ".JPG"). When a page cannot be
// written or moved into place, the files that were there stay as they were and nothing of the
// new set remains. `progress` is told each page done and may throw to stop; the files are then
// left as they were too.
JpegResult writeJpegPages(const Document &doc, const QString &base, const JpegOptions &options = {},
                          const std::function<void(int pagesDone)> &progress = {});

// The same page by page as they come (see writeJpegPages): each page is written to its
// temporary file at once; finish() puts the set in place.
class JpegPages {
public:
    JpegPages(const QString &base, const JpegOptions &options = {}, std::function<void(int pagesDone)> progress = {});
    ~JpegPages();
    JpegPages(const JpegPages &) = delete;
    JpegPages &operator=(const JpegPages &) = delete;

    // False once a page could not be written; finish() then says which.
    bool add(const Page &page);
    JpegResult finish();

private:
    struct Set;
    std::unique_ptr<Set> m_set;
};

} // namespace qz::report
