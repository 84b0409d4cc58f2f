/*
 * Lays a job out page by page and hands each page at once to a PDF file or a set of JPEG pages.
 * When the output takes no more, the sink throws OutputRefused to cut the layout short. Only that
 * exception is caught, and finish reports the result.
 */
#include "platform/report/JobOutput.h"

namespace qz::report {

namespace {

// Thrown from the sink to end a layout whose output can take no more pages.
struct OutputRefused {};

} // namespace

bool writePdf(const Job &job, const QString &path, QString *error, int *pages) {
    if (pages) *pages = 0;
    PdfFile file(path, job.title());
    if (!file.isOpen()) return file.finish(error);
    try {
        layoutPages(job, [&file](Page &&page) {
            if (!file.add(page)) throw OutputRefused{};
        });
    } catch (const OutputRefused &) {
    }
    if (pages) *pages = file.pageCount();
    return file.finish(error);
}

JpegResult writeJpegPages(const Job &job, const QString &base, const JpegOptions &options,
                          const std::function<void(int)> &progress) {
    JpegPages set(base, options, progress);
    try {
        layoutPages(job, [&set](Page &&page) {
            if (!set.add(page)) throw OutputRefused{};
        });
    } catch (const OutputRefused &) {
    }
    return set.finish();
}

} // namespace qz::report
