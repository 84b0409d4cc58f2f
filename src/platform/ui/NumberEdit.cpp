#include "platform/ui/NumberEdit.h"

#include "platform/ui/InputRefusal.h"
#include "platform/ui/MessageBox.h"
#include "platform/db/NumberText.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>

namespace qz::ui {

NumberEdit::NumberEdit(qint64 largestWhole, const QString &label, QWidget *parent)
    : QLineEdit(parent), m_limit(largestWhole), m_label(label) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::inputRejected, this, &NumberEdit::inputRefused);
}

void NumberEdit::setLimit(qint64 largestWhole, const QString &label) {
    m_limit = largestWhole;
    m_label = label;
    updateGeometry();
}

QString NumberEdit::limitText(bool below) const {
    return below ? qz::db::TooSmallText(m_label, -m_limit) : qz::db::TooLargeText(m_label, m_limit);
}

void NumberEdit::dropEvent(QDropEvent *event) {
    const QScopedValueRollback<bool> dropping(m_dropping, true);
    m_dropRefused = false;
    QLineEdit::dropEvent(event);
    if (m_dropRefused) event->ignore();
}

template <class Insert> void NumberEdit::takeInPlaceOfZero(const QString &typed, Insert insert) {
    if (typed.trimmed().isEmpty() || hasSelectedText() || text().trimmed() != QLatin1String("0")) {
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
