/*
 * Turns what the user typed for a vehicle's alarm rule into CarAlarm columns, and stores, deletes
 * or releases such rules. It also serves the lists and lookups the rules window reads.
 * MakeAlarmRule touches no database: it validates the input and works out RunValue as either a
 * zero-padded mileage or a date text. On any bad input it returns nothing, so the caller has no
 * row to write. SetAlarmRule and DeleteAlarmRule claim the row inside the caller's transaction,
 * while the release is a single conditional update. The way texts are the stored AlarmWay values,
 * and AlarmWayOf maps them back.
 */
#include "data/fleet/AlarmRules.h"

#include "platform/db/BoundSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"
#include "data/registers/VehicleLists.h"

// These texts are what the AlarmWay column stores; AlarmWayOf would no longer recognise rules
// stored with an old text if one were changed.
QString AlarmWayText(AlarmWay way) {
    switch (way) {
    case AlarmWay::Distance: return QStringLiteral("운행");
    case AlarmWay::Mileage: return QStringLiteral("마일");
    case AlarmWay::Days: return QStringLiteral("일수");
    case AlarmWay::Date: return QStringLiteral("일자");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

std::optional<AlarmWay> AlarmWayOf(const QString &text) {
    // The text is trimmed before each comparison; a text matching none of the four ways gives
    // nullopt.
    for (AlarmWay w : {AlarmWay::Distance, AlarmWay::Mileage, AlarmWay::Days, AlarmWay::Date})
        if (AlarmWayText(w) == text.trimmed()) return w;
    return std::nullopt;
}

// Zero-pads to at least seven digits: 17000 gives "0017000". Longer numbers keep all their digits,
// and MaxAlarmMileage's nine digits stay under the ten characters that mark a date.
QString MileageRunValue(qint64 km) { return QStringLiteral("%1").arg(km, 7, 10, QLatin1Char('0')); }

namespace {

// A due date must keep the 10 characters "YYYY-MM-DD" the start-up tells dates by.
bool storableDate(const QDate &d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }

qz::db::RowClaim claimRule(qz::db::Connection &conn, const QString &carNo, const QString &alarmName,
                           qz::db::RowVersion loaded, qz::db::RowPurpose purpose) {
    // A rule is keyed by its vehicle and name.
    return qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn, QStringLiteral("CarAlarm"),
                                  {{QStringLiteral("CarNo"), carNo}, {QStringLiteral("AlarmName"), alarmName}}, loaded,
                                  purpose);
}

} // namespace

std::optional<AlarmRuleRow> MakeAlarmRule(const AlarmRuleInput &in) {
    // Any negative number is refused before a row is built, whichever way the rule uses.
    if (in.value < 0 || in.baseMileage < 0 || in.daysBefore < 0) return std::nullopt;
    AlarmRuleRow r;
    r.alarmWay = AlarmWayText(in.way);
    r.alarmFree = in.released ? 1 : 0;
    const bool dateWay = in.way == AlarmWay::Days || in.way == AlarmWay::Date;
    // Mileage rules fall due on the value itself.
    const bool before = dateWay && in.before;
    r.giJun = before ? QStringLiteral("이전") : QStringLiteral("당일");
    // Only date ways keep the days before; distance and mileage rules store 0.
    r.beforeValue = dateWay ? in.daysBefore : 0;
    // A zero prints as an empty text, so an unset base or value leaves its column blank rather
    // than "0".
    const auto digits = [](qint64 n) { return n == 0 ? QString() : QString::number(n); };
    switch (in.way) {
    case AlarmWay::Distance: {
        // Example: base 12000 plus interval 5000 gives due 17000, stored as "0017000". A sum above
        // MaxAlarmMileage refuses the whole rule.
        const qint64 due = in.baseMileage + in.value;
        if (due > MaxAlarmMileage) return std::nullopt;
        // A zero base becomes "0" only with zeroBaseAsText; otherwise digits leaves it empty.
        r.giJunValue = in.baseMileage == 0 && in.zeroBaseAsText ? QStringLiteral("0") : digits(in.baseMileage);
        r.realValue = digits(in.value);
        r.runValue = MileageRunValue(due);
        break;
    }
    case AlarmWay::Mileage:
        if (in.value > MaxAlarmMileage) return std::nullopt;
        // Ways without a base store a single space here, not an empty text.
        r.giJunValue = QStringLiteral(" ");
        r.realValue = digits(in.value);
        r.runValue = MileageRunValue(in.value);
        break;
    case AlarmWay::Days: {
        const QDate base = qz::db::parseDateText(in.baseDate);
        if (!base.isValid()) return std::nullopt;
        // Example: base plus 30 days with 5 days before gives a due date 25 days after the base;
        // GiJunValue keeps the base itself.
        QDate due = base.addDays(in.value);
        if (before) due = due.addDays(-in.daysBefore);
        // The year check keeps the due text at exactly ten characters so the start-up still reads
        // it as a date.
        if (!storableDate(due)) return std::nullopt;
        r.giJunValue = qz::db::dateText(base);
        r.realValue = digits(in.value);
        r.runValue = qz::db::dateText(due);
        break;
    }
    case AlarmWay::Date: {
        const QDate date = qz::db::parseDateText(in.date);
        if (!date.isValid()) return std::nullopt;
        const QDate due = before ? date.addDays(-in.daysBefore) : date;
        if (!storableDate(due)) return std::nullopt;
        r.giJunValue = QStringLiteral(" ");
        // RealValue holds the typed date itself; RunValue holds it moved back by the days before
        // when the rule is "이전".
        r.realValue = qz::db::dateText(date);
        r.runValue = qz::db::dateText(due);
        break;
    }
    }
    return r;
}

void SetAlarmRule(qz::db::Connection &conn, const QString &carNo, const QString &alarmName, qz::db::RowVersion loaded,
                  const AlarmRuleRow &row, const QString &userNo) {
    qz::db::RequireTransaction(conn, "SetAlarmRule");
    // A loaded rule deleted meanwhile is added again, as a rule typed anew is.
    claimRule(conn, carNo, alarmName, loaded, qz::db::RowPurpose::Change);
    // One binder serves both statements, so the update and the insert write identical column
    // values; only the insert adds USERNO.
    const auto bindColumns = [&](qz::db::Query &q) {
        q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("NAME"), alarmName);
        q.bind(QStringLiteral("WAY"), row.alarmWay).bind(QStringLiteral("GIJUN"), row.giJun);
        q.bind(QStringLiteral("GIJUNVALUE"), row.giJunValue).bind(QStringLiteral("REALVALUE"), row.realValue);
        q.bindInt(QStringLiteral("BEFOREVALUE"), row.beforeValue).bind(QStringLiteral("RUNVALUE"), row.runValue);
        q.bindInt(QStringLiteral("FREE"), row.alarmFree);
    };
    qz::db::Query upd(conn, qz::db::kStatementKey, QStringLiteral("update CarAlarm set AlarmWay=:WAY, GiJun=:GIJUN, GiJunValue=:GIJUNVALUE, "
                                           "RealValue=:REALVALUE, BeforeValue=:BEFOREVALUE, RunValue=:RUNVALUE, "
                                           "AlarmFree=:FREE where CarNo=:CARNO and AlarmName=:NAME"));
    bindColumns(upd);
    // Update first: an existing row for this vehicle and name is changed in place and keeps its
    // UserNo. Zero rows changed means there was none, so one is inserted.
    if (upd.exec() > 0) return;
    qz::db::Query ins(conn, qz::db::kStatementKey, QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, "
                                           "BeforeValue, RunValue, AlarmFree, UserNo) values (:CARNO, :NAME, :WAY, :GIJUN, "
                                           ":GIJUNVALUE, :REALVALUE, :BEFOREVALUE, :RUNVALUE, :FREE, :USERNO)"));
    bindColumns(ins);
    ins.bind(QStringLiteral("USERNO"), userNo);
    ins.exec();
}

