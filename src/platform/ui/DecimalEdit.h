#pragma once

#include <QLineEdit>

namespace qz::ui {

// A figure with one decimal place (a unit price per litre, litres), held as whole
// tenths so that no floating-point step ever touches it: 1,650.5 is 16505. Shown
// "#,0.#" ("1,650.5", "30") when not editing; while the user edits it the
// separators go away. At most one decimal can be typed; empty text counts 0.
// The whole-won MoneyEdit is the edit for amounts.
class DecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DecimalEdit(QWidget *parent = nullptr);

    qint64 tenths() const;
    void setTenths(qint64 tenths);

    // Off by default: a minus sign cannot be typed.
    void setNegativeAllowed(bool allowed);
    bool negativeAllowed() const { return m_negative; }

signals:
    // Whenever the figure the text stands for changes (typing, pasting, setTenths).
    void tenthsChanged(qint64 tenths);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showTenths(qint64 tenths);
    void textChangedByAnyone();
    QString editText(qint64 tenths) const;

    bool m_negative = false;
    qint64 m_last = 0;
};

} // namespace qz::ui
