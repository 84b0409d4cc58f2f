#include "platform/report/Layout.h"

#include "platform/report/Report.h"
#include "platform/report/TextCuts.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <cmath>
#include <deque>

namespace qz::report {

namespace {

constexpr double kEps = 1e-6;
// Fonts are measured on a 1200 dpi device, where hinting no longer moves anything.
constexpr double kRefDpi = 1200;
constexpr double kRefDotsPerMm = kRefDpi / 25.4;
constexpr double kScreenDpi = 96;

const QImage &referenceDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kRefDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

QString valueText(const QVariant &value, const QString &mask) {
    if (value.isNull()) return QString();
    if (!mask.isEmpty()) return formatMask(value, mask);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default: return value.toString();
    }
}

bool hasLineBreak(const QString &text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QStringList paragraphs(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

void wrapParagraph(const QString &para, const QFont &font, double widthMm, QStringList &out) {
    if (para.isEmpty()) {
        out << para;
        return;
    }
    QTextLayout lines(para, font, &referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.setTextOption(option);
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(widthMm * kRefDotsPerMm);
        QString piece = para.mid(line.textStart(), line.textLength());
        while (piece.size() > 1 && piece.back().isSpace()) piece.chop(1);
        out << piece;
    }
    lines.endLayout();
}

// Widths of texts in one font, in millimetres, measured as the page is laid out. Forms print
// the same vehicle numbers and amounts row after row; most texts fit even at the widest advance
// of their characters and need no shaping at all.
class TextWidths {
public:
    explicit TextWidths(const QFont &font) : font(font), m_metrics(font, &referenceDevice()) {
        for (char16_t c = 0x20; c < 0x7f; ++c) m_narrow = std::max(m_narrow, m_metrics.horizontalAdvance(QChar(c)) / kRefDotsPerMm);
        m_wide = std::max(m_narrow, m_metrics.horizontalAdvance(QStringLiteral("가")) / kRefDotsPerMm);
    }

    bool fits(const QString &text, double widthMm) {
        double bound = 0;
        for (QChar c : text) bound += c.unicode() < 0x80 ? m_narrow : m_wide;
        return bound <= widthMm || width(text) <= widthMm + kEps;
    }
    double width(const QString &text) {
        auto it = m_widths.constFind(text);
        if (it != m_widths.constEnd()) return *it;
        // A long job brings ever new texts (mileages, amounts): the widths are forgotten now
        // and then rather than kept for the whole job.
        if (m_widths.size() >= 65536) m_widths.clear();
        return *m_widths.insert(text, m_metrics.horizontalAdvance(text) / kRefDotsPerMm);
    }

    const QFont font;

private:
    QFontMetricsF m_metrics;
    QHash<QString, double> m_widths;
    double m_narrow = 0, m_wide = 0;
};

// A default QFont asks the application for its font, which costs more than the rest of an
// item: new items are copies of one blank item instead.
PageItem blankItem(PageItem::Kind kind) {
    static const PageItem blank;
    PageItem item = blank;
    item.kind = kind;
    return item;
}

void shift(PageItem &item, double dy) {
    item.rect.translate(0, dy);
    item.line.translate(0, dy);
    item.blockTop += dy;
    if (item.clip.isValid()) item.clip.translate(0, dy);
}

// Prints the page number, and the page count where it is known (total >= 0), into the page's
// number texts. False when a text prints the count and it is not known yet.
bool fillPageNumbers(Page &page, int total) {
    bool complete = true;
    const QString number = QString::number(page.number);
    for (PageItem &item : page.items) {
        if (item.pageFormat.isEmpty()) continue;
        item.text = item.pageFormat;
        item.text.replace(QStringLiteral("%1"), number);
        if (!item.pageFormat.contains(QStringLiteral("%2"))) continue;
        if (total < 0) complete = false;
        else item.text.replace(QStringLiteral("%2"), QString::number(total));
    }
    return complete;
}

bool printsPageCount(const Band *band) {
    if (!band) return false;
    for (const auto &item : band->items()) {
        if (item->kind() != Item::Kind::Text) continue;
        const Text &text = static_cast<const Text &>(*item);
        if (text.source() == Text::Source::PageNumber && text.text().contains(QStringLiteral("%2"))) return true;
    }
    return false;
}

// Whether a number text of the job prints the page count, which only the end of the job knows.
bool printsPageCount(const QList<Report *> &reports) {
    for (const Report *r : reports) {
        for (BandKind kind : {BandKind::Title, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::Detail, BandKind::Summary,
                              BandKind::PageFooter})
            if (printsPageCount(r->bandIfAny(kind))) return true;
        for (const auto &group : r->groups())
            if (printsPageCount(group->headerIfAny()) || printsPageCount(group->footerIfAny())) return true;
    }
    return false;
}

} // namespace

// What a layout has reached between two steps, apart from the page being filled: a mark of a
// JobLayout keeps a copy and puts it back.
struct EngineState {
    enum class Phase { ReportStart, ReportOpen, Rows, ReportEnd, JobEnd, Done };
    Phase m_phase = Phase::ReportStart;
    int m_next = 0;                      // the report to start next
    QVariantList m_keys;                 // group keys of the row printed last

    int m_pages = 0;                     // pages begun
    bool m_pageOpen = false;
    bool m_firstPageOfReport = false;
    double m_y = 0;
    int m_bodyStart = 0;                 // first body band of the current page
    std::vector<int> m_bandItemStart;    // per band of the current page: its first item

    Report *m_r = nullptr;
    int m_reportIndex = 0;
    RowSource *m_rows = nullptr;
    int m_levels = 2;                    // report, groups..., page
    QHash<QString, int> m_sumSlots;
    std::vector<int> m_sumField;
    std::vector<std::function<QVariant(const RowSource &)>> m_sumValue;
    std::vector<std::vector<RunningSum>> m_sums;   // [level][slot]
    std::vector<qint64> m_counts;                  // [level]
    std::vector<int> m_groupFields;
    QHash<QString, int> m_fieldCache;
    int m_detailCount = 0;
    int m_rowsOnPage = 0;
    int m_lastRowPos = -1;
    // Whether what the current report's hooks keep between bands can be put back (see
    // Report::keepBetweenPages).
    bool m_hooksRestorable = true;
};

// Lays reports out into pages, a step (a report's start, a row, a report's end) at a time. Each
// page goes to the sink once it is complete, and only the page being filled is kept, so a job of
// any length takes the memory of a page. Pages that are not placed are only counted: every hook
// runs as in a layout, but no item is placed.
class Engine : private EngineState {
public:
    // total: the job's page count where a counting pass found it, else -1. Without a sink the
    // engine counts.
    Engine(const PageSink *sink, int total) : m_sink(sink), m_total(total), m_placeAll(sink != nullptr) {}
    // Steps page by page for JobLayout: every page goes to the sink, placed or not, and none
    // waits for the page count.
    explicit Engine(const JobLayout::Sink *sink) : m_stepSink(sink), m_total(-1), m_placeAll(false) {}

    int run(const QList<Report *> &reports);
    void start(const QList<Report *> &reports) { m_reports = reports; }
    bool step();

    // The pages from `from` to `to` are placed from their next begun page on; the rest counted.
    void placePages(int from, int to) {
        m_placeFrom = from;
        m_placeTo = to;
    }
    bool done() const { return m_phase == Phase::Done; }
    int pagesBegun() const { return m_pages; }
    bool pageOpen() const { return m_pageOpen; }
    bool canMark() const;
    bool atReportStart() const { return m_phase == Phase::ReportOpen; }
    std::shared_ptr<const JobLayout::MarkData> mark() const;
    void restore(const JobLayout::MarkData &mark);

    // Services for band hooks.
    Report &report() const { return *m_r; }
    QVariant value(const QString &field);
    bool atEnd() const { return !m_rows || m_rows->eof(); }
    int row() const { return m_detailCount; }
    int rowOnPage() const { return m_rowsOnPage; }
    int pageNumber() const { return m_pages; }
    RunningSum sum(int level, const QString &name);
    qint64 count(int level) const { return m_counts[size_t(level)]; }
    void addToSum(const QString &name, const QVariant &value);

private:
    enum class Placed { Printed, Skipped, Disabled };

    void closeLastReport();
    void openReport();
    void printRow();
    void endReport();
    void endJob();
    void prepare(Report &r);
    void prepareItems(Report &r);
    void prepareBand(Band *band);
    int sumSlot(const QString &name);
    int pageLevel() const { return m_levels - 1; }
    void resetLevel(int level);
    void accumulate();
    QVariantList groupKeys() const;
    void openGroups(int from);
    void closeGroups(int from);

    Page &page() { return m_page; }
    bool counting() const { return !m_placing; }
    double contentBottom() const;
    double footerTop() const;
    bool hasBody() { return m_pageOpen && int(page().bands.size()) > m_bodyStart; }
    void newPage();
    void finishPage(bool lastOfReport);
    void deliverPage();

    Placed placeBody(Band *band, int level, bool fill = false, bool dataRow = false);
    double placeFixed(Band *band, int level, double top);
    void placeSummary();
    bool moveTrailingRows();
    void emitBand(Band &band, BandContext &ctx, double top);
    bool textToPrint(const Text &text, const BandContext &ctx, QString &s, QString &pageFormat);
    void emitText(const Text &text, const QPointF &origin, const BandContext &ctx);
    void emitPicture(const Picture &picture, const QPointF &origin);
    void emitLine(const QLineF &line, const Pen &pen, const QString &name);
    void emitPageFrame();
    QFont shrunkToFit(const QFont &font, double smallest, const QStringList &lines, const QSizeF &box);
    bool fitsBox(const QFont &font, const QStringList &lines, const QSizeF &box);
    bool fitsWidth(const QFont &font, const QStringList &lines, double width);
    double widestLine(const QFont &font, const QStringList &lines);
    TextWidths &widthsOf(const QFont &font);
    double lineHeight(const QFont &font);

    const PageSink *m_sink = nullptr;
    const JobLayout::Sink *m_stepSink = nullptr;
    int m_total;
    QList<Report *> m_reports;
    Page m_page;                         // the page being filled
    std::deque<Page> m_held;             // complete pages waiting for the page count
    bool m_placeAll;
    int m_placeFrom = 0, m_placeTo = -1;
    bool m_placing = false;              // the page being filled is placed...
    bool m_pageWhole = false;            // ... from its start, rows carried over from the page before included
    QHash<QString, double> m_lineHeights;
    std::deque<TextWidths> m_textWidths;   // a job has few fonts
    size_t m_itemsPerPage = 256;
};

// A copy of the layout's state between two steps (see JobLayout).
struct JobLayout::MarkData {
    EngineState state;
    // The page being filled as it was counted: its bands, none of its items.
    QSizeF size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int number = 0;
    int report = 0;
    std::vector<PlacedBand> bands;
    int rowPosition = -1;
    std::vector<std::function<void()>> hooksBack;
};

// ---- BandContext ----

Report &BandContext::report() const { return m_engine->report(); }
QVariant BandContext::value(const QString &field) const { return m_engine->value(field); }
bool BandContext::atEnd() const { return m_engine->atEnd(); }
int BandContext::row() const { return m_engine->row(); }
int BandContext::rowOnPage() const { return m_engine->rowOnPage(); }
int BandContext::pageNumber() const { return m_engine->pageNumber(); }
RunningSum BandContext::sum(const QString &name) const { return m_engine->sum(m_level, name); }
qint64 BandContext::count() const { return m_engine->count(m_level); }
void BandContext::addToSum(const QString &name, const QVariant &value) const { m_engine->addToSum(name, value); }

// ---- Engine: reports and rows ----

int Engine::run(const QList<Report *> &reports) {
    start(reports);
    while (step()) {
    }
    return m_pages;
}

bool Engine::step() {
    switch (m_phase) {
    case Phase::ReportStart: closeLastReport(); break;
    case Phase::ReportOpen: openReport(); break;
    case Phase::Rows: printRow(); break;
    case Phase::ReportEnd: endReport(); break;
    case Phase::JobEnd: endJob(); break;
    case Phase::Done: break;
    }
    return m_phase != Phase::Done;
}

// The page of the report before is finished where the next one begins on a page of its own.
void Engine::closeLastReport() {
    if (m_next >= int(m_reports.size())) {
        m_phase = Phase::JobEnd;
        return;
    }
    if (m_pageOpen && m_reports[m_next]->startOnNewPage()) finishPage(true);
    m_phase = Phase::ReportOpen;
}

void Engine::openReport() {
    Report &r = *m_reports[m_next];
    m_r = &r;
    m_reportIndex = m_next++;
    m_rows = r.rows();
    if (r.m_onStart) r.m_onStart(r);
    prepare(r);
    if (m_rows) m_rows->first();
    m_detailCount = 0;
    m_lastRowPos = -1;
    m_phase = Phase::ReportEnd;

    const bool hasRows = !m_rows || !m_rows->eof();
    if (!hasRows && !r.printIfEmpty()) {
        m_phase = Phase::ReportStart;
        return;
    }
    if (!m_pageOpen) {
        m_firstPageOfReport = true;
        newPage();
    } else {
        // Joined onto the previous report's page: the title is the first thing of the body.
        m_rowsOnPage = 0;
        placeBody(r.m_titleBand.get(), 0);
    }
    if (!m_rows) {
        placeBody(r.m_detail.get(), 0);
    } else if (!m_rows->eof()) {
        openGroups(0);
        m_keys = groupKeys();
        m_phase = Phase::Rows;
    }
}

void Engine::printRow() {
    // Sums take the row as it prints, so a detail band's running sum includes its own row.
    if (placeBody(m_r->m_detail.get(), 0, false, true) == Placed::Disabled) accumulate();
    m_lastRowPos = m_rows->position();
    m_rows->next();
    if (m_rows->eof()) {
        closeGroups(0);
        m_phase = Phase::ReportEnd;
        return;
    }
    if (m_groupFields.empty()) return;
    const QVariantList next = groupKeys();
    int changed = 0;
    while (changed < next.size() && next[changed] == m_keys[changed]) ++changed;
    if (changed < next.size()) {
        closeGroups(changed);
        m_keys = next;
        openGroups(changed);
    }
}

void Engine::endReport() {
    Report &r = *m_r;
    Band *detail = r.m_detail.get();
    if (detail && detail->isEnabled()) {
        while (m_detailCount < r.minimumRows())
            if (placeBody(detail, 0, true) != Placed::Printed) break;
        if (r.rowsPerPage() > 0 && r.fillLastPage()) {
            const bool freshPage = m_rowsOnPage == 0 && m_detailCount > 0;
            // Fill rows go on this page only: a form whose rows a page cannot hold stops
            // at the page's end instead of opening pages for ever.
            while (!freshPage && m_rowsOnPage < r.rowsPerPage() && m_y + detail->height() <= footerTop() + kEps)
                if (placeBody(detail, 0, true) != Placed::Printed) break;
        }
    }
    placeSummary();
    m_phase = Phase::ReportStart;
}

void Engine::endJob() {
    if (m_pageOpen) finishPage(true);
    m_phase = Phase::Done;
    if (m_total >= 0 && m_total != m_pages)
        qWarning("report: the counting pass found %d pages, the layout %d: a hook does not start again in onStart", m_total, m_pages);
    for (Page &p : m_held) {
        fillPageNumbers(p, m_pages);
        (*m_sink)(std::move(p));
    }
    m_held.clear();
}

void Engine::prepare(Report &r) {
    m_levels = int(r.m_groups.size()) + 2;
    m_sumSlots.clear();
    m_sumField.clear();
    m_sumValue.clear();
    m_fieldCache.clear();
    for (auto &[name, fn] : r.m_computedSums) m_sumValue[size_t(sumSlot(name))] = fn;
    prepareItems(r);
    m_groupFields.clear();
    for (const auto &group : r.m_groups)
        m_groupFields.push_back(m_rows && !group->keyFunction() ? m_rows->fieldIndex(group->field()) : -1);
    m_sums.assign(size_t(m_levels), std::vector<RunningSum>(m_sumField.size()));
    m_counts.assign(size_t(m_levels), 0);
    m_hooksRestorable = r.m_keepsDeclared || !r.hasBandHooks();
}

// Texts find their field or sum by index, resolved for the report being laid out.
void Engine::prepareItems(Report &r) {
    Band *fixed[] = {r.m_titleBand.get(), r.m_pageHeader.get(), r.m_columnHeader.get(),
                     r.m_detail.get(), r.m_summary.get(), r.m_pageFooter.get()};
    for (Band *band : fixed) prepareBand(band);
    for (const auto &group : r.m_groups) {
        prepareBand(group->headerIfAny());
        prepareBand(group->footerIfAny());
    }
}

void Engine::prepareBand(Band *band) {
    if (!band) return;
    for (const auto &item : band->m_items) {
        if (item->kind() != Item::Kind::Text) continue;
        const Text &text = static_cast<const Text &>(*item);
        if (text.source() == Text::Source::Field) text.m_index = m_rows ? m_rows->fieldIndex(text.text()) : -1;
        else if (text.source() == Text::Source::Sum) text.m_index = sumSlot(text.text());
    }
}

int Engine::sumSlot(const QString &name) {
    const QString key = name.toUpper();
    auto it = m_sumSlots.constFind(key);
    if (it != m_sumSlots.constEnd()) return *it;
    const int slot = int(m_sumField.size());
    m_sumSlots.insert(key, slot);
    m_sumField.push_back(m_rows ? m_rows->fieldIndex(name) : -1);
    m_sumValue.emplace_back();
    for (auto &level : m_sums) level.resize(m_sumField.size());
    return slot;
}

void Engine::resetLevel(int level) {
    for (RunningSum &s : m_sums[size_t(level)]) s.reset();
    m_counts[size_t(level)] = 0;
}

void Engine::accumulate() {
    if (!m_rows) return;
    for (size_t slot = 0; slot < m_sumField.size(); ++slot) {
        QVariant v;
        if (m_sumValue[slot]) v = m_sumValue[slot](*m_rows);
        else if (m_sumField[slot] >= 0) v = m_rows->value(m_sumField[slot]);
        else continue;
        for (auto &level : m_sums) level[slot].add(v);
    }
    for (qint64 &c : m_counts) ++c;
}

void Engine::addToSum(const QString &name, const QVariant &value) {
    const int slot = sumSlot(name);
    for (auto &level : m_sums) level[size_t(slot)].add(value);
}

RunningSum Engine::sum(int level, const QString &name) {
    return m_sums[size_t(level)][size_t(sumSlot(name))];
}

QVariant Engine::value(const QString &field) {
    if (!m_rows) return QVariant();
    auto it = m_fieldCache.constFind(field);
    if (it == m_fieldCache.constEnd()) it = m_fieldCache.insert(field, m_rows->fieldIndex(field));
    return m_rows->value(*it);
}

QVariantList Engine::groupKeys() const {
    QVariantList keys;
    for (size_t g = 0; g < m_groupFields.size(); ++g) {
        const auto &fn = m_r->m_groups[g]->keyFunction();
        keys << (fn ? fn(*m_rows) : m_rows->value(m_groupFields[g]));
    }
    return keys;
}

void Engine::openGroups(int from) {
    for (int g = from; g < int(m_r->m_groups.size()); ++g) {
        resetLevel(g + 1);
        placeBody(m_r->m_groups[size_t(g)]->headerIfAny(), g + 1);
    }
}

void Engine::closeGroups(int from) {
    // Footers read the group's last row where the source can go back to it.
    const int here = m_rows->position();
    const bool seek = here >= 0 && m_lastRowPos >= 0;
    if (seek) m_rows->setPosition(m_lastRowPos);
    for (int g = int(m_r->m_groups.size()) - 1; g >= from; --g) {
        placeBody(m_r->m_groups[size_t(g)]->footerIfAny(), g + 1);
        resetLevel(g + 1);
    }
    if (seek) m_rows->setPosition(here);
}

// ---- Engine: pages ----

double Engine::contentBottom() const {
    return m_r->page().paperMm().height() - m_r->page().margins.bottom();
}

double Engine::footerTop() const {
    const Band *footer = m_r->m_pageFooter.get();
    return contentBottom() - (footer && footer->isEnabled() ? footer->height() : 0);
}

void Engine::newPage() {
    if (m_pageOpen) finishPage(false);
    m_page = Page();
    m_page.size = m_r->page().paperMm();
    m_page.orientation = m_r->page().orientation;
    m_page.number = ++m_pages;
    m_page.report = m_reportIndex;
    m_placing = m_placeAll || (m_placeFrom <= m_pages && m_pages <= m_placeTo);
    m_pageWhole = m_placing;
    // Items hold fonts, which copy rather than move: room for a page's worth spares the copies.
    if (!counting()) m_page.items.reserve(m_itemsPerPage);
    m_pageOpen = true;
    m_bandItemStart.clear();
    m_rowsOnPage = 0;
    resetLevel(pageLevel());
    m_y = m_r->page().margins.top();
    emitPageFrame();

    const bool first = m_firstPageOfReport;
    m_firstPageOfReport = false;
    if (!first || m_r->pageHeaderOnFirstPage()) m_y += placeFixed(m_r->m_pageHeader.get(), pageLevel(), m_y);
    if (first) m_y += placeFixed(m_r->m_titleBand.get(), 0, m_y);
    m_y += placeFixed(m_r->m_columnHeader.get(), 0, m_y);
    m_bodyStart = int(page().bands.size());
}

void Engine::finishPage(bool lastOfReport) {
    Band *footer = m_r->m_pageFooter.get();
    if (footer && (!lastOfReport || m_r->pageFooterOnLastPage()))
        placeFixed(footer, pageLevel(), contentBottom() - footer->height());
    m_pageOpen = false;
    m_itemsPerPage = std::max(m_itemsPerPage, page().items.size() + page().items.size() / 8);
    deliverPage();
}

void Engine::deliverPage() {
    if (m_stepSink) {
        // The page count is printed by the one who shows the page, once it is known.
        if (!counting()) fillPageNumbers(m_page, -1);
        (*m_stepSink)(std::move(m_page), m_placing && m_pageWhole);
        return;
    }
    if (counting()) return;
    // Pages keep their order: once one waits for the page count, the rest wait behind it.
    if (!fillPageNumbers(m_page, m_total) || !m_held.empty()) {
        m_held.push_back(std::move(m_page));
        return;
    }
    (*m_sink)(std::move(m_page));
}

// ---- Engine: bands ----

double Engine::placeFixed(Band *band, int level, double top) {
    if (!band || !band->isEnabled()) return 0;
    BandContext ctx(this, band, level, false);
    if (band->m_before) band->m_before(ctx);
    if (ctx.skipped()) return 0;
    emitBand(*band, ctx, top);
    if (band->m_after) band->m_after(ctx);
    return band->height();
}

Engine::Placed Engine::placeBody(Band *band, int level, bool fill, bool dataRow) {
    if (!band || !band->isEnabled()) return Placed::Disabled;
    if (!m_pageOpen) newPage();
    const bool detail = band->kind() == BandKind::Detail;
    const int perPage = m_r->rowsPerPage();
    if (detail && perPage > 0 && m_rowsOnPage >= perPage) newPage();
    else if (m_y + band->height() > footerTop() + kEps && hasBody()) newPage();
    if (detail) {
        ++m_detailCount;
        ++m_rowsOnPage;
    }
    BandContext ctx(this, band, level, fill);
    if (band->m_before) band->m_before(ctx);
    if (ctx.skipped()) {
        if (detail) {
            --m_detailCount;
            --m_rowsOnPage;
        }
        return Placed::Skipped;
    }
    if (m_y + band->height() > footerTop() + kEps && hasBody()) {
        // A hook made the band taller than the room left.
        newPage();
        if (detail) m_rowsOnPage = 1;
    }
    if (dataRow) accumulate();
    emitBand(*band, ctx, m_y);
    m_y += band->height();
    if (band->m_after) band->m_after(ctx);
    return Placed::Printed;
}

void Engine::placeSummary() {
    Band *summary = m_r->m_summary.get();
    if (!summary || !summary->isEnabled()) return;
    if (!m_pageOpen) newPage();
    // The last page carries no footer when the form says so: its room is free for the totals.
    auto limit = [this] { return m_r->pageFooterOnLastPage() ? footerTop() : contentBottom(); };
    if (m_y + summary->height() > limit() + kEps && hasBody()) {
        if (m_r->keepSummaryWith() <= 0 || !moveTrailingRows()) newPage();
    }
    BandContext ctx(this, summary, 0, false);
    if (summary->m_before) summary->m_before(ctx);
    if (ctx.skipped()) return;
    const double top = m_r->summaryAtBottom() ? std::max(m_y, limit() - summary->height()) : m_y;
    emitBand(*summary, ctx, top);
    m_y = top + summary->height();
    if (summary->m_after) summary->m_after(ctx);
}

bool Engine::moveTrailingRows() {
    std::vector<PlacedBand> &bands = page().bands;
    int from = int(bands.size());
    int rows = 0;
    while (from > m_bodyStart && rows < m_r->keepSummaryWith()) {
        --from;
        if (bands[size_t(from)].kind == BandKind::Detail) ++rows;
    }
    while (from > m_bodyStart && bands[size_t(from) - 1].kind == BandKind::GroupHeader) --from;
    // Moving everything would only leave an empty page behind.
    if (from <= m_bodyStart || rows == 0) return false;

    std::vector<PageItem> &items = page().items;
    const int firstItem = m_bandItemStart[size_t(from)];
    std::vector<PageItem> movedItems(std::make_move_iterator(items.begin() + firstItem), std::make_move_iterator(items.end()));
    items.erase(items.begin() + firstItem, items.end());
    std::vector<PlacedBand> movedBands(bands.begin() + from, bands.end());
    std::vector<int> movedStarts(m_bandItemStart.begin() + from, m_bandItemStart.end());
    bands.erase(bands.begin() + from, bands.end());
    m_bandItemStart.resize(size_t(from));

    const double oldTop = movedBands.front().top;
    const bool movedItemsPlaced = m_placing;
    newPage();
    // Rows of a page that was only counted come without their items.
    if (!movedItemsPlaced) m_pageWhole = false;
    const double dy = m_y - oldTop;
    std::vector<PageItem> &target = page().items;
    const int base = int(target.size());
    for (PageItem &item : movedItems) {
        shift(item, dy);
        target.push_back(std::move(item));
    }
    for (size_t i = 0; i < movedBands.size(); ++i) {
        PlacedBand b = movedBands[i];
        b.top += dy;
        page().bands.push_back(b);
        m_bandItemStart.push_back(base + movedStarts[i] - firstItem);
    }
    m_y = movedBands.back().top + movedBands.back().height + dy;
    m_rowsOnPage = rows;
    return true;
}

void Engine::emitBand(Band &band, BandContext &ctx, double top) {
    const bool detail = band.kind() == BandKind::Detail;
    page().bands.push_back(PlacedBand{band.kind(), top, band.height(), detail ? m_detailCount : 0, ctx.isFill(), m_reportIndex});
    m_bandItemStart.push_back(int(page().items.size()));
    const QPointF origin(m_r->page().margins.left(), top);
    for (const auto &itemPtr : band.m_items) {
        const Item &item = *itemPtr;
        if (ctx.isFill() && !item.printsOnFill()) continue;
        if (item.printHook()) item.printHook()(ctx);
        if (!item.isVisible()) continue;
        if (counting()) {
            // Hooks run as they would in the layout; the rest only places items.
            if (item.kind() == Item::Kind::Text && static_cast<const Text &>(item).textHook()) {
                QString s, pageFormat;
                textToPrint(static_cast<const Text &>(item), ctx, s, pageFormat);
            }
            continue;
        }
        switch (item.kind()) {
        case Item::Kind::Text: emitText(static_cast<const Text &>(item), origin, ctx); break;
        case Item::Kind::Line: {
            const Line &line = static_cast<const Line &>(item);
            emitLine(line.line().translated(origin), line.pen(), line.name());
            break;
        }
        case Item::Kind::Box: {
            const Box &box = static_cast<const Box &>(item);
            PageItem out = blankItem(PageItem::Kind::Rect);
            out.name = box.name();
            out.rect = box.rect().translated(origin);
            out.penWidth = box.pen().width;
            out.penStyle = box.pen().style;
            out.color = box.pen().color;
            out.fill = box.fill();
            page().items.push_back(std::move(out));
            break;
        }
        case Item::Kind::Grid: {
            const Grid &grid = static_cast<const Grid &>(item);
            if (grid.xs().isEmpty() || grid.ys().isEmpty()) break;
            const double x1 = grid.xs().first(), x2 = grid.xs().last();
            const double y1 = grid.ys().first(), y2 = grid.ys().last();
            for (double x : grid.xs()) emitLine(QLineF(x, y1, x, y2).translated(origin), grid.pen(), grid.name());
            for (double y : grid.ys()) emitLine(QLineF(x1, y, x2, y).translated(origin), grid.pen(), grid.name());
            break;
        }
        case Item::Kind::Picture: emitPicture(static_cast<const Picture &>(item), origin); break;
        }
    }
}

void Engine::emitLine(const QLineF &line, const Pen &pen, const QString &name) {
    PageItem out = blankItem(PageItem::Kind::Line);
    out.name = name;
    out.line = line;
    out.rect = QRectF(line.p1(), line.p2()).normalized();
    out.penWidth = pen.width;
    out.penStyle = pen.style;
    out.color = pen.color;
    page().items.push_back(std::move(out));
}

void Engine::emitPageFrame() {
    const Pen &pen = m_r->pageFrame();
    if (pen.width <= 0 || counting()) return;
    PageItem out = blankItem(PageItem::Kind::Rect);
    out.name = QStringLiteral("PageFrame");
    out.rect = m_r->pageFrameRect();
    out.penWidth = pen.width;
    out.penStyle = pen.style;
    out.color = pen.color;
    page().items.push_back(std::move(out));
}

// The text an item prints, its cuts and hook applied; false when it prints nothing. A page number
// gives its format instead, printed when the page is complete.
bool Engine::textToPrint(const Text &text, const BandContext &ctx, QString &s, QString &pageFormat) {
    switch (text.source()) {
    case Text::Source::Caption: s = text.text(); break;
    case Text::Source::Field: s = m_rows ? valueText(m_rows->value(text.m_index), text.mask()) : QString(); break;
    case Text::Source::Sum: {
        const RunningSum &sum = m_sums[size_t(ctx.m_level)][size_t(text.m_index)];
        s = valueText(sum.value(), text.mask());
        break;
    }
    case Text::Source::Count: s = valueText(QVariant(count(ctx.m_level)), text.mask()); break;
    case Text::Source::PageNumber: pageFormat = text.text(); s = pageFormat; break;
    }
    if (pageFormat.isEmpty()) {
        if (text.cutBytes() >= 0) s = cutBytes(s, text.cutBytes());
        if (text.wrapWidth() >= 0) s = wrapBytes(s, text.wrapWidth(), text.wrapLines());
        if (text.textHook()) text.textHook()(s);
        if (s.isEmpty()) return false;
    }
    return true;
}

void Engine::emitText(const Text &text, const QPointF &origin, const BandContext &ctx) {
    QString s;
    QString pageFormat;
    if (!textToPrint(text, ctx, s, pageFormat)) return;

    PageItem out = blankItem(PageItem::Kind::Text);
    out.name = text.name();
    out.rect = text.rect().translated(origin);
    out.font = text.font();
    out.color = text.color();
    out.alignment = text.alignment();
    out.pageFormat = pageFormat;
    if (text.shrinkToFit() && !text.wordWrap())
        if (hasLineBreak(s) || !widthsOf(out.font).fits(s, out.rect.width()))
            out.font = shrunkToFit(out.font, text.smallestPoints(), hasLineBreak(s) ? paragraphs(s) : QStringList{s}, out.rect.size());
    if (text.wordWrap() || hasLineBreak(s)) {
        QStringList lines;
        for (const QString &para : paragraphs(s)) {
            if (text.wordWrap()) wrapParagraph(para, out.font, out.rect.width(), lines);
            else lines << para;
        }
        if (lines.size() > 1) {
            out.lineHeight = lineHeight(out.font);
            const double block = out.lineHeight * double(lines.size());
            double top = out.rect.top();
            if (out.alignment & Qt::AlignBottom) top = out.rect.bottom() - block;
            else if (out.alignment & Qt::AlignVCenter) top = out.rect.top() + (out.rect.height() - block) / 2;
            // A block taller than its box starts at the box's top and is cut at its foot.
            out.blockTop = std::max(top, out.rect.top());
        }
        s = lines.join(u'\n');
    }
    out.text = s;
    page().items.push_back(std::move(out));
}

void Engine::emitPicture(const Picture &picture, const QPointF &origin) {
    const QImage &image = picture.image();
    if (image.isNull()) return;
    const QRectF box = picture.rect().translated(origin);
    PageItem out = blankItem(PageItem::Kind::Image);
    out.name = picture.name();
    out.image = picture.pageImage();
    out.blend = picture.blend();
    QSizeF size = box.size();
    switch (picture.mode()) {
    case Picture::Mode::Stretch: break;
    case Picture::Mode::Center: size = QSizeF(image.size()) * (25.4 / kScreenDpi); break;
    case Picture::Mode::Fit: size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio); break;
    case Picture::Mode::Shrink:
        size = naturalSizeMm(image);
        if (size.width() > box.width() || size.height() > box.height()) size.scale(box.size(), Qt::KeepAspectRatio);
        break;
    }
    out.rect = QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
    if (!box.contains(out.rect)) out.clip = box;
    page().items.push_back(std::move(out));
}

TextWidths &Engine::widthsOf(const QFont &font) {
    // Items keep their fonts, so the same font comes back shared and compares at once.
    for (TextWidths &widths : m_textWidths)
        if (widths.font == font) return widths;
    return m_textWidths.emplace_back(font);
}

bool Engine::fitsWidth(const QFont &font, const QStringList &lines, double width) {
    TextWidths &widths = widthsOf(font);
    for (const QString &line : lines)
        if (!widths.fits(line, width)) return false;
    return true;
}

bool Engine::fitsBox(const QFont &font, const QStringList &lines, const QSizeF &box) {
    if (lines.size() > 1 && lineHeight(font) * double(lines.size()) > box.height() + kEps) return false;
    return fitsWidth(font, lines, box.width());
}

double Engine::widestLine(const QFont &font, const QStringList &lines) {
    TextWidths &widths = widthsOf(font);
    double widest = 0;
    for (const QString &line : lines) widest = std::max(widest, widths.width(line));
    return widest;
}

QFont Engine::shrunkToFit(const QFont &font, double smallest, const QStringList &lines, const QSizeF &box) {
    if (fitsBox(font, lines, box)) return font;
    const double from = font.pointSizeF();
    smallest = std::min(smallest, from);
    double factor = box.width() / std::max(widestLine(font, lines), kEps);
    if (lines.size() > 1) factor = std::min(factor, box.height() / (lineHeight(font) * double(lines.size())));

    // Advances do not scale exactly with the size: start from the proportion, then step down.
    QFont out = font;
    double points = std::max(smallest, std::min(from - 0.25, std::floor(from * factor * 4) / 4));
    out.setPointSizeF(points);
    while (points - 0.25 >= smallest - kEps && !fitsBox(out, lines, box)) out.setPointSizeF(points -= 0.25);
    if (fitsWidth(out, lines, box.width())) return out;

    // At the smallest size the letters grow narrower instead, so that the text stays whole.
    int stretch = std::clamp(int(std::floor(100 * box.width() / std::max(widestLine(out, lines), kEps))), 1, 99);
    out.setStretch(stretch);
    while (stretch > 1 && !fitsWidth(out, lines, box.width())) out.setStretch(--stretch);
    return out;
}

double Engine::lineHeight(const QFont &font) {
    const QString key = font.key();
    auto it = m_lineHeights.constFind(key);
    if (it != m_lineHeights.constEnd()) return *it;
    const double mm = QFontMetricsF(font, &referenceDevice()).lineSpacing() / kRefDotsPerMm;
    m_lineHeights.insert(key, mm);
    return mm;
}

// ---- Engine: marks ----

bool Engine::canMark() const {
    // A report about to open starts its hooks again in onStart, and the one before runs none
    // any more; with no page open, nothing of the report before is still to be placed.
    if (m_phase == Phase::ReportOpen || (!m_pageOpen && m_phase != Phase::Rows && m_phase != Phase::ReportEnd)) return true;
    return m_r && m_hooksRestorable && (!m_rows || m_rows->position() >= 0);
}

std::shared_ptr<const JobLayout::MarkData> Engine::mark() const {
    auto mark = std::make_shared<JobLayout::MarkData>();
    mark->state = *this;
    // The page being filled is kept as counted: whoever starts from here places only the pages
    // begun after it.
    std::fill(mark->state.m_bandItemStart.begin(), mark->state.m_bandItemStart.end(), 0);
    mark->size = m_page.size;
    mark->orientation = m_page.orientation;
    mark->number = m_page.number;
    mark->report = m_page.report;
    mark->bands = m_page.bands;
    mark->rowPosition = m_rows ? m_rows->position() : -1;
    if (m_r)
        for (const auto &keep : m_r->m_keeps) mark->hooksBack.push_back(keep());
    return mark;
}

void Engine::restore(const JobLayout::MarkData &mark) {
    static_cast<EngineState &>(*this) = mark.state;
    m_page = Page();
    m_page.size = mark.size;
    m_page.orientation = mark.orientation;
    m_page.number = mark.number;
    m_page.report = mark.report;
    m_page.bands = mark.bands;
    m_placing = false;
    m_pageWhole = false;
    m_held.clear();
    if (m_rows && mark.rowPosition >= 0) m_rows->setPosition(mark.rowPosition);
    for (const auto &back : mark.hooksBack) back();
    if (m_r) prepareItems(*m_r);
}

void printPageNumbers(Page &page, int total) {
    if (fillPageNumbers(page, total)) return;
    for (PageItem &item : page.items)
        if (item.pageFormat.contains(QStringLiteral("%2"))) item.text.replace(QStringLiteral("%2"), QStringLiteral("…"));
}

bool JobLayout::Mark::leadsWholeTo(int page) const {
    return m_data && (m_data->state.m_pages <= page - 2 || (m_data->state.m_pages == page - 1 && !m_data->state.m_pageOpen));
}

int JobLayout::Mark::pagesBegun() const { return m_data ? m_data->state.m_pages : 0; }

JobLayout::JobLayout(const Job &job, Sink sink) : m_sink(std::move(sink)), m_engine(std::make_unique<Engine>(&m_sink)) {
    m_engine->start(job.reports());
}

JobLayout::~JobLayout() = default;

void JobLayout::placePages(int from, int to) { m_engine->placePages(from, to); }
bool JobLayout::step() { return m_engine->step(); }
bool JobLayout::done() const { return m_engine->done(); }
int JobLayout::pagesBegun() const { return m_engine->pagesBegun(); }
bool JobLayout::canMark() const { return m_engine->canMark(); }
bool JobLayout::atReportStart() const { return m_engine->atReportStart(); }
JobLayout::Mark JobLayout::mark() const { return Mark(m_engine->mark()); }

bool JobLayout::leadsWholeTo(int page) const {
    return m_engine->pagesBegun() <= page - 2 || (m_engine->pagesBegun() == page - 1 && !m_engine->pageOpen());
}

void JobLayout::restore(const Mark &mark) {
    if (mark.m_data) m_engine->restore(*mark.m_data);
}

Job::Job(Report &report) : m_reports{&report} {}

Job::Job(QList<Report *> reports, QString title) : m_reports(std::move(reports)), m_title(std::move(title)) {}

QString Job::title() const {
    return m_title.isEmpty() && !m_reports.isEmpty() ? m_reports.first()->title() : m_title;
}

int layoutPages(const Job &job, const PageSink &sink) {
    const int total = printsPageCount(job.reports()) ? countPages(job) : -1;
    Engine engine(&sink, total);
    return engine.run(job.reports());
}

int countPages(const Job &job) {
    Engine engine(nullptr, -1);
    return engine.run(job.reports());
}

Document layout(const Job &job) {
    // The whole job is kept anyway: one pass, the page count printed at the end.
    Document doc;
    doc.title = job.title();
    const PageSink keep = [&doc](Page &&page) { doc.pages.push_back(std::move(page)); };
    Engine engine(&keep, -1);
    engine.run(job.reports());
    return doc;
}

Document layout(Report &report) { return layout(Job(report)); }

Document layout(const QList<Report *> &reports, const QString &title) { return layout(Job(reports, title)); }

} // namespace qz::report