bool DeleteAlarmRule(qz::db::Connection &conn, const QString &carNo, const QString &alarmName, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteAlarmRule");
    // When the claim reports Gone, false is returned without running the delete.
    if (claimRule(conn, carNo, alarmName, shown, qz::db::RowPurpose::Delete) == qz::db::RowClaim::Gone) return false;
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from CarAlarm where CarNo=:CARNO and AlarmName=:NAME"));
    q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("NAME"), alarmName);
    return q.exec() > 0;
}

bool MarkDueAlarmReleased(qz::db::Connection &conn, const QString &carNo, const QString &alarmName, const QString &runValue) {
    // Unlike the other writes, this needs no transaction or claim; the where clause itself matches
    // only an active rule whose RunValue is still the listed one.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("update CarAlarm set AlarmFree=1 where CarNo=:CARNO and AlarmName=:NAME "
                                         "and AlarmFree=0 and RunValue=:RUNVALUE"));
    q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("NAME"), alarmName).bind(QStringLiteral("RUNVALUE"), runValue);
    return q.exec() > 0;
}

qint64 ReadCurrentMileage(qz::db::Connection &conn, const QString &carNo) {
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("select NowMile from MaxMile where CarNo=:CARNO"));
    q.bind(QStringLiteral("CARNO"), carNo);
    q.open();
    // A missing row gives 0; NowMile is read as text and trimmed, and text that does not convert
    // to a number also gives 0.
    return q.isEmpty() ? 0 : q.at(0, 0).asText().trimmed().toLongLong();
}

