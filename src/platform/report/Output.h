#pragma once

#include "platform/report/Document.h"

#include <QImage>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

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

} // namespace qz::report
