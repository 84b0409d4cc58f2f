/*
 * Shows a report's pages one under another in a scroll area, zooming them and painting only those
 * on screen. Page positions are kept in millimetres in m_tops (running heights of pages 1..n) and
 * turned into pixels by the zoom, so a zoom only rescales them. PreviewPages reports a growing
 * count through queued signals; syncCount extends m_tops to that count and updateRanges sizes the
 * scroll bars to match. After every scroll, resize or zoom, settle asks PreviewPages to hold the
 * visible pages, drops pictures of pages gone from view and picks the current page; paintEvent
 * then draws each visible page from a kept or fresh picture.
 */
#include "platform/report/preview/PreviewView.h"

#include "platform/report/Output.h"
#include "platform/report/preview/PreviewPages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qz::report {

namespace {

constexpr int kMargin = 12;   // pixels around the pages
constexpr int kGap = 12;      // pixels between two pages
constexpr double kZoomStep = 1.25;
// Every zoom setter and fitFactor clamp the factor to this range; kZoomStep makes zoomIn and
// zoomOut undo each other unless a clamp was hit.
constexpr double kSmallest = 0.05, kLargest = 8;
// A page picture up to this many pixels is kept while the page is on screen; a larger one (a
// high zoom) is painted in the part that shows, every time.
constexpr qint64 kKeptPixels = 8'000'000;

} // namespace

PreviewView::PreviewView(PreviewPages &pages, QWidget *parent) : QAbstractScrollArea(parent), m_pages(pages) {
    // Fitted to the width, a long report always scrolls: a bar that came and went would change
    // the width it is fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // StrongFocus lets Home and End reach keyPressEvent after either a click or the Tab key.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport itself, so Qt's own background fill would only be
    // painted over.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
    // Queued: the count may end inside a layout this view asked for.
    connect(&m_pages, &PreviewPages::countGrew, this, &PreviewView::countGrew, Qt::QueuedConnection);
    connect(&m_pages, &PreviewPages::countFinished, this, &PreviewView::countFinished, Qt::QueuedConnection);
    // Places the pages already counted when the view is made, since no countGrew signal may come
    // for them.
    countGrew();
}

// At zoom 1 and a logical 96 dpi this is 96 / 25.4 ≈ 3.78, so a page 210 mm wide is about 794
// pixels.
double PreviewView::pixelsPerMm() const { return m_zoom * logicalDpiX() / 25.4; }

double PreviewView::fitFactor(ZoomMode mode) const {
    // With no page counted, or at a custom zoom, there is nothing to fit, so the zoom stays as it
    // is.
    if (m_pages.counted() == 0 || mode == ZoomMode::Custom) return m_zoom;
    const QSizeF size = m_pages.pageSize(std::clamp(m_current, 1, m_pages.counted()));
    const double perMm = logicalDpiX() / 25.4;
    // Example: a viewport 800 pixels wide at 96 dpi leaves 776 pixels after the margins; a 210 mm
    // page is 793.7 pixels at zoom 1, so the fit is 776 / 793.7 ≈ 0.98. The max with 1 keeps a
    // tiny viewport from giving zero or a negative factor.
    const double byWidth = std::max(1, viewport()->width() - 2 * kMargin) / (size.width() * perMm);
    if (mode == ZoomMode::FitWidth) return std::clamp(byWidth, kSmallest, kLargest);
    const double byHeight = std::max(1, viewport()->height() - 2 * kMargin) / (size.height() * perMm);
    // Fitting the page takes the smaller factor, so the whole current page fits both across and
    // down.
    return std::clamp(std::min(byWidth, byHeight), kSmallest, kLargest);
}

void PreviewView::setZoomMode(ZoomMode mode) {
    m_mode = mode;
    applyZoom(fitFactor(mode), true);
}

void PreviewView::setZoomFactor(double factor) {
    m_mode = ZoomMode::Custom;
    applyZoom(std::clamp(factor, kSmallest, kLargest), true);
}

