#pragma once

#include "platform/report/Document.h"
#include "platform/report/Items.h"
#include "platform/report/RowSource.h"
#include "platform/report/Values.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace qz::report {

class Band;
class Engine;
class Report;

// What a band hook sees while its band is about to print (or has printed).
class BandContext {
public:
    Report &report() const;
    Band &band() const { return *m_band; }

    // The current row of the report's source; in a group footer the group's last row (for
    // sources that can go back); null once the rows ran out (fill rows, the summary).
    QVariant value(const QString &field) const;
    // True once the rows ran out: fill rows and the summary.
    bool atEnd() const;
    // A detail band printed after the rows ran out (to fill a page or a fixed count).
    bool isFill() const { return m_fill; }
    // Detail bands printed so far in this report, this one included (fill rows count too).
    int row() const;
    // Detail bands on the current page, this one included.
    int rowOnPage() const;
    // Page number across the whole job; the page count is known only once all is laid out.
    int pageNumber() const;

    // Running sums and data-row counts of the band's scope: a group footer's group, the page
    // for page header and footer, the whole report elsewhere.
    RunningSum sum(const QString &name) const;
    qint64 count() const;
    // Adds a value a hook computed to a running sum (every scope), for sums that no field holds.
    void addToSum(const QString &name, const QVariant &value) const;

    // The band does not print this time (asked in beforePrint).
    void skip() { m_skip = true; }
    bool skipped() const { return m_skip; }

private:
    friend class Engine;
    BandContext(Engine *engine, Band *band, int level, bool fill) : m_engine(engine), m_band(band), m_level(level), m_fill(fill) {}
    Engine *m_engine;
    Band *m_band;
    int m_level;
    bool m_fill;
    bool m_skip = false;
};

using BandHook = std::function<void(BandContext &)>;

// A horizontal strip of a page, printed whole. Items are positioned from the band's top-left
// corner, which stands at the left page margin.
class Band {
public:
    Band(Report *report, BandKind kind) : m_report(report), m_kind(kind) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    Band &setHeight(double mm) { m_height = mm; return *this; }
    bool isEnabled() const { return m_enabled; }
    // A disabled band prints nothing (a group still breaks and sums without its header).
    Band &setEnabled(bool on) { m_enabled = on; return *this; }

    Text &addText(const QRectF &rect, const QString &caption = {});
    Text &addField(const QRectF &rect, const QString &field, const QString &mask = {});
    Text &addSum(const QRectF &rect, const QString &sumName, const QString &mask = {});
    Text &addPageNumber(const QRectF &rect, const QString &format = QStringLiteral("%1"));
    Line &addLine(const QPointF &from, const QPointF &to, const Pen &pen = {});
    Line &addHLine(double y, double x1, double x2, const Pen &pen = {});
    Line &addVLine(double x, double y1, double y2, const Pen &pen = {});
    Box &addBox(const QRectF &rect, const Pen &pen = {}, const QColor &fill = {});
    Grid &addGrid(const QList<double> &xs, const QList<double> &ys, const Pen &pen = {});
    Picture &addPicture(const QRectF &rect, Picture::Mode mode = Picture::Mode::Stretch);

    // Called before the band is placed (it may change items or skip the band) and after.
    Band &beforePrint(BandHook hook) { m_before = std::move(hook); return *this; }
    Band &afterPrint(BandHook hook) { m_after = std::move(hook); return *this; }

    const std::vector<std::unique_ptr<Item>> &items() const { return m_items; }
    Item *item(QStringView name) const;
    // Whether the band or one of its items has a hook.
    bool hasHooks() const;

private:
    friend class Engine;
    template <class T, class... Args>
    T &add(Args &&...args);

    Report *m_report;
    BandKind m_kind;
    double m_height = 0;
    bool m_enabled = true;
    std::vector<std::unique_ptr<Item>> m_items;
    BandHook m_before, m_after;
};

