/*
 * Works out and writes the re-sync of a vehicle's date-linked alarm rules in two separate steps.
 * FindLinkedAlarmMoves reads one link kind's rules through linkedDateRules and builds one
 * AlarmMove per rule to move or release, with MoveLinkedAlarm giving the new dates and
 * questionHead the question. MarkLinkedAlarmMoves later writes the moves that were kept, inside
 * the caller's transaction. The only state carried between the steps is the LinkedAlarmMoves
 * value, and each write matches a rule only while it still holds presentDate.
 */
#include "data/registers/AlarmResync.h"

#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

namespace {

// The AlarmWay and GiJun texts that are bound into the rule query and compared with the stored
// values after trimming.
QString daysWay() { return QStringLiteral("일수"); }
QString dateWay() { return QStringLiteral("일자"); }
QString onTheDay() { return QStringLiteral("당일"); }

} // namespace

// The fields are gubun, words, dateQuestion and daysQuestion, in that order. Only the instalment
// link fills daysQuestion; the other two leave it empty, so their "일수" rules get dateQuestion.
AlarmLink InspectionAlarmLink() {
    return {QStringLiteral("검사일"), QStringLiteral("검사일"),
            QStringLiteral("검사일이 다릅니다.  자동으로 최근 검사일로 알람 설정을 변경할까요?"), QString()};
}

AlarmLink InsuranceExpiryAlarmLink() {
    return {QStringLiteral("만기일"), QStringLiteral("보험 만기일"),
            QStringLiteral("보험 만기일이 다릅니다.  자동으로 최근 보험 만기일로 알람 설정을 변경할까요?"), QString()};
}

AlarmLink InsuranceInstalmentAlarmLink() {
    return {QStringLiteral("분납일"), QStringLiteral("보험 분납일"),
            QStringLiteral(" 보험 분납일이 다릅니다.  자동으로 최근 보험 분납일로 알람 설정을 변경할까요?"),
            QStringLiteral("보험 분납일이 다릅니다.  자동으로 최근 보험 분납일로 알람 설정을 변경할까요?")};
}

// The date shown to the user and compared on write sits in a different column per way: for "일수",
// RealValue holds the day count and GiJunValue the base date. Any way other than "일수" reads
// RealValue.
QString PresentAlarmDate(const LinkedAlarmRule &rule) {
    return (rule.way.trimmed() == daysWay() ? rule.giJunValue : rule.realValue).trimmed();
}

// The way is checked first, so a mileage rule gives no move even with a valid date. Example: "일수",
// RealValue "30", BeForeValue 7, GiJun not "당일": due = latest + 30 - 7, that is latest + 23. A
// "일자" rule with GiJun "당일" is due on the latest date itself.
std::optional<AlarmMove> MoveLinkedAlarm(const LinkedAlarmRule &rule, const QString &latestDate) {
    const QString way = rule.way.trimmed();
    if (way != daysWay() && way != dateWay()) return std::nullopt;
    const QDate latest = qz::db::parseDateText(latestDate);
    if (!latest.isValid()) return std::nullopt;
    const bool onDay = rule.giJun.trimmed() == onTheDay();
    QDate due = latest;
    if (way == daysWay()) {
        const QString n = rule.realValue.trimmed();
        bool ok = true;
        // A blank count is 0 days; text such as "3.5" or "abc" clears ok, and the rule gets no
        // move.
        const qint64 days = n.isEmpty() ? 0 : n.toLongLong(&ok);
        if (!ok) return std::nullopt;
        due = due.addDays(days);
    }
    if (!onDay) due = due.addDays(-rule.beforeValue);
    // An addDays result outside QDate's range is invalid, so no move is made rather than an
    // invalid date text being written.
    if (!due.isValid()) return std::nullopt;
    AlarmMove m;
    m.alarmName = rule.alarmName;
    m.way = way;
    // MarkLinkedAlarmMoves compares this value with the column it picks by way, so both must come
    // from the same column.
    m.presentDate = PresentAlarmDate(rule);
    // The latest date is written back through dateText, in the database's date text form, whatever
    // spacing the caller passed.
    m.newDate = qz::db::dateText(latest);
    m.newRunValue = qz::db::dateText(due);
    return m;
}

