#pragma once

#include "platform/report/Document.h"

#include <QList>
#include <QString>
#include <functional>

namespace qz::report {

class Report;

// A print job not laid out yet: reports one after another, page numbers and the page count
// running over the whole job. Outputs take a job and lay it out page by page as they write it
// (JobOutput.h, preview/Preview.h); the preview lays it out whole.
class Job {
public:
    Job(Report &report);
    Job(QList<Report *> reports, QString title = {});

    const QList<Report *> &reports() const { return m_reports; }
    // The title given, else the first report's: the preview's caption and the print job's name.
    QString title() const;

private:
    QList<Report *> m_reports;
    QString m_title;
};

// Lays a report out into pages: runs its hooks, reads its rows to the end and places every
// band. Needs a QGuiApplication (fonts are measured). Hooks' exceptions pass through.
Document layout(Report &report);

// Several reports as one print job: pages follow one another and page numbers and the page
// count run over the whole job. The title defaults to the first report's.
Document layout(const QList<Report *> &reports, const QString &title = {});
Document layout(const Job &job);

// Receives each page of a job once it is complete, its page number printed.
using PageSink = std::function<void(Page &&page)>;

// Lays the job out page by page for an output that writes as it goes: each page goes to `sink`
// as soon as it is complete and the engine keeps none, so a job of any length takes the memory
// of a few pages. Where a number text prints the page count ("%2"), the job is counted first
// (countPages), so its hooks run twice and must start again in onStart; should a hook bring the
// count in only later, the pages from there on wait for the end of the job. The sink may throw
// to stop. Returns the number of pages.
int layoutPages(const Job &job, const PageSink &sink);

// The page count of the job from a pass that runs every hook as a layout does but places no
// item and keeps no page.
int countPages(const Job &job);

} // namespace qz::report