void PreviewView::zoomIn() { setZoomFactor(m_zoom * kZoomStep); }
void PreviewView::zoomOut() { setZoomFactor(m_zoom / kZoomStep); }

int PreviewView::pageTop(int number) const {
    // The top of the page in content pixels is the margin, plus the millimetres of all pages above
    // it at the zoom, plus one gap per page above. For page 2 under a 297 mm first page at 3.78
    // px/mm that is 12 + 1123 + 12 = 1147. The number must lie between 1 and placed().
    return kMargin + int(std::lround(m_tops[size_t(number - 1)] * pixelsPerMm())) + (number - 1) * kGap;
}

QRect PreviewView::pageRect(int number) const {
    const QSizeF mm = m_pages.pageSize(number);
    const double k = pixelsPerMm();
    const QSize size(int(std::lround(mm.width() * k)), int(std::lround(mm.height() * k)));
    // Pages are centred across the wider of the viewport and the widest page plus margins, so
    // narrow pages sit under the middle of wide ones.
    const int contentWidth = std::max(viewport()->width(), int(std::lround(m_widest * k)) + 2 * kMargin);
    const int x = (contentWidth - size.width()) / 2 - horizontalScrollBar()->value();
    // The rectangle is in viewport coordinates: the content position minus both scroll values.
    return QRect(QPoint(x, pageTop(number) - verticalScrollBar()->value()), size);
}

int PreviewView::pageAtY(int y) const {
    // The last page whose top is at or above y.
    int low = 1, high = placed();
    // With nothing placed there is no page to find, and callers take 0 as none.
    if (high == 0) return 0;
    while (low < high) {
        // Rounding mid up keeps the search moving when low becomes mid. For a y above page 1's top
        // the search still ends at 1.
        const int mid = (low + high + 1) / 2;
        if (pageTop(mid) <= y) low = mid;
        else high = mid - 1;
    }
    return low;
}

QList<int> PreviewView::visiblePages() const {
    QList<int> pages;
    const int top = verticalScrollBar()->value(), bottom = top + viewport()->height();
    // Starts at the last page whose top is at or above the view's top and stops at the first page
    // that starts below its bottom.
    for (int n = std::max(1, pageAtY(top)); n <= placed() && pageTop(n) < bottom; ++n)
        if (pageRect(n).bottom() >= 0) pages << n;
    return pages;
}

void PreviewView::updateRanges() {
    // The count's notice comes queued: a resize, zoom or jump before it places the pages counted
    // meanwhile.
    syncCount();
    const double k = pixelsPerMm();
    const int pages = placed();
    // The content runs to the bottom of the last placed page plus the margin. With no page placed
    // the height is 0 and the vertical range collapses to zero.
    const int height = pages == 0 ? 0 : pageTop(pages) + int(std::lround(m_pages.pageSize(pages).height() * k)) + kMargin;
    const int width = int(std::lround(m_widest * k)) + 2 * kMargin;
    // The range is the content size less the viewport, never negative, and a page step is one
    // viewport.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PreviewView::applyZoom(double factor, bool keepPlace) {
    // The same place of the current page stays at the top of the view.
    double within = 0;
    const bool known = m_current >= 1 && m_current <= placed();
    // within is how far into the current page the view's top lies, as a fraction of the page
    // height. For example, a scroll of 500 over a page starting at 12 and 1123 high gives 0.435.
    // The max with 1 avoids dividing by zero.
    if (keepPlace && known) within = double(verticalScrollBar()->value() - pageTop(m_current)) / std::max(1, pageRect(m_current).height());
    m_zoom = factor;
    // Pictures were rendered for the old zoom, so all of them are dropped.
    m_pictures.clear();
    updateRanges();
    if (known) {
        // m_moving keeps the settle that the scroll bar change runs through scrollContentsBy from
        // choosing a current page while the position is being restored.
        m_moving = true;
        // If the zoom in the example doubles, the page is 2246 high and the view's top goes to 12
        // + 977 = 989, the same spot on the page.
        verticalScrollBar()->setValue(pageTop(m_current) + int(std::lround(within * pageRect(m_current).height())));
        m_moving = false;
    }
    settle();
    emit zoomChanged();
}

