#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace qz::os {

// The one source of "today" and "now" for the whole program: the default dates of
// searches and entries, the keys of the day, the backups' names. Tests fix it, so
// that what they check does not change with the day they run on (a month's last
// day, a new year). Lengths of time are measured with QElapsedTimer, not with this.
QDate today();
QDateTime now();

// While one lives, today() is `day` and now() is `day` at `time` (tests).
class FixedToday {
public:
    explicit FixedToday(const QDate &day, const QTime &time = QTime(12, 0));
    ~FixedToday();
    FixedToday(const FixedToday &) = delete;
    FixedToday &operator=(const FixedToday &) = delete;

private:
    QDateTime m_before;
};

} // namespace qz::os
