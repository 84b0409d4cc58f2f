#include "platform/ui/MoneyEdit.h"

#include "platform/db/Formats.h"
#include "platform/ui/ColumnFields.h"

#include <QValidator>

#include <algorithm>

namespace qz::ui {

namespace {

// Blanks, an optional minus, digits and commas, blanks: what an amount may hold while
// typed. Checked by hand, as every load of an amount goes through here.
bool amountForm(const QString &text) {
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && blank(text.at(i))) ++i;
    if (i < n && text.at(i) == u'-') ++i;
    while (i < n && ((text.at(i) >= u'0' && text.at(i) <= u'9') || text.at(i) == u',')) ++i;
    while (i < n && blank(text.at(i))) ++i;
    return i == n;
}

} // namespace

// Digits with separators anywhere (so that a pasted "1,234" is taken) and, where
// allowed, a minus sign in front; an amount the field does not take is refused and
// noted, so that the field can say why.
class AmountValidator : public QValidator {
public:
    explicit AmountValidator(MoneyEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &) const override {
        m_edit->forgetPastLimit();
        if (!amountForm(input)) return Invalid;
        const QString t = input.trimmed();
        const bool negative = t.startsWith(u'-');
        if (negative && !m_edit->negativeAllowed()) return Invalid;
        if (std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); })) return Acceptable;   // empty, or a sign so far
        // parseWon refuses more digits than any amount has: past the limit all the same.
        const std::optional<qint64> won = qz::db::parseWon(t);
        if (!won || !m_edit->takes(*won)) {
            m_edit->notePastLimit(negative);
            return Invalid;
        }
        const QString refusal = m_edit->boundRefusal(*won);
        if (refusal.isEmpty()) return Acceptable;
        m_edit->noteRefusal(refusal);
        return Invalid;
    }

private:
    MoneyEdit *m_edit;
};

MoneyEdit::MoneyEdit(QWidget *parent) : NumberEdit(qz::db::kMaxCurrency, QStringLiteral("금액"), parent) {
    setValidator(new AmountValidator(this));
    connect(this, &QLineEdit::textChanged, this, &MoneyEdit::textChangedByAnyone);
    showValue(0);
}

qint64 MoneyEdit::value() const { return qz::db::parseWon(text()).value_or(0); }

void MoneyEdit::setValue(qint64 won) {
    if (!m_negative && won < 0) won = 0;
    showValue(won);
}

void MoneyEdit::setNegativeAllowed(bool allowed) {
    m_negative = allowed;
    if (!allowed && value() < 0) setValue(0);
    updateGeometry();
}

bool MoneyEdit::takes(qint64 won) const {
    // What the program put there (an older row's amount) stays while the user leaves it so.
    return !pastLimit(won) || (m_kept && won == *m_kept);
}

void MoneyEdit::setTypedBound(std::function<QString(qint64 won)> refusal) { m_bound = std::move(refusal); }

QString MoneyEdit::boundRefusal(qint64 won) const {
    // Only a value that changes what the field holds: the text laid out anew on focus,
    // or a value the program put there, stays as it is.
    if (!m_bound || won == m_last || (m_kept && won == *m_kept)) return {};
    return m_bound(won);
}

QString MoneyEdit::widestText() const {
    const QString widest = qz::db::formatWon(m_negative ? -limit() : limit());
    if (!m_kept || !pastLimit(*m_kept)) return widest;
    const QString kept = qz::db::formatWon(*m_kept);
    return kept.size() > widest.size() ? kept : widest;
}

void MoneyEdit::setBlankAllowed(bool allowed) {
    const bool wasBlank = isBlank();
    m_blank = allowed;
    if (!allowed && wasBlank) showValue(0);
}

bool MoneyEdit::isBlank() const { return m_blank && text().trimmed().isEmpty(); }

std::optional<qint64> MoneyEdit::amount() const {
    if (isBlank()) return std::nullopt;
    return value();
}

void MoneyEdit::setAmount(std::optional<qint64> won) {
    if (won) setValue(*won);
    else if (m_blank) clear();
    else setValue(0);
}

void MoneyEdit::showValue(qint64 won) {
    const bool wider = (m_kept && pastLimit(*m_kept)) || pastLimit(won);
    m_kept = won;
    showText(this, hasFocus() ? QString::number(won) : qz::db::formatWon(won));
    // A stored amount past the limit asks the layout for room to show it whole.
    if (wider) updateGeometry();
}

void MoneyEdit::textChangedByAnyone(const QString &) {
    const qint64 now = value();
    const bool blank = isBlank();
    if (now == m_last && blank == m_lastBlank) return;
    m_last = now;
    m_lastBlank = blank;
    emit valueChanged(now);
}

QString MoneyEdit::shownText() const { return isBlank() ? text() : qz::db::formatWon(value()); }

QString MoneyEdit::editedText() const { return isBlank() ? text() : QString::number(value()); }

} // namespace qz::ui
