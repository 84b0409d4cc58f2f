#pragma once

#include "shell/FmAlarmShow.h"

#include <QDate>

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
