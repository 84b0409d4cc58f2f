#pragma once

#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QObject>
#include <QSizeF>
#include <QTimer>

#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qz::report {

// The pages of a preview: a laid-out document, or a job laid out as its pages are wanted. Of a
// job it holds only the pages last asked for and a few around them; the rest are counted in
// steps on the event loop, with a mark of the layout every few pages, so that a page far behind
// is laid out again from the mark before it. Page-number texts print the page count once it is
// known, "…" until then.
class PreviewPages : public QObject {
    Q_OBJECT
public:
    explicit PreviewPages(Document doc, QObject *parent = nullptr);
    // The job's reports, rows and hooks must outlive the pages. Nothing is laid out yet.
    explicit PreviewPages(const Job &job, QObject *parent = nullptr);
    ~PreviewPages() override;

    const QString &title() const { return m_title; }
    // The document given, or null for a job.
    const Document *document() const { return m_doc ? &*m_doc : nullptr; }
    // Pages known so far; all of them once the count is done.
    int counted() const { return int(m_sizes.size()); }
    bool countDone() const { return m_done; }
    // The page count, -1 until it is known.
    int pageCount() const { return m_done ? counted() : -1; }
    // Millimetres, as the paper lies, of a counted page.
    QSizeF pageSize(int number) const { return m_sizes[size_t(number - 1)]; }

    // Makes sure the pages from `first` to `last` (those counted) are held, laying them out now
    // where they are not, and lets go of the pages more than `around` away from them. Hooks'
    // exceptions pass through.
    void hold(int first, int last, int around = 2);
    // A held page, or null.
    const Page *page(int number) const;
    // The page laid out now if it is not held (and held then). Null beyond the last page.
    const Page *pageAt(int number);
    int heldCount() const { return int(m_held.size()); }

    // Counts the pages not known yet in steps of about `sliceMs` on the event loop; a step's
    // exception stops the count and is kept (error()).
    void startCounting(int sliceMs = 10);
    void stopCounting();
    bool isCounting() const { return m_timer.isActive(); }
    // Counts on, without returning to the event loop, until `number` pages are known or the
    // job ends. Hooks' exceptions pass through.
    void countTo(int number);
    void countAll() { countTo(std::numeric_limits<int>::max()); }
    std::exception_ptr error() const { return m_error; }
    // Stops the count on an exception of the layout met elsewhere (a view laying out its pages).
    void fail(std::exception_ptr error);

    // Another output (print, PDF) laid the job out meanwhile: its rows and hooks are not where
    // this layout left them, and it goes on from a mark.
    void reset();

    // Layout steps run so far (tests see that a closed preview counts no more).
    qint64 steps() const { return m_steps; }
    int marks() const { return int(m_marks.size()); }

signals:
    // More pages are known (every slice of the count).
    void countGrew(int counted);
    // The count is done: `pages` in all; held pages print it now.
    void countFinished(int pages);
    // The count stopped on a hook's exception (error()).
    void failed();

private:
    void takePage(Page &&page, bool whole);
    void step();
    void countSlice();
    void resumeCount();
    void layOut(int first, int last);
    void letGoOutside(int first, int last);
    JobLayout::Mark markBefore(int page) const;

    QString m_title;
    std::optional<Document> m_doc;
    std::unique_ptr<JobLayout> m_layout;
    std::vector<QSizeF> m_sizes;
    bool m_done = false;
    std::map<int, Page> m_held;
    int m_holdFrom = 0, m_holdTo = -1;    // pages taken into m_held as they are laid out
    std::vector<JobLayout::Mark> m_marks;  // in page order
    bool m_layoutInPlace = true;           // rows and hooks are where the layout left them
    QTimer m_timer;
    int m_sliceMs = 10;
    qint64 m_steps = 0;
    std::exception_ptr m_error;
};

} // namespace qz::report
