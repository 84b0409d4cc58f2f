/*
 * Serves a preview's pages either from a finished document or from a job laid out as pages are
 * wanted. For a job, the JobLayout hands each page to takePage, which extends the count and keeps
 * only pages inside the current hold window. step drives the layout, takes a mark every kMarkEvery
 * pages or at a report start, and finishes the count. hold and pageAt lay out a range again from
 * the nearest mark, while countSlice on the timer and countTo push the count on from the furthest
 * mark.
 */
#include "platform/report/preview/PreviewPages.h"

#include <QElapsedTimer>

namespace qz::report {

namespace {

// A far page is laid out again from the mark before it: at most this many pages are counted on
// the way. A mark takes a few kilobytes (the engine's sums and counts, the bands of the page being
// filled) and the hooks' values.
constexpr int kMarkEvery = 8;

} // namespace

// A document is counted whole from the start, so m_done is true and no layout, mark or timer is
// set up.
PreviewPages::PreviewPages(Document doc, QObject *parent) : QObject(parent), m_title(doc.title), m_done(true) {
    m_sizes.reserve(doc.pages.size());
    for (const Page &page : doc.pages) m_sizes.push_back(page.size);
    m_doc = std::move(doc);
}

PreviewPages::PreviewPages(const Job &job, QObject *parent) : QObject(parent), m_title(job.title()) {
    m_layout = std::make_unique<JobLayout>(job, [this](Page &&page, bool whole) { takePage(std::move(page), whole); });
    // The first mark stands at the job's start, so markBefore has a fallback and resumeCount
    // always has a mark to go on from.
    m_marks.push_back(m_layout->mark());
    // A zero interval runs countSlice whenever the event loop is free; each slice limits itself to
    // m_sliceMs.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &PreviewPages::countSlice);
}

PreviewPages::~PreviewPages() = default;

const Page *PreviewPages::page(int number) const {
    if (m_doc) return number >= 1 && number <= counted() ? &m_doc->pages[size_t(number - 1)] : nullptr;
    auto it = m_held.find(number);
    return it == m_held.end() ? nullptr : &it->second;
}

const Page *PreviewPages::pageAt(int number) {
    if (number < 1) return nullptr;
    if (!m_doc) hold(number, number);
    return page(number);
}

void PreviewPages::takePage(Page &&page, bool whole) {
    const int number = page.number;
    // Only the page one past the count extends it; pages laid out again behind the count leave
    // m_sizes unchanged.
    if (number == counted() + 1) m_sizes.push_back(page.size);
    if (whole && number >= m_holdFrom && number <= m_holdTo) {
        // pageCount is -1 while counting, so the texts show the placeholder until step prints them
        // again at the end.
        printPageNumbers(page, pageCount());
        m_held.insert_or_assign(number, std::move(page));
    }
}

void PreviewPages::step() {
    ++m_steps;
    m_layout->step();
    if (m_layout->done()) {
        // Steps can reach the end again when far pages are laid out anew, and countFinished must
        // go out only once.
        if (m_done) return;
        m_done = true;
        for (auto &[number, page] : m_held) printPageNumbers(page, counted());
        emit countFinished(counted());
        return;
    }
    // Marks are taken where the count goes first; behind it they are there already.
    const int begun = m_layout->pagesBegun();
    const int last = m_marks.back().pagesBegun();
    // Example: with the last mark at 8 pages begun, the next is taken at 16, or earlier where a
    // report starts, if the layout can mark there.
    if (begun > last && m_layout->canMark() && (begun >= last + kMarkEvery || m_layout->atReportStart()))
        m_marks.push_back(m_layout->mark());
}

JobLayout::Mark PreviewPages::markBefore(int page) const {
    // Searched from the back, this yields the furthest mark that still leads whole to the page.
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        if (it->leadsWholeTo(page)) return *it;
    return m_marks.front();
}

void PreviewPages::layOut(int first, int last) {
    // From the mark before the first page, or from where the layout stands when that is nearer.
    const JobLayout::Mark mark = markBefore(first);
    // Going on in place needs a layout still where it left off, able to reach the first page
    // whole, and not behind the mark.
    if (!m_layoutInPlace || !m_layout->leadsWholeTo(first) || m_layout->pagesBegun() < mark.pagesBegun()) {
        // Cleared before restore so that a throwing restore leaves the layout out of place.
        m_layoutInPlace = false;
        m_layout->restore(mark);
        m_layoutInPlace = true;
    }
    m_holdFrom = first;
    m_holdTo = last;
    m_layout->placePages(first - 1, last);
    try {
        while (!m_layout->done() && m_layout->pagesBegun() <= last) step();
    } catch (...) {
        m_layoutInPlace = false;
        // The empty range 0 to -1 ends the placing window on failure too.
        m_layout->placePages(0, -1);
        throw;
    }
    m_layout->placePages(0, -1);
    m_holdFrom = 0;
    m_holdTo = -1;
}

void PreviewPages::letGoOutside(int first, int last) {
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->first < first || it->first > last) it = m_held.erase(it);
        else ++it;
    }
}

void PreviewPages::hold(int first, int last, int around) {
    if (m_doc || last < first) return;
    first = std::max(1, first);
    // Example: hold(5, 5) with around 2 keeps pages 3 to 7 and lays out that whole window when
    // page 5 is missing.
    const int from = std::max(1, first - around), to = last + around;
    letGoOutside(from, to);
    bool missing = false;
    // Once the count is done, pages beyond it are not missing, so asking past the end lays nothing
    // out.
    for (int n = first; n <= last && !missing; ++n) missing = !m_held.contains(n) && (!m_done || n <= counted());
    if (!missing) return;
    const int before = counted();
    layOut(from, to);
    // Laying out may have counted new pages, which listeners learn of here.
    if (counted() != before && !m_done) emit countGrew(counted());
}

void PreviewPages::startCounting(int sliceMs) {
    m_sliceMs = sliceMs;
    // No timer runs for a document, a finished count or after a failure.
    if (!m_done && m_layout && !m_error) m_timer.start();
}

void PreviewPages::stopCounting() { m_timer.stop(); }

// The count goes on from the furthest mark, unless the layout stands beyond it already.
void PreviewPages::resumeCount() {
    const JobLayout::Mark &last = m_marks.back();
    if (m_layoutInPlace && m_layout->pagesBegun() >= last.pagesBegun()) return;
    m_layoutInPlace = false;
    m_layout->restore(last);
    m_layoutInPlace = true;
}

void PreviewPages::countTo(int number) {
    if (m_done || !m_layout) return;
    const int before = counted();
    try {
        resumeCount();
        while (!m_done && counted() < number) step();
    } catch (...) {
        // The failed step left the layout half way, so its next use restores from a mark.
        m_layoutInPlace = false;
        throw;
    }
    if (counted() != before && !m_done) emit countGrew(counted());
}

void PreviewPages::countSlice() {
    QElapsedTimer clock;
    clock.start();
    const int before = counted();
    try {
        resumeCount();
        while (!m_done && clock.elapsed() < m_sliceMs) step();
    } catch (...) {
        m_layoutInPlace = false;
        // A slice runs from the event loop with no caller to throw to, so the error is kept and
        // failed is emitted.
        fail(std::current_exception());
        return;
    }
    if (m_done) stopCounting();
    else if (counted() != before) emit countGrew(counted());
}

void PreviewPages::fail(std::exception_ptr error) {
    m_error = std::move(error);
    stopCounting();
    emit failed();
}

// The next layOut or count then restores from a mark instead of stepping on.
void PreviewPages::reset() { m_layoutInPlace = false; }

} // namespace qz::report
