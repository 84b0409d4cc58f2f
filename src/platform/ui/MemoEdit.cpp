#include "platform/ui/MemoEdit.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

namespace qz::ui {

namespace {

// Bytes of a character in CP949: one for ASCII, two for the rest (what cannot be
// encoded at all is refused when the text is saved).
int widthOf(QChar c) { return c.unicode() < 0x80 ? 1 : 2; }

// True where a cut at `at` would part a surrogate pair: a line, a cut or a refusal
// takes such a character whole.
bool insidePair(const QString &text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate();
}

QString plainOf(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

} // namespace

MemoEdit::MemoEdit(QWidget *parent) : QTextEdit(parent) {
    // Fixed pitch, so that a display line of 50 bytes is 50 half-width cells wide.
    setFont(Fonts::gulimChe(12));
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    connect(document(), &QTextDocument::contentsChanged, this, &MemoEdit::contentsChanged);
    fitSize();
}

void MemoEdit::setLimits(int lines, int bytesPerLine, int maxBytes) {
    m_lines = std::max(1, lines);
    m_lineBytes = std::max(2, bytesPerLine);
    m_maxBytes = std::max(1, maxBytes);
    fitSize();
    setText(text());
}

void MemoEdit::fitSize() {
    const QFontMetrics fm(font());
    const int cell = fm.horizontalAdvance(u'0');
    const int margin = int(2 * document()->documentMargin()) + 2 * frameWidth();
    // Half a cell of slack: a full line fits, one more half-width character does not.
    setFixedWidth(m_lineBytes * cell + cell / 2 + margin + 2);

    // A Korean syllable fills the whole height of the font (the fixed-pitch faces
    // have no leading): lines set at the font's line spacing touch, and the lower
    // strokes of one line run into the next. Two pixels more, and whatever the
    // strokes reach beyond the font's ascent and descent.
    const QFontMetricsF exact(font());
    const QRectF ink = exact.tightBoundingRect(QStringLiteral("흙뷁궯닭값읽gjpqy|"));
    const int beyond = std::max(0, int(std::ceil(-ink.top() - exact.ascent())))
                       + std::max(0, int(std::ceil(ink.bottom() - exact.descent())));
    m_lineGap = 2 + beyond;
    m_pitch = int(std::ceil(exact.ascent() + exact.descent() + std::max<qreal>(0, exact.leading()))) + m_lineGap;
    applyLineSpacing();
    setFixedHeight(m_lines * m_pitch + margin + 2);
}

// Every paragraph carries the spacing: text set or pasted in comes without it.
void MemoEdit::applyLineSpacing() {
    const bool fixing = std::exchange(m_fixing, true);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight && format.lineHeight() == m_lineGap) continue;
        format.setLineHeight(m_lineGap, QTextBlockFormat::LineDistanceHeight);
        QTextCursor c(block);
        c.joinPreviousEditBlock();
        c.setBlockFormat(format);
        c.endEditBlock();
    }
    m_fixing = fixing;
}

void MemoEdit::changeEvent(QEvent *event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitSize();
}

std::vector<MemoEdit::Line> MemoEdit::layout(const QString &plain, int bytesPerLine) {
    std::vector<Line> lines;
    int start = 0;
    int bytes = 0;
    for (int i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c == u'\n') {
            lines.push_back({start, i - start});
            start = i + 1;
            bytes = 0;
            continue;
        }
        const int units = insidePair(plain, i + 1) ? 2 : 1;
        const int w = widthOf(c) * units;
        if (bytes > 0 && bytes + w > bytesPerLine) {
            lines.push_back({start, i - start});
            start = i;
            bytes = 0;
        }
        bytes += w;
        i += units - 1;
    }
    lines.push_back({start, int(plain.size()) - start});
    return lines;
}

std::vector<MemoEdit::Line> MemoEdit::currentLayout() const { return layout(toPlainText(), m_lineBytes); }

QStringList MemoEdit::layoutLines(const QString &text, int bytesPerLine) {
    const QString plain = plainOf(text);
    QStringList out;
    for (const Line &l : layout(plain, bytesPerLine)) out.append(plain.mid(l.start, l.length));
    return out;
}

int MemoEdit::storedBytes(const QString &text) {
    const QString plain = plainOf(text);
    int bytes = 0;
    for (const QChar c : plain) bytes += c == u'\n' ? 2 : widthOf(c);
    return bytes;
}

bool MemoEdit::fits(const QString &plainText) const {
    const QString plain = plainOf(plainText);
    return int(layout(plain, m_lineBytes).size()) <= m_lines && storedBytes(plain) <= m_maxBytes;
}

