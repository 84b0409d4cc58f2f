/*
 * Builds the named input widgets of the insurance window and gives today's date as database text.
 * A text edit is limited to a number of bytes, a date edit is made wide enough for its whole mask,
 * and a money edit can be made read-only. Each factory sets only the object name and that one
 * constraint, so callers place and connect the widgets themselves.
 */
#include "fleet/InsuranceInputs.h"

#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"

#include <QDate>
#include <QLineEdit>
#include <QStyle>

namespace insurance {

QLineEdit *TextInput(QWidget *parent, const QString &name, int bytes) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    qz::ui::limitBytes(e, bytes);
    return e;
}

qz::ui::DateEdit *DateInput(QWidget *parent, const QString &name) {
    auto *e = new qz::ui::DateEdit(parent);
    e->setObjectName(name);
    // "0000-00-00" is the widest text the date edit shows, so it sets the minimum width.
    FitWholeText(e, QStringLiteral("0000-00-00"));
    return e;
}

qz::ui::MoneyEdit *MoneyInput(QWidget *parent, const QString &name, bool readOnly) {
    auto *e = new qz::ui::MoneyEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

void FitWholeText(QLineEdit *e, const QString &widest) {
    // The style's frame width is counted twice, once for each side, next to the text margins, 2 px
    // of inner margin per side and 2 px for the cursor.
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    const QMargins text = e->textMargins();
    // Two pixels of the line edit's own margin on each side, and room for the cursor.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(widest) + 2 * frame + text.left() + text.right() + 2 * 2 + 2);
}

// The date comes from the platform's clock and is formatted by the database layer, so it reads the
// same as stored dates.
QString Today() { return qz::db::dateText(qz::os::today()); }

} // namespace insurance
