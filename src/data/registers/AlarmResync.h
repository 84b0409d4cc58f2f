#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace qz::db {
class Connection;
}

// Alarm rules that follow a vehicle's date.
//
// A catalogue entry (table Alarm) whose GUBUN names a link kind ("검사일", "만기일",
// "분납일") ties every rule made from it (table CarAlarm) to the vehicle's latest date
// of that kind: the latest inspection end day, insurance expiry or instalment day.
// When a save changes that date, each of the vehicle's linked date rules ("일수":
// base date GiJunValue; "일자": date RealValue) whose date differs is offered to the
// user and, on Yes, moved to the new date with a new due value (RunValue) and made
// active again (AlarmFree 0). Mileage rules ("운행", "마일") are never touched. When
// the vehicle has no date of the kind left, the rules keep what they have, or (where
// the caller asks for it: a delete that took the last date) each active one is
// offered for release (AlarmFree 1), so that it does not fall due on a date that is
// gone; no rule is ever deleted.
//
// Three steps, so that no transaction stays open while a question waits for the user:
//
//   // 1. Outside any transaction: the moves the coming save would make, against the
//   //    latest date it will leave (the caller works it out), each with its question.
//   const LinkedAlarmMoves proposed = FindLinkedAlarmMoves(DM->AdoConnR, carNo, InspectionAlarmLink(), latest);
//   // 2. The window asks, and keeps the moves answered Yes (AlarmActions.h).
//   const LinkedAlarmMoves moves = AskLinkedAlarmMovesAction(this, proposed);
//   // 3. Inside the caller's transaction, with its own writes: write the answers.
//   qz::ui::Guarded(this, ...).inTransaction(DM->AdoConnR).run([&] {
//       ...the save...
//       MarkLinkedAlarmMoves(DM->AdoConnR, moves);
//   });
//
// The write changes a rule only where it still holds the date it was asked about,
// so a rule that another user changed in between is left as that user left it.

// One link kind and the words of its question.
struct AlarmLink {
    QString gubun;          // Alarm.GUBUN
    QString words;          // "검사일", "보험 만기일": "알람 <words> : ...,  현재 차량 최근 <words> : ..."
    QString dateQuestion;   // the question's closing line for "일자" rules
    QString daysQuestion;   // for "일수" rules; empty: the same as dateQuestion
};

// Rules linked to the inspection periods of the vehicle register.
AlarmLink InspectionAlarmLink();
// Rules linked to the insurance contracts' expiry and instalment dates.
AlarmLink InsuranceExpiryAlarmLink();
AlarmLink InsuranceInstalmentAlarmLink();

// A rule as the re-sync reads it.
struct LinkedAlarmRule {
    QString alarmName;
    QString way;           // AlarmWay: "일수" or "일자"
    QString giJun;         // "당일" (on the day) or anything else (days before)
    QString giJunValue;    // "일수": the base date
    QString realValue;     // "일수": the number of days; "일자": the date
    qint64 beforeValue = 0;
};

// One decided move: the rule's date and due value after it.
struct AlarmMove {
    QString alarmName;
    QString way;
    QString presentDate;   // the date the user was asked about (GiJunValue or RealValue)
    QString newDate;       // the latest date: the new GiJunValue ("일수") or RealValue ("일자")
    QString newRunValue;   // the new due date
    bool release = false;  // no date left: only AlarmFree becomes 1, dates stay
    QString question;      // what the user is asked before it is made
};

struct LinkedAlarmMoves {
    QString carNo;
    std::vector<AlarmMove> moves;
};

// The rule's present date: GiJunValue for "일수", RealValue for "일자" (trimmed).
QString PresentAlarmDate(const LinkedAlarmRule &rule);

// Where the rule moves for the latest date (YYYY-MM-DD): "일수": the date plus
// RealValue days (a blank counts 0), minus BeForeValue days unless GiJun is "당일";
// "일자": the date, minus BeForeValue days unless "당일". No move for a mileage
// rule, an invalid date or a number of days that is not a whole number.
std::optional<AlarmMove> MoveLinkedAlarm(const LinkedAlarmRule &rule, const QString &latestDate);

// What happens to the linked rules when the vehicle has no date of the kind left.
enum class NoDateLeft {
    KeepRules,      // nothing is read or asked
    OfferRelease,   // each active rule is offered for release
};

// Step 1. `latestDate` is the vehicle's latest date of the kind as the coming save
// will leave it; empty (or "-  -") when none is left (see NoDateLeft). One move per
// rule whose date differs, or that would be released, in the rules' name order, each
// with its question. Throws the database's error when the rules cannot be read.
LinkedAlarmMoves FindLinkedAlarmMoves(qz::db::Connection &conn, const QString &carNo, const AlarmLink &link,
                                      const QString &latestDate, NoDateLeft whenNone = NoDateLeft::KeepRules);

// Step 3, inside the caller's open transaction. Returns how many rules were moved or released.
int MarkLinkedAlarmMoves(qz::db::Connection &conn, const LinkedAlarmMoves &moves);
