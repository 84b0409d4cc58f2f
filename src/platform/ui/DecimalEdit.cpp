/*
 * Holds a fixed-point number as a whole count of its smallest unit and lets the user edit it as
 * text. DecimalValidator checks each edit against a pattern built from the decimal count, then
 * against the limit through takes(), and notes a refusal with notePastLimit(false). parse() turns
 * text into units, while format() and plainText() turn units back into text through
 * qz::db::decimalText. showValue() records the value the program set in m_kept, so a stored value
 * past the limit is still accepted and given room. textChangedByAnyone() compares the parsed value
 * with m_last, so valueChanged fires once per real change, whoever changed the text.
 */
#include "platform/ui/DecimalEdit.h"

#include "platform/db/Formats.h"

#include <QRegularExpression>
#include <QValidator>

#include <algorithm>

namespace qz::ui {

namespace {

// Ten to the power n, by repeated multiplication; an n of zero or below gives 1. The constructor
// bounds the edit's decimals to 0..4, so the edit's own calls multiply by at most 10000.
qint64 pow10(int n) {
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

} // namespace

// Digits with separators anywhere (a pasted "1,650.5" is taken), one point and at
// most the allowed decimals after it; a number the field does not take is refused
// and noted, so that the field can say why.
class DecimalValidator : public QValidator {
public:
    // With two decimals the pattern is ^\s*[0-9,]*(\.[0-9]{0,2})?\s*$. With zero decimals the
    // point part is left out, so no point can be typed. No sign is allowed, so the user cannot
    // enter a negative number.
    explicit DecimalValidator(DecimalEdit *edit)
        : QValidator(edit), m_edit(edit),
          m_form(QStringLiteral("^\\s*[0-9,]*%1\\s*$")
                     .arg(edit->decimals() > 0 ? QStringLiteral("(\\.[0-9]{0,%1})?").arg(edit->decimals()) : QString())) {}

    // The old refusal note is cleared first, so each edit is judged afresh. Text that breaks the
    // pattern, such as a letter or a third decimal, is refused without a note. Only a well-formed
    // number beyond the limit is noted as past the limit.
    State validate(QString &input, int &) const override {
        m_edit->forgetPastLimit();
        if (!m_form.match(input).hasMatch()) return Invalid;
        // Text with no digit, such as "," or ".", cannot be parsed but is still accepted. This
        // lets the user empty the field or start with the point.
        if (std::none_of(input.cbegin(), input.cend(), [](QChar c) { return c.isDigit(); })) return Acceptable;   // empty, or a point so far
        const std::optional<qint64> units = DecimalEdit::parse(input, m_edit->decimals());
        if (units && m_edit->takes(*units)) return Acceptable;
        m_edit->notePastLimit(false);
        return Invalid;
    }

private:
    DecimalEdit *m_edit;
    QRegularExpression m_form;
};

// m_decimals is set in the initializer list, which runs before the body, so DecimalValidator reads
// the clamped count when it builds its pattern. The connection is made before showValue(0).
// Because m_last also starts at 0, that first text emits no valueChanged.
DecimalEdit::DecimalEdit(int decimals, QWidget *parent)
    : NumberEdit(qz::db::kMaxCurrency, QStringLiteral("금액"), parent), m_decimals(qBound(0, decimals, 4)) {
    setValidator(new DecimalValidator(this));
    connect(this, &QLineEdit::textChanged, this, &DecimalEdit::textChangedByAnyone);
    showValue(0);
}

// limit() is counted in whole units and scaled to the smallest unit. For example, a limit of 1000
// with one decimal gives 10000: 10000 (1000.0) is taken, and 10001 or -10001 is past the limit.
bool DecimalEdit::pastLimit(qint64 units) const {
    const qint64 largest = limit() * pow10(m_decimals);
    return units > largest || units < -largest;
}

// The value the program last set is accepted even when it is past the limit, so retyping a stored
// over-limit number is not refused.
bool DecimalEdit::takes(qint64 units) const { return !pastLimit(units) || (m_kept && units == *m_kept); }

QString DecimalEdit::widestText() const {
    // Every decimal shown: a number just below the limit is wider than the limit.
    const QString widest = format(limit() * pow10(m_decimals) - 1, m_decimals);
    // A kept value past the limit may be wider than the limit's own text. With one decimal and a
    // limit of 1000, the widest is "999.9", while a kept 123456 shows as "12,345.6".
    if (!m_kept || !pastLimit(*m_kept)) return widest;
    const QString kept = format(*m_kept, m_decimals);
    return kept.size() > widest.size() ? kept : widest;
}

// Empty or unparsable text counts as 0.
qint64 DecimalEdit::value() const { return parse(text(), m_decimals).value_or(0); }

// A negative value is shown as 0.
void DecimalEdit::setValue(qint64 units) { showValue(units < 0 ? 0 : units); }

bool DecimalEdit::setValueText(const QString &text) {
    // The field is left untouched when the text does not parse.
    const std::optional<qint64> v = parse(text, m_decimals);
    if (!v) return false;
    setValue(*v);
    return true;
}

QString DecimalEdit::format(qint64 units, int decimals) { return qz::db::decimalText(units, decimals, true); }

QString DecimalEdit::plainText(qint64 units, int decimals) { return qz::db::decimalText(units, decimals, false); }

// For example, "1,650.56" with one decimal becomes "1650.56" once the comma is removed. The whole
// part gives 1650 × 10 = 16500. The kept fraction digit "5" adds 5, and the dropped digit "6"
// rounds up, giving 16506. With two decimals, "1650.5" pads its fraction to "50" and gives 165050.
std::optional<qint64> DecimalEdit::parse(const QString &text, int decimals) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    t.remove(QLatin1Char(','));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // A lone sign or point, such as "-" or ".", gives no value.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    for (const QString &part : {whole, fraction})
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    if (whole.size() > 17) return std::nullopt;
    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong() * pow10(decimals);
    const QString kept = fraction.left(decimals);
    if (!kept.isEmpty()) units += kept.leftJustified(decimals, QLatin1Char('0')).toLongLong();
    // The first dropped digit rounds half away from zero.
    if (fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5')) ++units;
    return negative ? -units : units;
}

void DecimalEdit::showValue(qint64 units) {
    // "wider" is worked out before m_kept is overwritten. So leaving a past-limit value for an
    // in-range one also asks the layout again, this time letting the field narrow.
    const bool wider = (m_kept && pastLimit(*m_kept)) || pastLimit(units);
    m_kept = units;
    // While the field has focus it shows the plain text with no separators, matching what the user
    // edits.
    setText(hasFocus() ? plainText(units, m_decimals) : format(units, m_decimals));
    // A stored number past the limit asks the layout for room to show it whole.
    if (wider) updateGeometry();
}

void DecimalEdit::textChangedByAnyone(const QString &) {
    // Texts that parse to the same number, such as "1650" and "1,650", emit nothing.
    const qint64 now = value();
    if (now == m_last) return;
    m_last = now;
    emit valueChanged(now);
}

// The current value, reformatted: with one decimal, a typed "1650.50" shows as "1,650.5", and
// unparsable text shows as "0".
QString DecimalEdit::shownText() const { return format(value(), m_decimals); }

QString DecimalEdit::editedText() const { return plainText(value(), m_decimals); }

} // namespace qz::ui
