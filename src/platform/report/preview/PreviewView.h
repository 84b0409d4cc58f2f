#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>

#include <map>
#include <vector>

namespace qz::report {

class PreviewPages;

// The pages one under another, as a document viewer shows them: only the pages on screen are
// laid out (PreviewPages::hold) and painted, each into a picture at the zoom's resolution. The
// scroll reaches the pages counted so far and grows with the count.
class PreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Custom };

    explicit PreviewView(PreviewPages &pages, QWidget *parent = nullptr);

    ZoomMode zoomMode() const { return m_mode; }
    // 1 shows the paper at its own size on the screen.
    double zoomFactor() const { return m_zoom; }
    void setZoomMode(ZoomMode mode);
    void setZoomFactor(double factor);
    void zoomIn();
    void zoomOut();

    // The page most of the view shows, or the one last gone to.
    int currentPage() const { return m_current; }
    // Scrolls the page's top into view. A page not counted yet is gone to once it is.
    void setCurrentPage(int number);
    // The last page, once the count knows it.
    void goToLastPage();
    // A page asked for that the count has not reached yet (0 for none, -1 for the last).
    int pendingPage() const { return m_pending; }

    // The pages drawn with their contents by the last paint (not those still being laid out).
    const QList<int> &paintedPages() const { return m_painted; }
    // The pages in view now.
    QList<int> visiblePages() const;

signals:
    void currentPageChanged(int number);
    void zoomChanged();
    // A paint drew pages with their contents (see paintedPages).
    void pagesPainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool syncCount();
    // The pages placed one under another so far; the count may be ahead until the view syncs.
    int placed() const { return int(m_tops.size()) - 1; }
    void countGrew();
    void countFinished();
    double pixelsPerMm() const;
    double fitFactor(ZoomMode mode) const;
    void applyZoom(double factor, bool keepPlace);
    void updateRanges();
    int pageTop(int number) const;
    int pageAtY(int y) const;
    QRect pageRect(int number) const;
    void settle();
    void updateCurrent();
    QImage render(int number, const QRect &part) const;

    PreviewPages &m_pages;
    ZoomMode m_mode = ZoomMode::FitWidth;
    double m_zoom = 1;
    std::vector<double> m_tops{0};     // millimetres from the first page's top, per page, gaps apart
    double m_widest = 0;               // millimetres
    int m_current = 1;
    int m_pending = 0;
    bool m_moving = false;             // a scroll of our own: the current page is set already
    std::map<int, QImage> m_pictures;  // pages on screen at the zoom's resolution
    QList<int> m_painted;
};

} // namespace qz::report