void ReadAlarmVehicleList(qz::db::Query &q, bool inUseOnly, const QString &owner) {
    q.close();
    // "1=1" lets the optional in-use condition be appended starting with "and".
    QString sql = QStringLiteral("Select CarNo, CarName From Car Where 1=1");
    if (inUseOnly) sql += QStringLiteral(" and ") + VehicleInUseCondition();
    sql += qz::db::OwnerFilter(owner) + QStringLiteral(" Order by CarNo");
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    // Parameters are bound after setSql. The in-use values and USERNO are bound only when their
    // conditions were appended, USERNO only for a non-empty owner.
    if (inUseOnly) BindVehicleInUse(q);
    if (!owner.isEmpty()) q.bind(QStringLiteral("USERNO"), owner);
    q.open();
}

void ReadAlarmRuleList(qz::db::Query &q, const QString &carNo) {
    q.close();
    const QString sql = QStringLiteral("Select C.*, %1 From CarAlarm C Where CarNo=:CARNO Order By AlarmName")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("C")));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.bind(QStringLiteral("CARNO"), carNo);
    q.open();
}

AlarmVehicleDates ReadAlarmVehicleDates(qz::db::Connection &conn, const QString &carNo) {
    AlarmVehicleDates dates;
    // "first 1", ordered by contract date and then AddNo, both descending, keeps only the latest
    // contract.
    qz::db::Query b(conn, qz::db::kStatementKey, QStringLiteral("Select first 1 GiGanDate2, BunNabDate From BoHeom Where CarNo=:CARNO "
                                                                "Order By GyeYakDate Desc, AddNo Desc"));
    b.bind(QStringLiteral("CARNO"), carNo);
    b.open();
    if (!b.isEmpty()) {
        dates.insuranceExpiry = b.at(0, 0).asText().trimmed();
        // A blank-mask instalment date leaves nextInstalment empty instead of copying the mask.
        if (!qz::db::isEmptyDateText(b.at(0, 1).asText())) dates.nextInstalment = b.at(0, 1).asText().trimmed();
    }
    qz::db::Query c(conn, qz::db::kStatementKey, QStringLiteral("Select Max(EndDay) From CarCheck Where CarNo=:CARNO"));
    c.bind(QStringLiteral("CARNO"), carNo);
    c.open();
    // Max over no rows still returns one row, so row 0 exists even for a vehicle with no
    // inspections.
    dates.inspectionExpiry = c.at(0, 0).asText().trimmed();
    return dates;
}
