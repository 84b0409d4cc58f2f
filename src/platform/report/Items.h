#pragma once

#include "platform/report/Pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

namespace qz::report {

// Line widths and colours in millimetres. The default is a thin rule; forms use about
// 0.5 mm for heavy rules.
struct Pen {
    double width = 0.2;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

// The two rules of most forms; a form that draws others names its own widths.
inline const Pen kThin{0.2};
inline const Pen kHeavy{0.5};

// Where a form's texts stand in their boxes: at the left or the right edge, on the
// line's middle, or centred both ways.
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentre = Qt::AlignCenter;

class Band;
class BandContext;

// Something a band prints. Rectangles are millimetres from the band's top-left corner (the
// left page margin, the band's top). Hooks change an item's text or visibility before its band
// prints; the change stays until a hook changes it again, as with the labels of a form.
class Item {
public:
    enum class Kind { Text, Line, Box, Grid, Picture };

    virtual ~Item() = default;
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    const QRectF &rect() const { return m_rect; }
    bool isVisible() const { return m_visible; }
    // Whether the item prints on detail bands that fill a page after the rows ran out.
    bool printsOnFill() const { return m_printOnFill; }
    // Runs each time the item's band prints, after the band's own hook, before the item is
    // placed: it may change the item (its text, colour, picture, visibility).
    const std::function<void(BandContext &)> &printHook() const { return m_before; }

protected:
    Item(Kind kind, const QRectF &rect, bool printOnFill) : m_kind(kind), m_rect(rect), m_printOnFill(printOnFill) {}

    Kind m_kind;
    QString m_name;
    QRectF m_rect;
    bool m_visible = true;
    bool m_printOnFill;
    std::function<void(BandContext &)> m_before;
};

// The common setters, returning the concrete item so that declarations chain.
template <class Self>
class ItemOf : public Item {
public:
    Self &setName(const QString &name) { m_name = name; return self(); }
    Self &setRect(const QRectF &rect) { m_rect = rect; return self(); }
    Self &setVisible(bool visible) { m_visible = visible; return self(); }
    Self &setPrintOnFill(bool on) { m_printOnFill = on; return self(); }
    Self &beforePrint(std::function<void(Self &item, BandContext &ctx)> hook) {
        m_before = [item = &self(), hook = std::move(hook)](BandContext &ctx) { hook(*item, ctx); };
        return self();
    }

protected:
    using Item::Item;
    Self &self() { return static_cast<Self &>(*this); }
};

// A label: fixed caption, a field of the current row, a running sum, a row count or the page
// number. Text is clipped to its rectangle; "\r\n" and "\n" start new lines.
class Text final : public ItemOf<Text> {
public:
    enum class Source { Caption, Field, Sum, Count, PageNumber };

    Text(const QRectF &rect, const QString &caption, const QFont &font);

    Text &setText(const QString &caption);
    Text &setField(const QString &field);
    Text &setSum(const QString &sumName);
    Text &setCount();
    // "%1" becomes the page number and "%2" the page count of the whole job.
    Text &setPageNumber(const QString &format = QStringLiteral("%1"));
    Text &setMask(const QString &numberMask) { m_mask = numberMask; return *this; }
    // Fonts given in pixels (the windows' fonts) are taken as pixels at 96 dpi.
    Text &setFont(const QFont &font);
    Text &setBold(bool bold);
    Text &setColor(const QColor &color) { m_color = color; return *this; }
    Text &setAlignment(Qt::Alignment alignment) { m_alignment = alignment; return *this; }
    Text &setWordWrap(bool on) { m_wordWrap = on; return *this; }
    // CP949 byte cut (see cutBytes); -1 for none.
    Text &setCutBytes(int maxBytes) { m_cutBytes = maxBytes; return *this; }
    // Lines of at most `width` CP949 bytes (see wrapBytes); width -1 for none.
    Text &setWrapBytes(int width, int lines) { m_wrapWidth = width; m_wrapLines = lines; return *this; }
    // A text wider than its box prints in a smaller size, in quarter points, until it fits;
    // below smallestPoints its letters grow narrower instead, so that it always stands whole on
    // one line. Texts with line breaks fit their widest line, and their lines the box's height.
    // For texts that must never be cut (vehicle numbers, amounts); not with word wrap.
    Text &setShrinkToFit(bool on, double smallestPoints = 6) { m_shrink = on; m_smallest = smallestPoints; return *this; }
    // Receives the text about to print (after mask and cuts) and may replace it.
    Text &onPrint(std::function<void(QString &text)> hook) { m_onPrint = std::move(hook); return *this; }
    const std::function<void(QString &)> &textHook() const { return m_onPrint; }

