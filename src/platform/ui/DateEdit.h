#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace qz::ui {

// A date typed as "YYYY-MM-DD" into a masked field, which may be left empty.
// Texts from the database are taken as they come: "YYYY-MM-DD" is a date, and
// "" and "-  -" (what an empty field of the old program stored) are no date.
// Alt+Down or F4 opens a calendar.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // An invalid QDate when the field is empty or holds no real date.
    QDate date() const;
    void setDate(const QDate &date);   // an invalid date empties the field

    // "YYYY-MM-DD", or "" when the field is empty or not a date.
    QString dateText() const;
    // Takes a stored text: a date, or any of the empty forms.
    void setDateText(const QString &text);

    bool isEmpty() const;      // nothing typed
    bool isValidDate() const;  // a complete, real date

    void clearDate() { setDate(QDate()); }
    void showCalendar();

signals:
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDate m_last;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace qz::ui