// Rows with the same key print together, between the group's header and footer. Sums in the
// footer cover the group's rows and start again after it.
class Group {
public:
    using KeyFunction = std::function<QVariant(const RowSource &)>;
    Group(Report *report, QString field) : m_report(report), m_field(std::move(field)) {}
    Group(Report *report, KeyFunction key) : m_report(report), m_key(std::move(key)) {}

    Band &header();
    Band &footer();
    Band *headerIfAny() const { return m_header.get(); }
    Band *footerIfAny() const { return m_footer.get(); }
    const QString &field() const { return m_field; }
    const KeyFunction &keyFunction() const { return m_key; }

private:
    Report *m_report;
    QString m_field;
    KeyFunction m_key;
    std::unique_ptr<Band> m_header, m_footer;
};

struct PageSetup {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};   // mm: left, top, right, bottom

    static PageSetup a4(QPageLayout::Orientation orientation, const QMarginsF &margins) {
        return PageSetup{QPageSize(QPageSize::A4), orientation, margins};
    }
    QSizeF paperMm() const;
    double bodyWidth() const { return paperMm().width() - margins.left() - margins.right(); }
};

// A banded report form. Bands are made on first use. The order on a page: page header, the
// title (first page of the report), column header, then group headers, detail bands, group
// footers and at the end the summary; the page footer stands at the foot of the page.
class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // The preview's caption and the print job's name.
    void setTitle(const QString &title) { m_title = title; }
    const QString &title() const { return m_title; }
    void setPage(const PageSetup &page) { m_page = page; }
    const PageSetup &page() const { return m_page; }
    // The font new text items take.
    void setDefaultFont(const QFont &font) { m_font = font; }
    const QFont &defaultFont() const { return m_font; }

    Band &titleBand() { return band(m_titleBand, BandKind::Title); }
    Band &pageHeader() { return band(m_pageHeader, BandKind::PageHeader); }
    Band &columnHeader() { return band(m_columnHeader, BandKind::ColumnHeader); }
    Band &detail() { return band(m_detail, BandKind::Detail); }
    Band &summary() { return band(m_summary, BandKind::Summary); }
    Band &pageFooter() { return band(m_pageFooter, BandKind::PageFooter); }
    Band *bandIfAny(BandKind kind) const;

    Group &addGroup(const QString &field);
    Group &addGroup(Group::KeyFunction key);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }

    // The rows; without a source the detail band prints once (a single-page form).
    void setRows(RowSource *rows);
    void setRows(std::unique_ptr<RowSource> rows);
    RowSource *rows() const { return m_rows; }

    // A running sum fed from a computed value (a text's setSum of a field's name needs none).
    void addSum(const QString &name, std::function<QVariant(const RowSource &)> value);

    // Called when a layout of the report starts, before the source moves to its first row:
    // reset a form's counters, read settings, set labels.
    void onStart(std::function<void(Report &)> hook) { m_onStart = std::move(hook); }

    // What the hooks keep from band to band in values of their own (running sums, carried
    // totals), so that the preview, which goes back to a page from a mark on the way
    // (JobLayout), finds them as they were there: the values are copied at each mark and put
    // back. Called with no value, it says that the hooks keep nothing. A report whose bands or
    // items have hooks and that says nothing is laid out again from its start to reach a page
    // behind; onStart and text hooks (Text::onPrint) are taken to keep nothing between bands.
    // Items that hooks change are not put back: a hook that relies on what it set on an earlier
    // band names that value here too.
    template <class... T>
    void keepBetweenPages(T &...values) {
        m_keepsDeclared = true;
        if constexpr (sizeof...(T) > 0)
            m_keeps.push_back([&values...]() -> std::function<void()> {
                return [&values..., kept = std::make_tuple(values...)] { std::tie(values...) = kept; };
            });
    }
    // Whether a band or an item has a hook that runs as it prints.
    bool hasBandHooks() const;

    // Page header on the report's first page too (default) or only from the second page on.
    void setPageHeaderOnFirstPage(bool on) { m_headerOnFirst = on; }
    // Page footer on the last page too (default). Without it, the summary may use the room the
    // footer keeps free on every other page.
    void setPageFooterOnLastPage(bool on) { m_footerOnLast = on; }
    // A new page after every n detail bands; with fillLastPage the last page is filled with
    // empty ruled detail bands up to n. 0 for no fixed count.
    void setRowsPerPage(int n, bool fillLastPage = true) { m_rowsPerPage = n; m_fillLastPage = fillLastPage; }
    // Empty detail bands follow the rows until n detail bands have printed in all.
    void setMinimumRows(int n) { m_minimumRows = n; }
    // When the summary does not fit after the last rows, up to n of those rows go with it to
    // the next page, so that the totals never stand alone.
    void setKeepSummaryWith(int rows) { m_keepWith = rows; }
    // The summary stands at the foot of the last page instead of right after the rows.
    void setSummaryAtBottom(bool on) { m_summaryAtBottom = on; }
    // In a joined job, whether this report begins on a page of its own (default).
    void setStartOnNewPage(bool on) { m_startOnNewPage = on; }
    // Whether a report without rows still prints its bands (default).
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    // A frame drawn on every page of the report, under everything else: around the body (the
    // page margins) by default, else at `fromPaper` from the paper's edges. A pen of width 0
    // draws none (default).
    void setPageFrame(const Pen &pen, const QMarginsF &fromPaper = {}) { m_frame = pen; m_frameAt = fromPaper; }
    const Pen &pageFrame() const { return m_frame; }
    // The frame's rectangle on the paper, in millimetres.
    QRectF pageFrameRect() const;

    bool pageHeaderOnFirstPage() const { return m_headerOnFirst; }
    bool pageFooterOnLastPage() const { return m_footerOnLast; }
    int rowsPerPage() const { return m_rowsPerPage; }
    bool fillLastPage() const { return m_fillLastPage; }
    int minimumRows() const { return m_minimumRows; }
    int keepSummaryWith() const { return m_keepWith; }
    bool summaryAtBottom() const { return m_summaryAtBottom; }
    bool startOnNewPage() const { return m_startOnNewPage; }
    bool printIfEmpty() const { return m_printIfEmpty; }

    // Items by name, across every band; null when absent.
    Item *item(QStringView name) const;
    Text *text(QStringView name) const;
    Picture *picture(QStringView name) const;

