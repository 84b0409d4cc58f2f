/*
 * Turns a report page into text, one line for the page, then one per band and one per item. Two
 * layouts of a job can then be compared as plain strings, with any difference showing on a
 * readable line.
 */
#pragma once

#include "platform/report/Document.h"

#include <QString>

namespace qz::test {

// Seventeen significant digits let a double be read back exactly, so even the smallest difference
// in position shows.
inline QString num(double v) { return QString::number(v, 'g', 17); }
inline QString rectText(const QRectF &r) { return num(r.x()) + u',' + num(r.y()) + u',' + num(r.width()) + u',' + num(r.height()); }

// Everything a page carries, so that two layouts of a job can be compared page by page.
inline QString describePage(const qz::report::Page &page) {
    using qz::report::PageItem;
    using qz::report::PlacedBand;
    QString out = QStringLiteral("page %1 of report %2, %3 x %4, orientation %5\n")
                      .arg(page.number)
                      .arg(page.report)
                      .arg(num(page.size.width()), num(page.size.height()))
                      .arg(int(page.orientation));
    for (const PlacedBand &b : page.bands)
        out += QStringLiteral("band %1 at %2 +%3 row %4 fill %5 report %6\n")
                   .arg(int(b.kind))
                   .arg(num(b.top), num(b.height))
                   .arg(b.row)
                   .arg(b.fill)
                   .arg(b.report);
    // An item's line is written through rectText from its two end points, as x1,y1 then
    // x2-x1,y2-y1. A fill that is not valid prints "-", and an image is named by its cache key.
    for (const PageItem &i : page.items)
        out += QStringLiteral("item %1 %2 [%3] \"%4\" %5 %6 %7 lines %8 from %9")
                   .arg(int(i.kind))
                   .arg(i.name, rectText(i.rect), i.text, i.font.toString(), i.color.name())
                   .arg(int(i.alignment))
                   .arg(num(i.lineHeight), num(i.blockTop)) +
               QStringLiteral(" line %1 pen %2 %3 fill %4 image %5 clip [%6] blend %7\n")
                   .arg(rectText(QRectF(i.line.p1(), i.line.p2())), num(i.penWidth))
                   .arg(int(i.penStyle))
                   .arg(i.fill.isValid() ? i.fill.name() : QStringLiteral("-"))
                   .arg(i.image.cacheKey())
                   .arg(rectText(i.clip))
                   .arg(int(i.blend));
    return out;
}

} // namespace qz::test
