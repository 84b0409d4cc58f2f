#include "data/fleet/DueAlarms.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <algorithm>
#include <optional>

namespace {

// A mileage written in digits (leading zeros allowed); no value for anything else.
std::optional<qint64> dueAlarmMileage(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

} // namespace

std::vector<DueAlarm> ReadDueAlarms(qz::db::Connection &conn, const QDate &today, const QString &owner) {
    const QString filter = qz::db::OwnerFilter(owner, QStringLiteral("A.userno"));
    const QString todayText = qz::db::dateText(today);
    std::vector<DueAlarm> due;

    // Date rules: a real date on or before today. Texts are compared as the dates they name.
    qz::db::Query dates(conn, qz::db::kStatementKey,
                        QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue "
                                       "From CarAlarm A Where A.AlarmFree=0 and char_length(trim(A.RunValue))=10")
                            + filter);
    if (!owner.isEmpty()) dates.bind(QStringLiteral("USERNO"), owner);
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
    qz::db::Query miles(conn, qz::db::kStatementKey,
                        QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue, "
                                       "B.NowMile From CarAlarm A, MaxMile B Where A.CarNo=B.CarNo and A.AlarmFree=0 "
                                       "and char_length(trim(A.RunValue))<10")
                            + filter);
    if (!owner.isEmpty()) miles.bind(QStringLiteral("USERNO"), owner);
    miles.open();
    for (int r = 0; r < miles.rowCount(); ++r) {
        const std::optional<qint64> at = dueAlarmMileage(miles.at(r, 5).asText());
        const std::optional<qint64> now = dueAlarmMileage(miles.at(r, 6).asText());
        if (!at || !now || *at > *now) continue;
        due.push_back({miles.at(r, 0).asText(), miles.at(r, 1).asText(), miles.at(r, 2).asText(), miles.at(r, 3).asText(),
                       miles.at(r, 4).asText(), QString::number(*now), miles.at(r, 5).asText()});
    }
    miles.close();

    std::stable_sort(due.begin(), due.end(), [](const DueAlarm &a, const DueAlarm &b) { return a.carNo < b.carNo; });
    return due;
}