private:
    friend class Engine;
    Band &band(std::unique_ptr<Band> &slot, BandKind kind);

    QString m_title;
    PageSetup m_page;
    QFont m_font;
    std::unique_ptr<Band> m_titleBand, m_pageHeader, m_columnHeader, m_detail, m_summary, m_pageFooter;
    std::vector<std::unique_ptr<Group>> m_groups;
    RowSource *m_rows = nullptr;
    std::unique_ptr<RowSource> m_ownedRows;
    std::vector<std::pair<QString, std::function<QVariant(const RowSource &)>>> m_computedSums;
    std::function<void(Report &)> m_onStart;
    std::vector<std::function<std::function<void()>()>> m_keeps;
    bool m_keepsDeclared = false;
    bool m_headerOnFirst = true;
    bool m_footerOnLast = true;
    int m_rowsPerPage = 0;
    bool m_fillLastPage = true;
    int m_minimumRows = 0;
    int m_keepWith = 0;
    bool m_summaryAtBottom = false;
    bool m_startOnNewPage = true;
    bool m_printIfEmpty = true;
    Pen m_frame{0};
    QMarginsF m_frameAt;
};

// A font for a form, in points.
QFont reportFont(const QString &family, double points, bool bold = false);
// Gulim (굴림), the face most forms print in, in points.
QFont gulimFont(double points, bool bold = false);
// A font sized in pixels of a 96 dpi screen, as some older forms give their sizes.
QFont pixelFont(const QString &family, int px, bool bold = false);

} // namespace qz::report
