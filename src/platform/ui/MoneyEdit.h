#pragma once

#include "platform/ui/NumberEdit.h"

#include <functional>
#include <optional>

namespace qz::ui {

// An amount in whole won. Shown "#,0" ("1,234,000"); while the user edits it the
// separators go away so that digits can be typed anywhere. Empty text counts 0.
//
// The user types at most the range of a NUMERIC(15,2) amount column
// (qz::db::kMaxCurrency) unless setLimit() names another (qz::db::kMaxInteger and
// "수량" for a quantity); past it the key is refused with a message. A value the
// program sets is kept whole even past the limit, as long as the user leaves it so.
class MoneyEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    qint64 value() const;
    void setValue(qint64 won);

    // Off by default: a minus sign cannot be typed.
    void setNegativeAllowed(bool allowed);
    bool negativeAllowed() const { return m_negative; }

    // Off by default. When on, the field may stay empty, which is not 0 (a form's blank
    // box); value() reads it as 0, amount() as nothing.
    void setBlankAllowed(bool allowed);
    bool blankAllowed() const { return m_blank; }
    bool isBlank() const;
    std::optional<qint64> amount() const;
    void setAmount(std::optional<qint64> won);   // nothing empties a field that may be blank

    // A bound of the field's own besides its limit: the message for a value the user
    // may not type, empty for one he may (a quantity whose line amount would pass the
    // amount's column). The key is refused with that message as past the limit; the
    // value the field shows and one the program set are not held to it.
    void setTypedBound(std::function<QString(qint64 won)> refusal);

signals:
    // Whenever the amount the text stands for changes (typing, pasting, setValue); in a
    // field that may be blank also when it becomes blank or stops being blank.
    void valueChanged(qint64 won);

protected:
    QString widestText() const override;
    QString shownText() const override;
    QString editedText() const override;

private:
    friend class AmountValidator;
    bool takes(qint64 won) const;
    QString boundRefusal(qint64 won) const;
    bool pastLimit(qint64 won) const { return won > limit() || won < -limit(); }
    void showValue(qint64 won);
    void textChangedByAnyone(const QString &text);

    bool m_negative = false;
    bool m_blank = false;
    std::optional<qint64> m_kept;     // the value the program last set
    qint64 m_last = 0;
    bool m_lastBlank = false;
    std::function<QString(qint64)> m_bound;
};

} // namespace qz::ui
