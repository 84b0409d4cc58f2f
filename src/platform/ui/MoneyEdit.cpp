#include "platform/ui/MoneyEdit.h"

#include "platform/db/Formats.h"

#include <QRegularExpressionValidator>

namespace qz::ui {

namespace {

// Digits with separators anywhere (so a pasted "1,234" is taken); at most 15
// digits, the width of the database's amount columns.
QRegularExpression amountForm(bool negative) {
    return QRegularExpression(negative ? QStringLiteral("^\\s*-?(,*[0-9]){0,15},*\\s*$")
                                       : QStringLiteral("^\\s*(,*[0-9]){0,15},*\\s*$"));
}

} // namespace

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(amountForm(false), this));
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
    setValidator(new QRegularExpressionValidator(amountForm(allowed), this));
    if (!allowed && value() < 0) setValue(0);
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
    setText(hasFocus() ? QString::number(won) : qz::db::formatWon(won));
}

void MoneyEdit::textChangedByAnyone(const QString &) {
    const qint64 now = value();
    const bool blank = isBlank();
    if (now == m_last && blank == m_lastBlank) return;
    m_last = now;
    m_lastBlank = blank;
    emit valueChanged(now);
}

void MoneyEdit::focusInEvent(QFocusEvent *event) {
    // Plain digits while editing; the separators come back on leaving.
    if (!isBlank()) setText(QString::number(value()));
    QLineEdit::focusInEvent(event);
}

void MoneyEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    if (!isBlank()) setText(qz::db::formatWon(value()));
}

} // namespace qz::ui
