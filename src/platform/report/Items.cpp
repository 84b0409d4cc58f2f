/*
 * Builds the items a band prints: texts, lines, boxes, grids and pictures. Each constructor hands
 * its kind and rectangle to ItemOf and lets the item print on fill rows, and the Text setters for
 * fields, sums and counts turn that off. A Picture keeps its image and a prepared copy for the
 * page; setImage and setBlend drop that copy, so pageImage rebuilds it on its next call.
 */
#include "platform/report/Items.h"

#include <QImageReader>

namespace qz::report {

namespace {

// A font of 16 pixels becomes 12 points (16 × 72 / 96); a font set in points has no pixel size and
// passes unchanged.
QFont inPoints(QFont font) {
    // Forms share fonts with the windows, which are sized in pixels; a page has no pixels.
    if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    return font;
}

} // namespace

Text::Text(const QRectF &rect, const QString &caption, const QFont &font)
    : ItemOf(Kind::Text, rect, true), m_text(caption), m_font(inPoints(font)) {}

Text &Text::setText(const QString &caption) {
    m_source = Source::Caption;
    m_text = caption;
    return *this;
}

Text &Text::setField(const QString &field) {
    m_source = Source::Field;
    m_text = field;
    // Row values mean nothing on filler rows after the data ends, so such texts stay blank there
    // unless setPrintOnFill is called afterwards.
    m_printOnFill = false;
    return *this;
}

Text &Text::setSum(const QString &sumName) {
    m_source = Source::Sum;
    m_text = sumName;
    m_printOnFill = false;
    return *this;
}

Text &Text::setCount() {
    m_source = Source::Count;
    m_text.clear();
    m_printOnFill = false;
    return *this;
}

Text &Text::setPageNumber(const QString &format) {
    m_source = Source::PageNumber;
    m_text = format;
    return *this;
}

Text &Text::setFont(const QFont &font) {
    m_font = inPoints(font);
    return *this;
}

Text &Text::setBold(bool bold) {
    m_font.setBold(bold);
    return *this;
}

// Normalized, so a line drawn leftwards or upwards still gets a rectangle of non-negative size.
Line::Line(const QLineF &line, const Pen &pen)
    : ItemOf(Kind::Line, QRectF(line.p1(), line.p2()).normalized(), true), m_line(line), m_pen(pen) {}

Box::Box(const QRectF &rect, const Pen &pen, const QColor &fill) : ItemOf(Kind::Box, rect, true), m_pen(pen), m_fill(fill) {}

Grid::Grid(QList<double> xs, QList<double> ys, const Pen &pen)
    : ItemOf(Kind::Grid, QRectF(), true), m_xs(std::move(xs)), m_ys(std::move(ys)), m_pen(pen) {
    // With either list empty the rectangle stays null.
    if (!m_xs.isEmpty() && !m_ys.isEmpty())
        m_rect = QRectF(QPointF(m_xs.first(), m_ys.first()), QPointF(m_xs.last(), m_ys.last())).normalized();
}

Picture::Picture(const QRectF &rect, Mode mode) : ItemOf(Kind::Picture, rect, true), m_mode(mode) {}

Picture &Picture::setBlend(Blend blend) {
    m_blend = blend;
    m_prepared = QImage();
    return *this;
}

Picture &Picture::setImage(const QImage &image) {
    m_image = image;
    m_prepared = QImage();
    return *this;
}

bool Picture::setImageData(const QByteArray &bytes, const char *format) {
    setImage(QImage::fromData(bytes, format));
    return !m_image.isNull();
}

bool Picture::setImageFile(const QString &path) {
    QImageReader reader(path);
    // Turns photographs upright by their stored orientation.
    reader.setAutoTransform(true);
    setImage(reader.read());
    return !m_image.isNull();
}

const QImage &Picture::pageImage() const {
    // A scan's paper is never quite white: multiplied, it would tint the form in a box.
    if (m_blend == Blend::Opaque || m_image.isNull()) return m_image;
    if (m_prepared.isNull()) m_prepared = whiteAsTransparent(m_image);
    return m_prepared;
}

} // namespace qz::report
