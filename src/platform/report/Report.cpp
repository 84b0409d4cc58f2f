/*
 * Builds a report's structure: bands are made on first request and owned by the report or its
 * groups, items are owned by their band, and the row source is either owned or borrowed. Items are
 * found by name across every band that exists. Bands keep the report pointer so new texts can take
 * its default font, and the font helpers install the print substitutes before making any font.
 */
#include "platform/report/Report.h"

#include "platform/report/PrintFonts.h"

namespace qz::report {

// Each item lives in its own unique_ptr, so the returned reference stays valid as m_items grows,
// for as long as the band lives.
template <class T, class... Args>
T &Band::add(Args &&...args) {
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    T &ref = *item;
    m_items.push_back(std::move(item));
    return ref;
}

// New texts start with the report's default font.
Text &Band::addText(const QRectF &rect, const QString &caption) {
    return add<Text>(rect, caption, m_report->defaultFont());
}

// Chains the setters on the new Text, each returning the same Text.
Text &Band::addField(const QRectF &rect, const QString &field, const QString &mask) {
    return addText(rect).setField(field).setMask(mask);
}

Text &Band::addSum(const QRectF &rect, const QString &sumName, const QString &mask) {
    return addText(rect).setSum(sumName).setMask(mask);
}

Text &Band::addPageNumber(const QRectF &rect, const QString &format) {
    return addText(rect).setPageNumber(format);
}

Line &Band::addLine(const QPointF &from, const QPointF &to, const Pen &pen) {
    return add<Line>(QLineF(from, to), pen);
}

Line &Band::addHLine(double y, double x1, double x2, const Pen &pen) { return addLine({x1, y}, {x2, y}, pen); }
Line &Band::addVLine(double x, double y1, double y2, const Pen &pen) { return addLine({x, y1}, {x, y2}, pen); }

Box &Band::addBox(const QRectF &rect, const Pen &pen, const QColor &fill) { return add<Box>(rect, pen, fill); }

Grid &Band::addGrid(const QList<double> &xs, const QList<double> &ys, const Pen &pen) { return add<Grid>(xs, ys, pen); }

Picture &Band::addPicture(const QRectF &rect, Picture::Mode mode) { return add<Picture>(rect, mode); }

// Returns the first item of that name in the order added, so an earlier duplicate wins; nullptr
// when none matches.
Item *Band::item(QStringView name) const {
    for (const auto &item : m_items)
        if (item->name() == name) return item.get();
    return nullptr;
}

// Made on first call; until then the group has no header band.
Band &Group::header() {
    if (!m_header) m_header = std::make_unique<Band>(m_report, BandKind::GroupHeader);
    return *m_header;
}

Band &Group::footer() {
    if (!m_footer) m_footer = std::make_unique<Band>(m_report, BandKind::GroupFooter);
    return *m_footer;
}

// The page size is portrait, so landscape swaps it: A4's 210 x 297 becomes 297 x 210.
QSizeF PageSetup::paperMm() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// Making the default font through gulimFont installs the print substitutes for every report.
Report::Report() : m_font(gulimFont(9)) {}

Report::~Report() = default;

// Creates the band of that kind in the slot on first call, then returns the same one.
Band &Report::band(std::unique_ptr<Band> &slot, BandKind kind) {
    if (!slot) slot = std::make_unique<Band>(this, kind);
    return *slot;
}

Band *Report::bandIfAny(BandKind kind) const {
    switch (kind) {
    case BandKind::Title: return m_titleBand.get();
    case BandKind::PageHeader: return m_pageHeader.get();
    case BandKind::ColumnHeader: return m_columnHeader.get();
    case BandKind::Detail: return m_detail.get();
    case BandKind::Summary: return m_summary.get();
    case BandKind::PageFooter: return m_pageFooter.get();
    // A report may hold several groups, so group bands cannot be named by kind alone.
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: return nullptr;
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

bool Band::hasHooks() const {
    if (m_before || m_after) return true;
    for (const auto &item : m_items)
        if (item->printHook()) return true;
    return false;
}

// Checks only bands that already exist, never creating one, including each group's header and
// footer.
bool Report::hasBandHooks() const {
    for (const Band *band : {m_titleBand.get(), m_pageHeader.get(), m_columnHeader.get(), m_detail.get(), m_summary.get(),
                             m_pageFooter.get()})
        if (band && band->hasHooks()) return true;
    for (const auto &group : m_groups)
        for (const Band *band : {group->headerIfAny(), group->footerIfAny()})
            if (band && band->hasHooks()) return true;
    return false;
}

Group &Report::addGroup(const QString &field) {
    m_groups.push_back(std::make_unique<Group>(this, field));
    return *m_groups.back();
}

Group &Report::addGroup(Group::KeyFunction key) {
    m_groups.push_back(std::make_unique<Group>(this, std::move(key)));
    return *m_groups.back();
}

// Borrowed: any owned source is dropped, and the caller must keep this one alive while rows are
// read.
void Report::setRows(RowSource *rows) {
    m_ownedRows.reset();
    m_rows = rows;
}

// Owned: m_rows points into m_ownedRows, so the two change together.
void Report::setRows(std::unique_ptr<RowSource> rows) {
    m_ownedRows = std::move(rows);
    m_rows = m_ownedRows.get();
}

// Appended in order; a name given twice is kept twice.
void Report::addSum(const QString &name, std::function<QVariant(const RowSource &)> value) {
    m_computedSums.emplace_back(name, std::move(value));
}

// A null m_frameAt means the page margins frame the page: A4 portrait with 10 mm margins gives a
// 190 x 277 rectangle at (10, 10).
QRectF Report::pageFrameRect() const {
    const QMarginsF at = m_frameAt.isNull() ? m_page.margins : m_frameAt;
    return QRectF(QPointF(0, 0), m_page.paperMm()).marginsRemoved(at);
}

// Searches the fixed bands in this order, then each group's header before its footer; the first
// match wins.
Item *Report::item(QStringView name) const {
    const Band *fixed[] = {m_titleBand.get(), m_pageHeader.get(), m_columnHeader.get(),
                           m_detail.get(), m_summary.get(), m_pageFooter.get()};
    for (const Band *band : fixed)
        if (band)
            if (Item *found = band->item(name)) return found;
    for (const auto &group : m_groups)
        for (const Band *band : {group->headerIfAny(), group->footerIfAny()})
            if (band)
                if (Item *found = band->item(name)) return found;
    return nullptr;
}

// nullptr when nothing has that name or the item is not a text.
Text *Report::text(QStringView name) const {
    Item *found = item(name);
    return found && found->kind() == Item::Kind::Text ? static_cast<Text *>(found) : nullptr;
}

Picture *Report::picture(QStringView name) const {
    Item *found = item(name);
    return found && found->kind() == Item::Kind::Picture ? static_cast<Picture *>(found) : nullptr;
}

// Substitutes are installed before the font is made, so a missing Korean family resolves to its
// Nanum face.
QFont reportFont(const QString &family, double points, bool bold) {
    installPrintFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont gulimFont(double points, bool bold) { return reportFont(QStringLiteral("굴림"), points, bold); }

// Converts pixels to points at 96 dpi (72 / 96 = 0.75): 12 px becomes 9 pt.
QFont pixelFont(const QString &family, int px, bool bold) { return reportFont(family, px * 0.75, bold); }

} // namespace qz::report
