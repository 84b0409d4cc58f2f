#pragma once

#include "platform/ui/NumberEdit.h"

#include <optional>

namespace qz::ui {

// A number with a fixed count of decimals (a fuel unit price of 1650.5 won), held
// exactly as a whole count of its smallest unit: with one decimal, 1650.5 is 16505.
// Shown "#,0.#" when not editing ("1,650.5", "1,650"); while the user edits it the
// separators go away. Empty text counts 0. The user types up to 13 digits before
// the point, the room of the database's NUMERIC(15,2) columns, unless setLimit()
// names another (qz::db::kMaxNumeric9 for a NUMERIC(9,2) rate); past it the key
// is refused with a message. A value the program sets is kept whole.
class DecimalEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit DecimalEdit(int decimals = 1, QWidget *parent = nullptr);

    int decimals() const { return m_decimals; }

    // In units of the last decimal: 1650.5 gives 16505 with one decimal.
    qint64 value() const;
    void setValue(qint64 units);

    // Plain decimal text ("1650.5", "1650"): what goes into a bound parameter of a
    // NUMERIC column, exactly.
    QString valueText() const { return plainText(value(), m_decimals); }
    // Takes a value as the database gives it ("1650.50", "1650.5", "1650"); further
    // decimals are rounded half away from zero. False for other text (nothing changes).
    bool setValueText(const QString &text);

    // "#,0.#" for the given decimals: 16505 -> "1,650.5", 16500 -> "1,650".
    static QString format(qint64 units, int decimals);
    static QString plainText(qint64 units, int decimals);
    // What the user types or the database gives: blanks around it, thousands
    // separators and a point; more decimals than `decimals` are rounded half away
    // from zero. No value for empty or other text.
    static std::optional<qint64> parse(const QString &text, int decimals);

signals:
    // Whenever the value the text stands for changes (typing, pasting, setValue).
    void valueChanged(qint64 units);

protected:
    QString widestText() const override;
    QString shownText() const override;
    QString editedText() const override;

private:
    friend class DecimalValidator;
    bool takes(qint64 units) const;
    bool pastLimit(qint64 units) const;
    void showValue(qint64 units);
    void textChangedByAnyone(const QString &text);

    int m_decimals;
    std::optional<qint64> m_kept;     // the value the program last set
    qint64 m_last = 0;
};

} // namespace qz::ui
