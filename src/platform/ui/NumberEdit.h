#pragma once

#include <QLineEdit>

namespace qz::ui {

// What MoneyEdit and DecimalEdit share: the number the user may type stays within a
// limit, the range of the column it is saved into; a key, a paste or an input-method
// commit that would go past it is refused with a message naming the field, never
// cut. The field is never narrower than its widest number with its sign and
// separators, nor than a wider one the program put there (a stored row of an older
// database, which is shown whole). While the user edits it the separators are taken
// out, so that digits can be typed anywhere; a click that gives the focus leaves the
// caret (or what a drag or double click selected) between the digits it was pressed
// between.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    // The largest whole number the user may type, either way round, and what the
    // refusal calls the field ("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.").
    void setLimit(qint64 largestWhole, const QString &label);
    qint64 limit() const { return m_limit; }
    QString label() const { return m_label; }
    // The message a typed number past the limit gets (above it, or below its negative).
    QString limitText(bool below = false) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    NumberEdit(qint64 largestWhole, const QString &label, QWidget *parent);

    // The widest text the field shows: its limit's, or a wider one the program set.
    virtual QString widestText() const = 0;
    // The number as the field shows it (with separators) and as the user edits it
    // (without): the same characters but the separators, in the same order.
    virtual QString shownText() const = 0;
    virtual QString editedText() const = 0;

    // For the validator: each validation starts afresh and notes a number past the limit,
    // or one refused for a reason of the field's own, with the message that says it.
    void forgetPastLimit() const {
        m_pastLimit = false;
        m_refusal.clear();
    }
    void notePastLimit(bool below) const {
        m_pastLimit = true;
        m_pastBelow = below;
    }
    void noteRefusal(const QString &message) const {
        m_pastLimit = true;
        m_refusal = message;
    }

    int widthFor(const QString &text) const;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // A field that holds 0 takes what comes in place of the 0, wherever the caret is (a
    // click left of the right-aligned 0 puts it before the 0, and 55000 typed there would
    // read 550000), by every route: typed, pasted with a key or the menu, pasted with the
    // middle button (the X selection), dropped or committed by an input method.
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Text dropped in is a paste with the mouse: refused, it is answered as typing is,
    // though the field has no focus, and the drop is ignored (a text moved here stays
    // where it came from).
    void dropEvent(QDropEvent *event) override;

private:
    void inputRefused();
    void takeSeparatorsOut();
    bool holdsZero() const;
    template <class Insert> void takeInPlaceOfZero(const QString &typed, Insert insert);

    qint64 m_limit;
    QString m_label;
    mutable bool m_pastLimit = false;
    mutable bool m_pastBelow = false;
    mutable QString m_refusal;
    bool m_refusalQueued = false;
    bool m_dropping = false;
    bool m_dropRefused = false;
    // The focus came with a press: the separators stay until the button is up, so that Qt
    // places the caret and the selection on the text it painted.
    bool m_shownUntilRelease = false;
    // Qt maps a point to a place in the text with the scroll it worked out at the last
    // paint; the text changed since.
    bool m_scrollBehind = true;
    bool m_inOwnMenu = false;
};

} // namespace qz::ui
