#pragma once

#include "shell/FmAlarmShow.h"

#include <QDate>

#include <vector>

namespace qz::db {
class Connection;
}

// The maintenance alarms due on `today` (table CarAlarm, active rules only): date
// rules (RunValue of 10 characters, a date) due on or before today, and mileage rules
// (a shorter RunValue, digits) whose due mileage the vehicle's current mileage
// (MaxMile.NowMile, text or a number) has reached, compared as numbers. Users who
// may not see every row get only their own rules. Sorted by vehicle number, letter
// case significant. Throws the database's error.
std::vector<DueAlarm> CollectDueAlarms(qz::db::Connection &conn, const QDate &today, bool seeAllUsers, const QString &userId);

// The user chose to see no alarm window today: KELM.INI [VESK] DATE is today and TodayUse is "NOTUSE".
bool AlarmsSuppressedToday(const QDate &today);

struct StartupAlarmsOutcome {
    int collected = 0;
    bool shown = false;
    bool failed = false;   // the alarms could not be read (the user was told)
};

// After the login: collects the due alarms and shows them unless suppressed for today.
// An error is reported and the start-up goes on.
StartupAlarmsOutcome RunStartupAlarms();
