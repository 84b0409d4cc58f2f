#pragma once

#include "platform/db/RowVersion.h"

#include <QString>

#include <optional>

namespace qz::db {
class Connection;
class Query;
}

// An alarm rule of one vehicle (table CarAlarm) as it is stored, and how its due
// value RunValue is worked out. The start-up finds due rules with two plain
// queries: a 10-character RunValue is a due date ("YYYY-MM-DD", compared with
// today as text), a shorter one a due mileage, zero-padded to seven digits at least
// ("0017000"), compared with the vehicle's current mileage.

// The way of a rule, in the order of the window's choice "알람 방식".
enum class AlarmWay { Distance, Mileage, Days, Date };

QString AlarmWayText(AlarmWay way);                  // "운행", "마일", "일수", "일자"
std::optional<AlarmWay> AlarmWayOf(const QString &text);

// What the user typed for a rule.
struct AlarmRuleInput {
    AlarmWay way = AlarmWay::Distance;
    bool before = false;        // "이전": some days before the due date (date ways only)
    qint64 baseMileage = 0;     // "운행"
    QString baseDate;           // "일수": "YYYY-MM-DD"
    qint64 value = 0;           // km interval ("운행"), mileage ("마일"), days ("일수")
    QString date;               // "일자": "YYYY-MM-DD"
    qint64 daysBefore = 0;
    bool released = false;      // "알람 발생 해제"
    // The all-vehicles save writes a blank distance base as "0" (the single save leaves it empty).
    bool zeroBaseAsText = false;
};

// The stored columns of a rule.
struct AlarmRuleRow {
    QString alarmWay, giJun, giJunValue, realValue, runValue;
    qint64 beforeValue = 0;
    int alarmFree = 0;
};

// The largest mileage a due value can carry (it must stay under 10 characters).
constexpr qint64 MaxAlarmMileage = 999999999;

// The columns of a rule, or nothing when a date does not convert or a number is out
// of range (negative, a due mileage of 10 digits, a due date outside the years 1 to 9999).
std::optional<AlarmRuleRow> MakeAlarmRule(const AlarmRuleInput &in);

// "0000000" formatting of a due mileage.
QString MileageRunValue(qint64 km);

// Writes the rule of the vehicle: changes the row of that vehicle and name, or adds
// one carrying `userNo`. Inside the caller's transaction. `loaded` is the rule's state
// when it was loaded for editing (not known: a rule typed, not loaded); a rule another
// PC changed since is left as it is (qz::db::ClaimLoadedRow throws its refusal).
void SetAlarmRule(qz::db::Connection &conn, const QString &carNo, const QString &alarmName, qz::db::RowVersion loaded,
                  const AlarmRuleRow &row, const QString &userNo);

// Deletes the vehicle's rule of that name as the list showed it (`shown`); false when
// it was gone, refused as a change is when it changed since.
bool DeleteAlarmRule(qz::db::Connection &conn, const QString &carNo, const QString &alarmName, qz::db::RowVersion shown);

// Releases an alarm that fell due ("알람 발생 해제") as it was listed: only while the
// rule is active and its due value is still `runValue`, so a rule another user changed
// or released meanwhile stays as it is now. False when nothing was released.
bool MarkDueAlarmReleased(qz::db::Connection &conn, const QString &carNo, const QString &alarmName, const QString &runValue);

// The vehicle's current mileage (MaxMile), 0 when it has none.
qint64 ReadCurrentMileage(qz::db::Connection &conn, const QString &carNo);

// Opens the vehicles the rules window offers: number and name, by number; with
// `inUseOnly` only those the register marks in use (marked "사용", blank or unmarked),
// and only those `owner` registered unless it is empty. The all-vehicles save walks
// it without `inUseOnly`.
void ReadAlarmVehicleList(qz::db::Query &q, bool inUseOnly, const QString &owner);

// Opens the rules of one vehicle by name, each with its version (qz::db::RowVersionAt).
void ReadAlarmRuleList(qz::db::Query &q, const QString &carNo);

// The dates shown beside a vehicle's rules: the end of cover and the next instalment of
// its latest contract (by contract date, then key) and its latest inspection expiry,
// each trimmed; empty where there is none (an instalment left blank reads as none).
struct AlarmVehicleDates {
    QString insuranceExpiry;
    QString nextInstalment;
    QString inspectionExpiry;
};
AlarmVehicleDates ReadAlarmVehicleDates(qz::db::Connection &conn, const QString &carNo);
