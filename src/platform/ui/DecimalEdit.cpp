#include "platform/ui/DecimalEdit.h"

#include "platform/db/Formats.h"

#include <QRegularExpressionValidator>

namespace qz::ui {

namespace {

// Digits with separators anywhere (a pasted "1,650.5" is taken), at most 15 of
// them before the point and one after it.
QRegularExpression figureForm(bool negative) {
    return QRegularExpression(negative ? QStringLiteral("^\\s*-?(,*[0-9]){0,15},*(\\.[0-9]?)?\\s*$")
                                       : QStringLiteral("^\\s*(,*[0-9]){0,15},*(\\.[0-9]?)?\\s*$"));
}

} // namespace

DecimalEdit::DecimalEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(figureForm(false), this));
    connect(this, &QLineEdit::textChanged, this, &DecimalEdit::textChangedByAnyone);
    showTenths(0);
}

qint64 DecimalEdit::tenths() const { return qz::db::parseTenths(text()).value_or(0); }

void DecimalEdit::setTenths(qint64 tenths) {
    if (!m_negative && tenths < 0) tenths = 0;
    showTenths(tenths);
}

void DecimalEdit::setNegativeAllowed(bool allowed) {
    m_negative = allowed;
    setValidator(new QRegularExpressionValidator(figureForm(allowed), this));
    if (!allowed && tenths() < 0) setTenths(0);
}

QString DecimalEdit::editText(qint64 tenths) const { return qz::db::tenthsText(tenths); }

void DecimalEdit::showTenths(qint64 tenths) { setText(hasFocus() ? editText(tenths) : qz::db::formatTenths(tenths)); }

void DecimalEdit::textChangedByAnyone() {
    const qint64 now = tenths();
    if (now == m_last) return;
    m_last = now;
    emit tenthsChanged(now);
}

void DecimalEdit::focusInEvent(QFocusEvent *event) {
    // Plain digits while editing; the separators come back on leaving.
    setText(editText(tenths()));
    QLineEdit::focusInEvent(event);
}

void DecimalEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    setText(qz::db::formatTenths(tenths()));
}

} // namespace qz::ui
