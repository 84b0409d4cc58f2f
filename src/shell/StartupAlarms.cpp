#include "shell/StartupAlarms.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

#include <algorithm>
#include <optional>

namespace {

// A mileage written in digits (leading zeros allowed); no value for anything else.
std::optional<qint64> mileage(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

} // namespace

std::vector<DueAlarm> CollectDueAlarms(qz::db::Connection &conn, const QDate &today, bool seeAllUsers, const QString &userId) {
    const QString filter = seeAllUsers ? QString() : QStringLiteral(" and A.userno=:USERNO");
    const QString todayText = qz::db::dateText(today);
    std::vector<DueAlarm> due;

    // Date rules: a real date on or before today. Texts are compared as the dates they name.
    qz::db::Query dates(conn, QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue "
                                             "From CarAlarm A Where A.AlarmFree=0 and char_length(trim(A.RunValue))=10")
                                  + filter);
    if (!seeAllUsers) dates.bind(QStringLiteral("USERNO"), userId);
    dates.open();
    for (int r = 0; r < dates.rowCount(); ++r) {
        const QDate when = qz::db::parseDateText(dates.at(r, 5).asText());
        if (!when.isValid() || when > today) continue;
        due.push_back({dates.at(r, 0).asText(), dates.at(r, 1).asText(), dates.at(r, 2).asText(), dates.at(r, 3).asText(),
                       dates.at(r, 4).asText(), todayText, dates.at(r, 5).asText()});
    }
    dates.close();

    // Mileage rules of vehicles with a current mileage. Both sides are read as they
    // are stored and compared as numbers: "0017000" is due at 17000, not at 9000,
    // whether the database keeps the mileage as text or as a number.
    qz::db::Query miles(conn, QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue, "
                                             "B.NowMile From CarAlarm A, MaxMile B Where A.CarNo=B.CarNo and A.AlarmFree=0 "
                                             "and char_length(trim(A.RunValue))<10")
                                  + filter);
    if (!seeAllUsers) miles.bind(QStringLiteral("USERNO"), userId);
    miles.open();
    for (int r = 0; r < miles.rowCount(); ++r) {
        const std::optional<qint64> at = mileage(miles.at(r, 5).asText());
        const std::optional<qint64> now = mileage(miles.at(r, 6).asText());
        if (!at || !now || *at > *now) continue;
        due.push_back({miles.at(r, 0).asText(), miles.at(r, 1).asText(), miles.at(r, 2).asText(), miles.at(r, 3).asText(),
                       miles.at(r, 4).asText(), QString::number(*now), miles.at(r, 5).asText()});
    }
    miles.close();

    std::stable_sort(due.begin(), due.end(), [](const DueAlarm &a, const DueAlarm &b) { return a.carNo < b.carNo; });
    return due;
}

bool AlarmsSuppressedToday(const QDate &today) {
    const QString ini = TDM::SettingsFile(QStringLiteral("KELM.INI"));
    if (qz::os::Profile::readString(ini, QStringLiteral("VESK"), QStringLiteral("DATE")) != qz::db::dateText(today)) return false;
    return qz::os::Profile::readString(ini, QStringLiteral("VESK"), QStringLiteral("TodayUse"), QStringLiteral("USE"))
           == QLatin1String("NOTUSE");
}

StartupAlarmsOutcome RunStartupAlarms() {
    StartupAlarmsOutcome outcome;
    if (!DM) return outcome;
    const QDate today = qz::os::today();
    std::vector<DueAlarm> due;
    try {
        due = CollectDueAlarms(DM->AdoConnR, today, SeeAllUsers, CurrentUserId);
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
    qz::app::KeepWindow(window);
    if (!AlarmsSuppressedToday(today)) {
        outcome.shown = true;
        window->exec();
    }
    // Shown or not, the window goes now (closing has freed it already).
    delete qz::app::OpenedWindow<TFmAlarmShow>();
    return outcome;
}
