#include "platform/ui/NumberEdit.h"

#include "platform/ui/InputRefusal.h"
#include "platform/ui/MessageBox.h"
#include "platform/db/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>
#include <utility>

namespace qz::ui {

NumberEdit::NumberEdit(qint64 largestWhole, const QString &label, QWidget *parent)
    : QLineEdit(parent), m_limit(largestWhole), m_label(label) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::inputRejected, this, &NumberEdit::inputRefused);
    connect(this, &QLineEdit::textChanged, this, [this] { m_scrollBehind = true; });
}

void NumberEdit::setLimit(qint64 largestWhole, const QString &label) {
    m_limit = largestWhole;
    m_label = label;
    updateGeometry();
}

QString NumberEdit::limitText(bool below) const {
    return below ? qz::db::TooSmallText(m_label, -m_limit) : qz::db::TooLargeText(m_label, m_limit);
}

bool NumberEdit::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        // Whatever comes first after the press that gave the focus.
        if (m_shownUntilRelease) takeSeparatorsOut();
        break;
    default: break;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A text changed since the last paint (the separators taken out as the button
        // came up, before the second press of a double click) is painted now, so that
        // the point is read against the text where it now lies.
        if (m_scrollBehind && isVisible()) repaint();
        break;
    default: break;
    }
    return QLineEdit::event(event);
}

void NumberEdit::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    m_scrollBehind = false;
}

void NumberEdit::focusInEvent(QFocusEvent *event) {
    // Plain digits while editing; the separators come back on leaving. A press that
    // gives the focus is answered first (Qt places the caret where it lands on the
    // text as painted), and the separators go when the button is up.
    if (std::exchange(m_inOwnMenu, false)) {
        // Back from the field's own menu: still as the user left it.
    } else if (event->reason() == Qt::MouseFocusReason) {
        m_shownUntilRelease = true;
    } else {
        setText(editedText());
    }
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // The field's own menu leaves the text, the caret and the selection to what it does
    // (a paste goes where the caret was), as Qt leaves the selection.
    const QWidget *popup = QApplication::activePopupWidget();
    if (event->reason() == Qt::PopupFocusReason && popup && popup->parentWidget() == this) {
        m_inOwnMenu = true;
        return;
    }
    m_shownUntilRelease = false;
    setText(shownText());
}

void NumberEdit::takeSeparatorsOut() {
    m_shownUntilRelease = false;
    const QString shown = text();
    const QString edited = editedText();
    if (edited == shown) return;
    // A place in the shown text goes where the characters before it that the edited
    // text keeps (digits, sign, point) lie: between the same two digits.
    const auto place = [&](int at) {
        int kept = 0;
        for (int i = 0; i < at && kept < edited.size(); ++i)
            if (shown.at(i) == edited.at(kept)) ++kept;
        return kept;
    };
    const int caret = cursorPosition();
    const int anchor = !hasSelectedText() ? caret : selectionStart() == caret ? selectionEnd() : selectionStart();
    setText(edited);
    if (place(anchor) == place(caret)) setCursorPosition(place(caret));
    else setSelection(place(anchor), place(caret) - place(anchor));   // the caret stays at the end the mouse was
}

bool NumberEdit::holdsZero() const { return text().trimmed() == QLatin1String("0"); }

template <class Insert> void NumberEdit::takeInPlaceOfZero(const QString &typed, Insert insert) {
    if (typed.trimmed().isEmpty() || hasSelectedText() || !holdsZero()) {
        insert();
        return;
    }
    const QString before = text();
    const int caret = cursorPosition();
    // A decimal point goes after the 0 (".5" reads 0.5 either way, but "0." is what was meant).
    if (typed.startsWith(u'.')) end(false);
    else selectAll();
    insert();
    // Refused: the 0 stays, and so does the caret.
    if (text() == before) setCursorPosition(caret);
}

