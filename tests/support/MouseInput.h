#pragma once

// What the user puts into a text box with the mouse: a click between two characters,
// the menu's Paste, a drop.

#include "support/SystemMouse.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <optional>

namespace qz::test {

// The point of a line edit between two characters of the text it shows, where a user
// aims at them: `marked` is that text with a "|" at the place ("1,234,5|67"). Worked
// out from what the user sees, never from Qt's own cursor positions: the style's
// contents rectangle of the frame, less the text margins and the 2 pixels a side a
// line edit keeps, the text laid at its left end or 2 pixels short of its right end
// (room for the cursor after the last character), as wide as the field's font
// measures it.
inline QPoint placeOf(const QLineEdit *edit, const QString &marked) {
    const qsizetype at = marked.indexOf(u'|');
    const QString shown = QString(marked).remove(u'|');
    EXPECT_EQ(edit->text().toStdString(), shown.toStdString()) << "the field shows something else";
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.rect = edit->contentsRect();
    frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    frame.features = QStyleOptionFrame::None;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).marginsRemoved(edit->textMargins());
    const qreal left = contents.left() + 2;
    const qreal right = contents.right() + 1 - 2;
    const QFontMetricsF metrics(edit->font());
    const qreal width = metrics.horizontalAdvance(shown);
    const Qt::Alignment horizontal = QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()) & Qt::AlignHorizontal_Mask;
    qreal start = left;
    if (horizontal & Qt::AlignRight) start = right - 2 - width;
    else if (horizontal & Qt::AlignHCenter) start = left + (right - left - width) / 2;
    return QPoint(qRound(start + metrics.horizontalAdvance(shown.left(at))), contents.center().y());
}

// Pasted as the user does with the mouse alone: a right click where the pointer is, and
// Paste in the menu that comes up.
inline void pasteFromMenu(QLineEdit *edit, const QString &text, QPoint at) {
    QApplication::clipboard()->setText(text);
    SystemMouse mouse;
    mouse.later();
    mouse.click(edit, at, Qt::RightButton);
    const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_FALSE(menu.isNull()) << "no menu came up";
    QAction *paste = nullptr;
    for (QAction *a : menu->actions())
        if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) paste = a;
    ASSERT_NE(paste, nullptr) << "no Paste in the menu";
    mouse.click(menu, menu->actionGeometry(paste).center());
    EXPECT_TRUE(menu.isNull() || !menu->isVisible()) << "the menu stayed";
}

// Text dragged from elsewhere and dropped on a widget (near its left end unless told
// where); true when the widget took the drop (a text moved from another field then
// leaves it).
inline bool dropText(QWidget *w, const QString &text, std::optional<QPoint> where = std::nullopt) {
    QMimeData mime;
    mime.setText(text);
    const QPoint at = where.value_or(QPoint(4, w->height() / 2));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dropped);
    return dropped.isAccepted();
}

} // namespace qz::test