QString MemoEdit::fitted(const QString &plainText) const {
    QString plain = plainOf(plainText);
    const std::vector<Line> lines = layout(plain, m_lineBytes);
    if (int(lines.size()) > m_lines) {
        const Line &last = lines[size_t(m_lines - 1)];
        plain.truncate(last.start + last.length);
    }
    while (!plain.isEmpty() && storedBytes(plain) > m_maxBytes) plain.chop(insidePair(plain, plain.size() - 1) ? 2 : 1);
    return plain;
}

QString MemoEdit::text() const {
    QString t = toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void MemoEdit::setText(const QString &text) {
    const QString plain = fitted(text);
    if (plain == toPlainText()) return;
    m_fixing = true;
    setPlainText(plain);
    m_previous = plain;
    m_fixing = false;
    applyLineSpacing();
}

void MemoEdit::setLeaveTargets(QWidget *back, QWidget *forward) {
    m_back = back;
    m_forward = forward;
}

QStringList MemoEdit::displayLines() const { return layoutLines(toPlainText(), m_lineBytes); }

int MemoEdit::displayLineCount() const { return int(currentLayout().size()); }

int MemoEdit::caretLine() const {
    const std::vector<Line> lines = currentLayout();
    const int pos = textCursor().position();
    // At a wrap the caret stands at the start of the next line.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[size_t(i)].start <= pos) return i;
    return 0;
}

int MemoEdit::caretColumn() const {
    const std::vector<Line> lines = currentLayout();
    return textCursor().position() - lines[size_t(caretLine())].start;
}

void MemoEdit::setCaretLine(int line) {
    const std::vector<Line> lines = currentLayout();
    const int n = std::clamp(line, 0, int(lines.size()) - 1);
    QTextCursor c = textCursor();
    c.setPosition(lines[size_t(n)].start);
    setTextCursor(c);
}

void MemoEdit::setCaretColumn(int column) {
    const std::vector<Line> lines = currentLayout();
    const Line &l = lines[size_t(caretLine())];
    QTextCursor c = textCursor();
    c.setPosition(l.start + std::clamp(column, 0, l.length));
    setTextCursor(c);
}

void MemoEdit::contentsChanged() {
    if (m_fixing) return;
    applyLineSpacing();
    const QString plain = toPlainText();
    if (fits(plain)) {
        m_previous = plain;
        return;
    }
    // What was just put in is what differs from the text before (the document's
    // own change range spans the whole block after an input-method commit).
    const int oldSize = int(m_previous.size());
    const int newSize = int(plain.size());
    int prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_previous.at(prefix) == plain.at(prefix)) ++prefix;
    int suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix
           && m_previous.at(oldSize - 1 - suffix) == plain.at(newSize - 1 - suffix))
        ++suffix;
    // Whole characters: a pair that differs only in its second half is taken whole.
    const int begin = insidePair(plain, prefix) ? prefix - 1 : prefix;
    const int end = insidePair(plain, newSize - suffix) ? newSize - suffix + 1 : newSize - suffix;

    m_fixing = true;
    // It is taken back from its end until the memo fits again: a typed character
    // is refused, a paste or an input-method commit is cut.
    int keep = end - begin;
    while (keep > 0) {
        --keep;
        if (insidePair(plain, begin + keep)) continue;
        if (fits(plain.left(begin + keep) + plain.mid(end))) break;
    }
    QTextCursor c(document());
    c.joinPreviousEditBlock();
    c.setPosition(begin + keep);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
    if (!fits(toPlainText())) {
        // Only possible when the memo held too much before: keep what fits.
        setPlainText(fitted(toPlainText()));
    } else {
        QTextCursor caret = textCursor();
        caret.setPosition(std::min(begin + keep, int(toPlainText().size())));
        setTextCursor(caret);
    }
    m_previous = toPlainText();
    m_fixing = false;
    applyLineSpacing();
}

void MemoEdit::leave(bool forward) {
    QWidget *target = forward ? m_forward.data() : m_back.data();
    if (target) target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else KeyNav::moveFocus(this, forward);
}

void MemoEdit::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier) {
        const int line = caretLine();
        const int count = displayLineCount();
        const int column = caretColumn();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (line >= m_lines - 1) {
                leave(true);
            } else if (count >= m_lines || !fits(toPlainText() + u'\n')) {
                // No line can be added: Enter moves down instead.
                setCaretLine(line + 1);
                setCaretColumn(column);
            } else {
                QTextEdit::keyPressEvent(event);
            }
            event->accept();
            return;
        case Qt::Key_Down:
            // Leaving from an earlier line would skip the lines still free below it.
            if (line >= m_lines - 1) {
                leave(true);
            } else if (line < count - 1) {
                setCaretLine(line + 1);
                setCaretColumn(column);
            }
            event->accept();
            return;
        case Qt::Key_Up:
            if (line == 0) {
                leave(false);
            } else {
                setCaretLine(line - 1);
                setCaretColumn(column);
            }
            event->accept();
            return;
        default: break;
        }
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace qz::ui
