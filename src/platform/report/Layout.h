#pragma once

#include "platform/report/Document.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace qz::report {

class Engine;
class Report;

// A print job not laid out yet: reports one after another, page numbers and the page count
// running over the whole job. Outputs take a job and lay it out page by page as they write it
// (JobOutput.h, preview/Preview.h); the preview lays out the pages it shows (JobLayout).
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

// Prints the page number and the page count into the page's number texts (items with a
// pageFormat); where the count is not known yet (total < 0), "…" stands for it.
void printPageNumbers(Page &page, int total);

// A job laid out a step at a time (a report's start, a row, a report's end), for an output that
// shows pages as they are wanted (the preview). Every page goes to the sink when it is complete;
// only the pages asked for are placed (their items laid out), the others are counted, with every
// hook run as in a layout. Page-count texts are left for the receiver (printPageNumbers).
//
// A mark keeps the layout's state between two steps: the engine's running sums and counts, the
// row the report is at and what the report's hooks keep (Report::keepBetweenPages). Put back, the
// layout goes on from there as it went the first time, so that a page far behind is reached from
// the mark before it instead of from the start of the job. The reports, their rows and hooks
// must outlive the layout. Hooks' exceptions pass through.
class JobLayout {
public:
    // `whole`: the page was placed from its start, everything it carries included. A page that is
    // not whole has its size and bands but not (all) its items.
    using Sink = std::function<void(Page &&page, bool whole)>;
    struct MarkData;

    class Mark {
    public:
        Mark() = default;
        bool isNull() const { return !m_data; }
        int pagesBegun() const;
        // Whether laying out from the mark gives `page` whole, placing it and the page before.
        bool leadsWholeTo(int page) const;

    private:
        friend class JobLayout;
        explicit Mark(std::shared_ptr<const MarkData> data) : m_data(std::move(data)) {}
        std::shared_ptr<const MarkData> m_data;
    };

    JobLayout(const Job &job, Sink sink);
    ~JobLayout();
    JobLayout(const JobLayout &) = delete;
    JobLayout &operator=(const JobLayout &) = delete;

    // The pages from `from` to `to` are placed, from the next page begun on; (0, -1) places none.
    void placePages(int from, int to);
    // One step; false once the job is done.
    bool step();
    bool done() const;
    // Pages begun so far, the one being filled included.
    int pagesBegun() const;
    // The same test as Mark::leadsWholeTo, for going on from here.
    bool leadsWholeTo(int page) const;

    // Whether a mark here restores the layout faithfully: always at the start of a report;
    // within a report when its rows can go back to a position and its bands' and items' hooks
    // keep nothing between pages, or say what they keep.
    bool canMark() const;
    // Before the next report's onStart.
    bool atReportStart() const;
    Mark mark() const;
    // Goes back (or forward) to the mark. The reports' rows and hook state become the mark's.
    void restore(const Mark &mark);

private:
    Sink m_sink;
    std::unique_ptr<Engine> m_engine;
};

} // namespace qz::report