void PreviewView::setCurrentPage(int number) {
    // A page counted but not yet heard of is gone to now, in a scroll that reaches it.
    if (syncCount()) updateRanges();
    // Numbers below 1 go to the first page.
    number = std::max(1, number);
    if (number > m_pages.counted()) {
        if (!m_pages.countDone()) {
            // While counting goes on, a number beyond the count waits in m_pending; countGrew or
            // countFinished go to it once it is counted.
            m_pending = number;
            return;
        }
        // Once the count is done, a number beyond it goes to the last page; with no pages at all
        // nothing moves.
        number = m_pages.counted();
        if (number == 0) return;
    }
    m_pending = 0;
    m_current = number;
    m_moving = true;
    // The page's top lands one margin below the view's top edge, so page 1 gives a scroll of 0.
    verticalScrollBar()->setValue(pageTop(number) - kMargin);
    m_moving = false;
    settle();
    emit currentPageChanged(number);
}

void PreviewView::goToLastPage() {
    // While counting, -1 in m_pending marks the last page; countFinished goes to it once the count
    // is known.
    if (m_pages.countDone()) setCurrentPage(m_pages.counted());
    else m_pending = -1;
}

bool PreviewView::syncCount() {
    const int pages = m_pages.counted();
    // m_tops holds one entry more than the pages placed, so a size above the count means every
    // counted page is placed already. The result tells callers whether the ranges need an update.
    if (int(m_tops.size()) > pages) return false;
    for (int n = int(m_tops.size()); n <= pages; ++n) {
        const QSizeF size = m_pages.pageSize(n);
        // Each new entry is the previous running height plus this page's height. The widest width
        // is also kept for the horizontal range.
        m_tops.push_back(m_tops.back() + size.height());
        m_widest = std::max(m_widest, size.width());
    }
    return true;
}

void PreviewView::countGrew() {
    updateRanges();
    // A pending page is gone to as soon as the count reaches it; -1 is left for countFinished.
    if (m_pending > 0 && m_pending <= m_pages.counted()) setCurrentPage(m_pending);
}

void PreviewView::countFinished() {
    countGrew();
    // Page-count texts print the count now.
    m_pictures.clear();
    // A page still pending here either lies beyond the final count or is -1, and setCurrentPage
    // then goes to the last page.
    if (m_pending != 0) setCurrentPage(m_pending < 0 ? m_pages.counted() : m_pending);
    viewport()->update();
}

void PreviewView::settle() {
    // Pages laid out for the view may have been counted just now.
    if (syncCount()) updateRanges();
    const QList<int> visible = visiblePages();
    if (!visible.isEmpty()) {
        try {
            // PreviewPages lays out the span from the first to the last visible page. Any
            // exception it throws is handed back to it through fail instead of leaving this
            // handler.
            m_pages.hold(visible.first(), visible.last());
        } catch (...) {
            m_pages.fail(std::current_exception());
        }
    }
    // Pictures are kept only for pages in view, which bounds the memory they hold.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (!visible.contains(it->first)) it = m_pictures.erase(it);
        else ++it;
    }
    if (!m_moving) updateCurrent();
    viewport()->update();
}

void PreviewView::updateCurrent() {
    // The page that takes most of the view; the upper one of two alike.
    int best = 0, bestHeight = -1;
    const QRect view = viewport()->rect();
    for (int n : visiblePages()) {
        const int shown = pageRect(n).intersected(view).height();
        if (shown > bestHeight) {
            best = n;
            bestHeight = shown;
        }
    }
    // No signal is sent when no page is visible or the current page is unchanged.
    if (best > 0 && best != m_current) {
        m_current = best;
        emit currentPageChanged(best);
    }
}

