#pragma once

#include "platform/report/Pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <vector>

namespace qz::report {

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// One thing drawn on a laid-out page. Positions are millimetres from the paper's top-left
// corner, so every output (screen, printer, PDF, picture) draws the same page.
struct PageItem {
    enum class Kind : unsigned char { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    QString name;            // the report item's name, empty for unnamed items
    QRectF rect;             // text box, rectangle, image target; a line's bounding box

    // Text: lines joined by '\n', each in its own slot of lineHeight from the top of `block`.
    QString text;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    double lineHeight = 0;   // mm; 0 for a single line centred in rect by `alignment`
    double blockTop = 0;     // mm; top of the first line slot when lineHeight > 0
    QString pageFormat;      // page-number texts: "%1" page, "%2" page count

    // Line and rectangle.
    QLineF line;
    double penWidth = 0;     // mm; 0 draws no outline
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor fill;             // invalid: not filled

    // Image: drawn into rect, cut to clip when clip is valid. Unless opaque, the picture's white
    // is already transparent; a multiplied one is multiplied when painted.
    QImage image;
    QRectF clip;
    ImageBlend blend = ImageBlend::Opaque;

    QStringList lines() const { return text.split(u'\n'); }
};

// Where a band came to stand: lets forms and tests count rows per page.
struct PlacedBand {
    BandKind kind;
    double top;
    double height;
    int row;      // detail bands: 1-based ordinal within its report, fill rows included; else 0
    bool fill;    // a detail band printed after the rows ran out
    int report;   // index of the report within the job
};

// Counts the pages alive in the process: lets tests see that a long job is written keeping only
// a few pages, whatever its length.
class PageCounter {
public:
    PageCounter() noexcept { born(); }
    PageCounter(const PageCounter &) noexcept { born(); }
    PageCounter(PageCounter &&) noexcept { born(); }
    PageCounter &operator=(const PageCounter &) noexcept { return *this; }
    PageCounter &operator=(PageCounter &&) noexcept { return *this; }
    ~PageCounter();

    static int live();
    // The most pages alive at once since the last reset.
    static int peak();
    static void resetPeak();

private:
    static void born() noexcept;
};

struct Page {
    QSizeF size{210, 297};   // mm, as the paper lies (wider than high in landscape)
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int number = 0;    // 1-based across the whole job
    int report = 0;    // index of the report that began the page
    std::vector<PageItem> items;
    std::vector<PlacedBand> bands;
    PageCounter counted;

    QSizeF sizeMm() const { return size; }
    QPageSize pageSize() const;
    QPageLayout pageLayout() const;

    // The first item with this name, or null.
    const PageItem *find(QStringView name) const;
    std::vector<const PageItem *> findAll(QStringView name) const;
    // Texts of the text items in drawing order.
    QStringList texts() const;
    // Texts of the items with this name (one per printed band), in drawing order.
    QStringList textsNamed(QStringView name) const;
    int detailCount(bool fillOnly = false) const;
};

// Pages move, not copy, when the job grows.
static_assert(std::is_nothrow_move_constructible_v<Page>);

// The laid-out pages of one print job (one report or several joined).
struct Document {
    QString title;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }

    // The text items one per line, "page x y name: text" with positions in millimetres to one
    // decimal: what a form prints, to compare with an expected output kept beside a test.
    QString describeTexts() const;
    // Texts of the items with this name on every page, in page order.
    QStringList textsNamed(QStringView name) const;
};

} // namespace qz::report
