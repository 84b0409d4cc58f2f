#pragma once

// Whether a text shows whole where a user reads it: measured with the font the
// widget draws in, to the fraction of a pixel as Qt lays text out, against the room
// Qt gives the text when it paints.

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <cmath>

namespace qz::test {

// A line edit paints its text inside the style's contents rectangle, less its text
// margins and 2 pixels a side of its own.
inline int editTextRoom(const QLineEdit *edit) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    return contents.width() - m.left() - m.right() - 2 * 2;
}

// The text needs a pixel more for the cursor.
inline bool editShowsWhole(const QLineEdit *edit, const QString &text) {
    return std::ceil(QFontMetricsF(edit->font()).horizontalAdvance(text)) + 1 <= editTextRoom(edit);
}

// The placeholder (a hint such as "여기에 엔터치세요") is drawn in the same room, less
// what the edit's action buttons take: each button its width and a quarter of its icon
// (the button is 6 pixels wider than the icon) besides.
inline bool placeholderShowsWhole(const QLineEdit *edit) {
    int room = editTextRoom(edit);
    for (const QWidget *button : edit->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (button->isVisible() && button->inherits("QToolButton")) room -= button->width() + (button->width() - 6) / 4;
    return std::ceil(QFontMetricsF(edit->font()).horizontalAdvance(edit->placeholderText())) <= room;
}

// A title is drawn in the header's font, bold where the header marks the columns of
// the selection, between the style's header margins; the sort mark takes half the
// header's height from it.
inline bool titleShowsWhole(const QHeaderView *header, int logical) {
    const QString title = header->model()->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
    QFont f = header->font();
    if (header->highlightSections()) f.setBold(true);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int room = header->sectionSize(logical) - 2 * margin;
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical) room -= header->height() / 2;
    return QFontMetrics(f).horizontalAdvance(title) <= room;
}

// A cell's text is drawn between the style's focus margins, a pixel more a side, and
// the grid line takes a pixel.
inline bool cellShowsWhole(const QTableView *view, int column, const QString &text) {
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = view->columnWidth(column) - 2 * margin - (view->showGrid() ? 1 : 0);
    return std::ceil(QFontMetricsF(view->font()).horizontalAdvance(text)) <= room;
}

} // namespace qz::test
