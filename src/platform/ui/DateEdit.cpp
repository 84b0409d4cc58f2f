#include "platform/ui/DateEdit.h"

#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/ui/ColumnFields.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace qz::ui {

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent) {
    // Blanks for the unfilled places, so an empty field reads "    -  -  ".
    setInputMask(QStringLiteral("9999-99-99; "));
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QDate now = date();
        if (now == m_last) return;
        m_last = now;
        emit dateChanged(now);
    });
}

QDate DateEdit::date() const { return qz::db::parseDateText(text()); }

void DateEdit::setDate(const QDate &date) {
    if (date.isValid()) showText(this, qz::db::dateText(date));
    else clear();
}

QString DateEdit::dateText() const { return qz::db::dateText(date()); }

void DateEdit::setDateText(const QString &text) {
    if (qz::db::isEmptyDateText(text)) {
        // A field that shows no date is left so (a row's empty dates come with every
        // load); either way it ends as a loaded field does, not modified.
        if (isEmpty()) deselect();
        else clear();
        setModified(false);
        return;
    }
    const QDate d = qz::db::parseDateText(text);
    if (d.isValid() && text.size() == 10) showText(this, text);   // a stored date reads as the field shows it
    else if (d.isValid()) setDate(d);                              // a padded one is written anew
    // A stored text that is no real date ("2024-02-30") still shows its digits, so the user can mend it.
    else showText(this, text.trimmed());
}

bool DateEdit::isEmpty() const { return qz::db::isEmptyDateText(text()); }

bool DateEdit::isValidDate() const { return date().isValid(); }

void DateEdit::showCalendar() {
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &d) {
            setDate(d);
            m_calendar->hide();
            setFocus(Qt::PopupFocusReason);
        });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) {
            setDate(d);
            m_calendar->hide();
        });
    }
    m_calendar->setSelectedDate(date().isValid() ? date() : qz::os::today());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::keyPressEvent(QKeyEvent *event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace qz::ui
