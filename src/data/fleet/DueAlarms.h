#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace qz::db {
class Connection;
}

// One due maintenance alarm as the start-up lists it.
struct DueAlarm {
    QString carNo;
    QString alarmName;
    QString way;          // AlarmWay
    QString giJunValue;
    QString realValue;
    QString nowValue;     // today for a date alarm, the vehicle's mileage for a mileage alarm
    QString runValue;     // the due value the rule held when listed
};

// The maintenance alarms due on `today` (table CarAlarm, active rules only): date
// rules (RunValue of 10 characters, a date) due on or before today, and mileage rules
// (a shorter RunValue, digits) whose due mileage the vehicle's current mileage
// (MaxMile.NowMile, text or a number) has reached, compared as numbers. Only the
// rules of `owner` when given (empty: every user's). Sorted by vehicle number, letter
// case significant. Throws the database's error.
std::vector<DueAlarm> ReadDueAlarms(qz::db::Connection &conn, const QDate &today, const QString &owner);
