#pragma once

#include <QLineEdit>

namespace qz::ui {

// An amount in whole won. Shown "#,0" ("1,234,000"); while the user edits it the
// separators go away so that digits can be typed anywhere. Empty text counts 0.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    qint64 value() const;
    void setValue(qint64 won);

    // Off by default: a minus sign cannot be typed.
    void setNegativeAllowed(bool allowed);
    bool negativeAllowed() const { return m_negative; }

signals:
    // Whenever the amount the text stands for changes (typing, pasting, setValue).
    void valueChanged(qint64 won);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue(qint64 won);
    void textChangedByAnyone(const QString &text);

    bool m_negative = false;
    qint64 m_last = 0;
};

} // namespace qz::ui