void NumberEdit::mouseReleaseEvent(QMouseEvent *event) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString pasted = event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection()
                               ? clipboard->text(QClipboard::Selection)
                               : QString();
    if (!holdsZero() || pasted.trimmed().isEmpty()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // Qt would paste the selection where the press put the caret, beside the 0.
    deselect();
    takeInPlaceOfZero(pasted, [&] { insert(pasted); });
    // What Qt does after its paste (the input panel) it does for a release that pastes nothing.
    QMouseEvent rest(event->type(), event->position(), event->scenePosition(), event->globalPosition(), Qt::NoButton,
                     event->buttons(), event->modifiers(), event->pointingDevice());
    QLineEdit::mouseReleaseEvent(&rest);
}

void NumberEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    // Qt's Paste pastes at the caret, beside a 0 the field holds. Found by the label Qt
    // gives it, in whatever language Qt speaks.
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != paste) continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this,
                [this] { takeInPlaceOfZero(QGuiApplication::clipboard()->text(), [this] { QLineEdit::paste(); }); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void NumberEdit::dropEvent(QDropEvent *event) {
    const QScopedValueRollback<bool> dropping(m_dropping, true);
    m_dropRefused = false;
    const QString dropped = event->mimeData()->text();
    if (holdsZero() && !isReadOnly() && !dropped.trimmed().isEmpty() && event->source() != this) {
        // Qt would insert it where it was let go, beside the 0.
        event->acceptProposedAction();
        deselect();
        takeInPlaceOfZero(dropped, [&] { insert(dropped); });
        // The caret shown where the drop would go goes with the drag, as after Qt's own drop.
        QDragLeaveEvent left;
        QLineEdit::dragLeaveEvent(&left);
    } else {
        QLineEdit::dropEvent(event);
    }
    if (m_dropRefused) event->ignore();
    // A field the user is not editing shows what it took as it shows every number.
    else if (!hasFocus()) setText(shownText());
}

void NumberEdit::keyPressEvent(QKeyEvent *event) {
    QString typed;
    if (event->matches(QKeySequence::Paste)) typed = QGuiApplication::clipboard()->text();
    else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) typed = event->text();
    if (!typed.isEmpty() && !typed.at(0).isPrint()) typed.clear();
    takeInPlaceOfZero(typed, [&] { QLineEdit::keyPressEvent(event); });
}

void NumberEdit::inputMethodEvent(QInputMethodEvent *event) {
    // Only a commit inserts; a composition under way is the input method's.
    const QString typed = event->preeditString().isEmpty() ? event->commitString() : QString();
    takeInPlaceOfZero(typed, [&] { QLineEdit::inputMethodEvent(event); });
}

void NumberEdit::inputRefused() {
    // Only the user's typing, pasting or dropping is answered (a text the program sets
    // is refused too), once however many keys came; the message waits until the key,
    // the paste or the drop is done with, so that the line edit is not re-entered
    // under a modal box.
    if (m_dropping) m_dropRefused = true;
    if ((!hasFocus() && !m_dropping) || m_refusalQueued) return;
    // A character a number cannot hold (a letter, a second sign) gets a beep; a number
    // past the limit gets the message that names it.
    if (!m_pastLimit) {
        refuseInput(this);
        return;
    }
    m_refusalQueued = true;
    const QString text = m_refusal.isEmpty() ? limitText(m_pastBelow) : m_refusal;
    QTimer::singleShot(0, this, [this, text] {
        MessageBox::information(this, text);
        m_refusalQueued = false;
        setFocus();
    });
}

int NumberEdit::widthFor(const QString &text) const {
    // As QLineEdit sizes itself: the text laid out to the fraction of a pixel, its own
    // margin of 2 pixels a side, a pixel for the cursor, the text and contents margins;
    // the style adds the frame.
    const QMargins tm = textMargins();
    const QMargins cm = contentsMargins();
    const int w = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 2 * 2 + 1 + tm.left() + tm.right()
                  + cm.left() + cm.right();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, QLineEdit::sizeHint().height()), this).width();
}

QSize NumberEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    s.setWidth(qMax(s.width(), minimumSizeHint().width()));
    return s;
}

QSize NumberEdit::minimumSizeHint() const {
    QSize s = QLineEdit::minimumSizeHint();
    s.setWidth(qMax(s.width(), widthFor(widestText())));
    return s;
}

} // namespace qz::ui
