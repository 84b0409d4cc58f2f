/*
 * Collects the maintenance alarms due today after the login and shows them in a modal window,
 * unless the user turned them off for today. RunStartupAlarms reads through the data module's read
 * connection and reports a read failure in one message. It frees any alarm window it made before
 * returning, and records in the outcome how many alarms were collected, whether they were shown
 * and whether reading failed.
 */
#include "shell/StartupAlarms.h"

#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

bool AlarmsSuppressedToday(const QDate &today) {
    const QString ini = TDM::SettingsFile(QStringLiteral("KELM.INI"));
    // A DATE other than today's means the switch has lapsed, so the alarms show whatever TodayUse
    // says.
    if (qz::os::Profile::readString(ini, QStringLiteral("VESK"), QStringLiteral("DATE")) != qz::db::dateText(today)) return false;
    // TodayUse defaults to "USE" when absent, so only an explicit "NOTUSE" suppresses.
    return qz::os::Profile::readString(ini, QStringLiteral("VESK"), QStringLiteral("TodayUse"), QStringLiteral("USE"))
           == QLatin1String("NOTUSE");
}

StartupAlarmsOutcome RunStartupAlarms() {
    StartupAlarmsOutcome outcome;
    // Without the data module the default outcome is returned: nothing collected, shown or failed.
    if (!DM) return outcome;
    const QDate today = qz::os::today();
    std::vector<DueAlarm> due;
    try {
        due = ReadDueAlarms(DM->AdoConnR, today, ListOwner());
    } catch (const std::exception &e) {
        // The alarms are a reminder: the program goes on to its main window.
        qz::db::logEngineText(e, "start-up alarms");
        outcome.failed = true;
        qz::ui::MessageBox::information(nullptr, QStringLiteral("정비 알람 자료를 읽는 중 오류가 발생하여 알람 경보를 표시할 수 "
                                                                "없습니다.\r\r")
                                                     + qz::db::userText(e));
        return outcome;
    }
    outcome.collected = int(due.size());
    if (due.empty()) return outcome;

    auto *window = new TFmAlarmShow(due, today);
    // Kept by the opener before any exec, so the lookup below finds the window even when it was
    // suppressed and never shown.
    qz::app::KeepWindow(window);
    if (!AlarmsSuppressedToday(today)) {
        outcome.shown = true;
        window->exec();
    }
    // Shown or not, the window goes now (closing has freed it already).
    delete qz::app::OpenedWindow<TFmAlarmShow>();
    return outcome;
}
