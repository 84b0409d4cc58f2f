#pragma once

#include "platform/report/Document.h"

#include <QList>

namespace qz::report {

class Report;

// Lays a report out into pages: runs its hooks, reads its rows to the end and places every
// band. Needs a QGuiApplication (fonts are measured). Hooks' exceptions pass through.
Document layout(Report &report);

// Several reports as one print job: pages follow one another and page numbers and the page
// count run over the whole job. The title defaults to the first report's.
Document layout(const QList<Report *> &reports, const QString &title = {});

} // namespace qz::report