    Source source() const { return m_source; }
    const QString &text() const { return m_text; }   // caption, field name, sum name or page format
    const QString &mask() const { return m_mask; }
    const QFont &font() const { return m_font; }
    const QColor &color() const { return m_color; }
    Qt::Alignment alignment() const { return m_alignment; }
    bool wordWrap() const { return m_wordWrap; }
    int cutBytes() const { return m_cutBytes; }
    int wrapWidth() const { return m_wrapWidth; }
    int wrapLines() const { return m_wrapLines; }
    bool shrinkToFit() const { return m_shrink; }
    double smallestPoints() const { return m_smallest; }

private:
    friend class Engine;
    Source m_source = Source::Caption;
    QString m_text;
    QString m_mask;
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    int m_cutBytes = -1;
    int m_wrapWidth = -1;
    int m_wrapLines = 0;
    bool m_shrink = false;
    double m_smallest = 6;
    std::function<void(QString &)> m_onPrint;
    mutable int m_index = -1;   // field or sum index, resolved when a layout starts
};

class Line final : public ItemOf<Line> {
public:
    Line(const QLineF &line, const Pen &pen);
    Line &setPen(const Pen &pen) { m_pen = pen; return *this; }
    const QLineF &line() const { return m_line; }
    const Pen &pen() const { return m_pen; }

private:
    QLineF m_line;
    Pen m_pen;
};

class Box final : public ItemOf<Box> {
public:
    Box(const QRectF &rect, const Pen &pen, const QColor &fill);
    // A pen of width 0 draws no outline.
    Box &setPen(const Pen &pen) { m_pen = pen; return *this; }
    Box &setFill(const QColor &fill) { m_fill = fill; return *this; }
    const Pen &pen() const { return m_pen; }
    const QColor &fill() const { return m_fill; }

private:
    Pen m_pen;
    QColor m_fill;
};

// Ruling: a vertical rule at every x over the height from the first to the last y, and a
// horizontal rule at every y over the width from the first to the last x. Cells of a ruled row,
// digit boxes of a form.
class Grid final : public ItemOf<Grid> {
public:
    Grid(QList<double> xs, QList<double> ys, const Pen &pen);
    Grid &setPen(const Pen &pen) { m_pen = pen; return *this; }
    const QList<double> &xs() const { return m_xs; }
    const QList<double> &ys() const { return m_ys; }
    const Pen &pen() const { return m_pen; }

private:
    QList<double> m_xs, m_ys;
    Pen m_pen;
};

class Picture final : public ItemOf<Picture> {
public:
    // Stretch fills the box; Center draws the picture at its own size (pixels at 96 dpi),
    // centred and cut to the box; Fit scales it to the box keeping its proportions; Shrink
    // draws it at the size its own resolution gives (a 300 dpi scan of 600 pixels is 2 inches),
    // scaled down keeping its proportions where that is larger than the box: centred, never
    // enlarged, never cut. Seals, photographs and logos take Shrink.
    enum class Mode { Stretch, Center, Fit, Shrink };
    using Blend = ImageBlend;

    Picture(const QRectF &rect, Mode mode);
    Picture &setMode(Mode mode) { m_mode = mode; return *this; }
    // Opaque (default), WhiteTransparent or Multiply: a scanned seal over text and rules takes
    // Multiply, so that what is under it stays readable as under a real stamp.
    Picture &setBlend(Blend blend);
    Picture &setImage(const QImage &image);
    // Loads encoded picture bytes (a JPEG seal from the database); false and no picture when
    // they cannot be read.
    bool setImageData(const QByteArray &bytes, const char *format = nullptr);
    bool setImageFile(const QString &path);
    Picture &clear() { return setImage(QImage()); }

    Mode mode() const { return m_mode; }
    Blend blend() const { return m_blend; }
    const QImage &image() const { return m_image; }
    // The pixels as the page takes them: unless opaque, the white and near-white of the paper
    // is made transparent (once per picture, however often its band prints).
    const QImage &pageImage() const;

private:
    Mode m_mode;
    Blend m_blend = Blend::Opaque;
    QImage m_image;
    mutable QImage m_prepared;
};

} // namespace qz::report
