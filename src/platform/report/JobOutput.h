#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Output.h"

namespace qz::report {

// A job laid out and written page by page: each page is painted as soon as it is laid out and
// then dropped, so that a year's report is written in the memory of a few pages (Layout.h,
// layoutPages). Hooks' exceptions pass through, and what was being written is then left as it
// was before.

// The PDF of the job (see writePdf of a Document). `pages` receives the page count.
bool writePdf(const Job &job, const QString &path, QString *error = nullptr, int *pages = nullptr);

// The JPEG pages of the job (see writeJpegPages of a Document).
JpegResult writeJpegPages(const Job &job, const QString &base, const JpegOptions &options = {},
                          const std::function<void(int pagesDone)> &progress = {});

} // namespace qz::report