namespace {

// The vehicle's rules of the link's kind, date ways only: a mileage rule must never
// be turned into a date rule. `activeOnly`: released rules are left out.
std::vector<LinkedAlarmRule> linkedDateRules(qz::db::Connection &conn, const QString &carNo, const AlarmLink &link,
                                             bool activeOnly) {
    // The join keeps only rules made from a catalogue entry of the link's GUBUN. The bound ways
    // shut out mileage rules, activeOnly leaves out released rules, and the order by AlarmName
    // gives the moves their name order.
    qz::db::Query q(conn, qz::db::kStatementKey, QStringLiteral("Select A.AlarmName, A.AlarmWay, A.GiJun, A.GiJunValue, A.BeForeValue, A.RealValue "
                                         "From CarAlarm A, Alarm B Where A.AlarmName=B.AlarmName and B.GuBun=:GUBUN "
                                         "and A.CarNo=:CARNO and A.AlarmWay in (:DAYS, :DATE)")
                              + (activeOnly ? QStringLiteral(" and A.AlarmFree=0") : QString())
                              + QStringLiteral(" Order By A.AlarmName"));
    q.bind(QStringLiteral("GUBUN"), link.gubun).bind(QStringLiteral("CARNO"), carNo);
    q.bind(QStringLiteral("DAYS"), daysWay()).bind(QStringLiteral("DATE"), dateWay());
    q.open();
    std::vector<LinkedAlarmRule> rules;
    for (int r = 0; r < q.rowCount(); ++r) {
        LinkedAlarmRule rule;
        rule.alarmName = q.at(r, 0).asText();
        // The way is trimmed once here, so the caller compares it directly and writes it back as
        // the :WAY match.
        rule.way = q.at(r, 1).asText().trimmed();
        rule.giJun = q.at(r, 2).asText();
        rule.giJunValue = q.at(r, 3).asText();
        rule.beforeValue = q.at(r, 4).asInt();
        rule.realValue = q.at(r, 5).asText();
        rules.push_back(rule);
    }
    return rules;
}

// Names the rule and puts its present date beside the vehicle's latest date, then adds two
// carriage returns before the closing line the caller appends.
QString questionHead(const AlarmLink &link, const LinkedAlarmRule &rule, const QString &present, const QString &latest) {
    return QStringLiteral("알람명칭 : ") + rule.alarmName + QStringLiteral(",  알람 ") + link.words + QStringLiteral(" : ")
           + present + QStringLiteral(",  현재 차량 최근 ") + link.words + QStringLiteral(" : ") + latest
           + QStringLiteral("\r\r");
}

} // namespace

LinkedAlarmMoves FindLinkedAlarmMoves(qz::db::Connection &conn, const QString &carNo, const AlarmLink &link,
                                      const QString &latestDate, NoDateLeft whenNone) {
    LinkedAlarmMoves out;
    out.carNo = carNo;
    const QString latest = latestDate.trimmed();
    // An empty date text and one that does not parse both count as no date left; KeepRules then
    // returns no moves without reading anything.
    if (qz::db::isEmptyDateText(latest) || !qz::db::parseDateText(latest).isValid()) {
        if (whenNone == NoDateLeft::KeepRules) return out;
        // The date the rules wait for is gone with its row: a live rule would still fall due on it.
        for (const LinkedAlarmRule &rule : linkedDateRules(conn, carNo, link, true)) {
            const QString present = PresentAlarmDate(rule);
            AlarmMove m;
            m.alarmName = rule.alarmName;
            m.way = rule.way;
            m.presentDate = present;
            m.release = true;
            // "없음" takes the place of the latest date. A release move has no newDate or
            // newRunValue, since the write then only sets AlarmFree.
            m.question = questionHead(link, rule, present, QStringLiteral("없음")) + link.words
                         + QStringLiteral("이 남아 있지 않습니다.  이 알람의 발생을 해제할까요?");
            out.moves.push_back(m);
        }
        return out;
    }

    // Released rules are read as well, because a move makes its rule active again.
    for (const LinkedAlarmRule &rule : linkedDateRules(conn, carNo, link, false)) {
        const QString present = PresentAlarmDate(rule);
        // A rule that already holds the latest date is skipped even when it is released, so it is
        // not made active again.
        if (present == latest) continue;
        std::optional<AlarmMove> move = MoveLinkedAlarm(rule, latest);
        // Rules that MoveLinkedAlarm refuses (a day count that is not a whole number, or a date
        // out of range) are dropped without a question.
        if (!move) continue;
        // The "일수" question is used only when the link has one; otherwise dateQuestion closes
        // every question.
        const QString closing =
            rule.way == daysWay() && !link.daysQuestion.isEmpty() ? link.daysQuestion : link.dateQuestion;
        move->question = questionHead(link, rule, present, latest) + closing;
        out.moves.push_back(*move);
    }
    return out;
}

int MarkLinkedAlarmMoves(qz::db::Connection &conn, const LinkedAlarmMoves &moves) {
    // Refuses to run outside an open transaction, so the answers are written together with the
    // caller's save.
    qz::db::RequireTransaction(conn, "MarkLinkedAlarmMoves");
    int written = 0;
    for (const AlarmMove &m : moves.moves) {
        // The column that holds the rule's date, from a fixed pair.
        const QString dateColumn = m.way == daysWay() ? QStringLiteral("GiJunValue") : QStringLiteral("RealValue");
        // The rule is pinned by car, name, way and the date the user was asked about. coalesce
        // lets a NULL column match an empty presentDate. A rule changed in between matches no row
        // and is left as it is.
        const QString where = QStringLiteral(" Where CarNo=:CARNO and AlarmName=:NAME and AlarmWay=:WAY "
                                             "and coalesce(%1, '')=:PRESENT")
                                  .arg(dateColumn);
        // A release sets only AlarmFree=1 and keeps both dates. A move sets the date column,
        // RunValue and AlarmFree=0 together.
        qz::db::Query q(conn, qz::db::kStatementKey, m.release ? QStringLiteral("Update CarAlarm Set AlarmFree=1") + where
                                        : QStringLiteral("Update CarAlarm Set %1=:NEWDATE, RunValue=:RUNVALUE, AlarmFree=0")
                                                  .arg(dateColumn)
                                              + where);
        if (!m.release) q.bind(QStringLiteral("NEWDATE"), m.newDate).bind(QStringLiteral("RUNVALUE"), m.newRunValue);
        q.bind(QStringLiteral("CARNO"), moves.carNo).bind(QStringLiteral("NAME"), m.alarmName);
        q.bind(QStringLiteral("WAY"), m.way).bind(QStringLiteral("PRESENT"), m.presentDate);
        written += int(q.exec());
    }
    return written;
}