QImage PreviewView::render(int number, const QRect &part) const {
    const Page *page = m_pages.page(number);
    // The image is made in device pixels: a 400 × 300 part at a device pixel ratio of 2 gives an
    // 800 × 600 image, and k is doubled to match.
    const double ratio = devicePixelRatioF();
    const double k = pixelsPerMm() * ratio;
    QImage image((QSizeF(part.size()) * ratio).toSize(), QImage::Format_RGB32);
    // Fonts take the picture's resolution: the page is laid out in it as it prints.
    image.setDotsPerMeterX(int(std::lround(k * 1000)));
    image.setDotsPerMeterY(int(std::lround(k * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    // Shifts the page so the top-left of part lands at the image's origin; a part at (0, 0) paints
    // the page from its top.
    painter.translate(-QPointF(part.topLeft()) * ratio);
    paintPage(painter, *page, k);
    painter.end();
    // With the ratio set, the image draws at the part's size in logical pixels.
    image.setDevicePixelRatio(ratio);
    return image;
}

void PreviewView::paintEvent(QPaintEvent *) {
    if (syncCount()) updateRanges();
    QPainter p(viewport());
    // The dark fill is the background between and around the pages.
    p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    m_painted.clear();
    const QRect view = viewport()->rect();
    for (int n : visiblePages()) {
        const QRect r = pageRect(n);
        p.fillRect(r.translated(3, 3), palette().color(QPalette::Shadow));
        p.fillRect(r, Qt::white);
        // A page not laid out yet shows as a blank white sheet and does not count as painted.
        if (!m_pages.page(n)) continue;
        // This is the whole page in device pixels. For example, 2246 × 3176 at ratio 1 is about
        // 7.1 million, under kKeptPixels; at ratio 2 it is about 28.5 million, and only the shown
        // part is rendered.
        const qint64 pixels = qint64(r.width()) * r.height() * qint64(devicePixelRatioF() * devicePixelRatioF());
        if (pixels <= kKeptPixels) {
            auto it = m_pictures.find(n);
            // A kept picture whose size differs from the page's rectangle was made for another
            // size, so it is rendered again.
            if (it == m_pictures.end() || it->second.deviceIndependentSize().toSize() != r.size())
                it = m_pictures.insert_or_assign(n, render(n, QRect(QPoint(0, 0), r.size()))).first;
            p.drawImage(r.topLeft(), it->second);
        } else {
            const QRect shown = r.intersected(view);
            // The shown part is passed in page coordinates, so render paints only that piece of
            // the page.
            p.drawImage(shown.topLeft(), render(n, shown.translated(-r.topLeft())));
        }
        m_painted << n;
    }
    // pagesPainted is sent only when at least one page was drawn with its content.
    if (!m_painted.isEmpty()) emit pagesPainted();
}

void PreviewView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // In a fit mode a new size means a new factor, and keepPlace holds the reading position.
    if (m_mode != ZoomMode::Custom) applyZoom(fitFactor(m_mode), true);
    else {
        // At a custom zoom only the scroll ranges and the visible pages change.
        updateRanges();
        settle();
    }
}

void PreviewView::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    // The fit is redone on show, when the viewport has its real size.
    if (m_mode != ZoomMode::Custom) applyZoom(fitFactor(m_mode), true);
}

// Every scroll, whether by bar, wheel or setValue, lays out and picks the current page again; the
// contents are repainted, not shifted.
void PreviewView::scrollContentsBy(int, int) { settle(); }

void PreviewView::keyPressEvent(QKeyEvent *event) {
    // Home and End with no modifier go to the first and last page; every other key or combination
    // keeps the scroll area's default handling.
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) setCurrentPage(1);
    else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier) goToLastPage();
    else QAbstractScrollArea::keyPressEvent(event);
}

} // namespace qz::report
