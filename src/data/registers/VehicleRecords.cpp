/*
 * Reads and writes the vehicle register (Car) and each vehicle's inspection periods (CarCheck).
 * The list reads fill a Query the caller owns, and they replace its SQL only when the text
 * differs. Every change or delete first requires an open transaction. Vehicle rows are written
 * through the shared row-write helpers from values that vehicleValues has built and checked.
 * Period rows have no key of their own, so their own statements match them by number and start day
 * after claimPeriod has checked the version the caller loaded.
 */
#include "data/registers/VehicleRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "records/RowWrites.h"
#include "platform/db/key/StatementKey.h"

#include <stdexcept>

using qz::db::Connection;
using qz::db::Query;

namespace {

// A column that VehicleTextColumns does not list throws before anything reaches the database, so
// one misspelled name fails the whole save. The fee and the in-use mark are appended after the
// texts, so every add and change writes both.
ColumnValues vehicleValues(const VehicleRecord &v) {
    ColumnValues values;
    for (const auto &t : v.texts) {
        if (!VehicleTextColumns().contains(t.first))
            throw std::invalid_argument("not a text column of the vehicle register: " + t.first.toStdString());
        values.append({t.first, QVariant(t.second.trimmed())});
    }
    values.append({QStringLiteral("MANAGEBI"), QVariant(qlonglong(v.manageFee))});
    // The mark is stored as text. The pick lists' VehicleInUseCondition also counts a blank or
    // missing mark as in use, so only this "미사용" value hides a vehicle.
    values.append({QStringLiteral("CARSAYONG"), QVariant(v.inUse ? QStringLiteral("사용") : QStringLiteral("미사용"))});
    return values;
}

// A period is known by its vehicle and start day (older databases give it no key of
// its own); the claim takes the two as one text, the start day's ten characters first.
qz::db::RowClaim claimPeriod(Connection &conn, const QString &carNo, const QString &start, qz::db::RowVersion loaded,
                             qz::db::RowPurpose purpose) {
    // The claim key is STARTDAY followed by the trimmed number. For example, start "YYYY-MM-DD"
    // and number " AB12 " give the ten date characters followed by "AB12", which matches the
    // concatenation the expression builds on the stored row.
    return qz::db::ClaimLoadedRow(qz::db::kStatementKey, conn,
                                  QStringLiteral("CarCheck"), QStringLiteral("STARTDAY || trim(CARNO)"),
                                  start + carNo.trimmed(), loaded, purpose);
}

} // namespace

// Function-local static: it is built on the first call and then handed out by reference to
// vehicleValues and to any other caller.
const QStringList &VehicleTextColumns() {
    static const QStringList columns{
        QStringLiteral("CARNO"),    QStringLiteral("WORKSPOT"), QStringLiteral("SANGHO"),   QStringLiteral("BOSS"),
        QStringLiteral("BIZNO"),    QStringLiteral("UPTE"),     QStringLiteral("JONGMOK"),  QStringLiteral("TEL"),
        QStringLiteral("JUMINNO"),  QStringLiteral("CARNAME"),  QStringLiteral("LOAD"),     QStringLiteral("TON"),
        QStringLiteral("CARYEAR"),  QStringLiteral("CHARDAENO"), QStringLiteral("CNOTIFY"), QStringLiteral("CARJU"),
        QStringLiteral("HOMETAX"),  QStringLiteral("NAPSEND"),  QStringLiteral("USEJUSO1"), QStringLiteral("USEJUSO2"),
        QStringLiteral("ETC")};
    return columns;
}

void ReadVehicleList(Query &q) {
    q.close();
    // RowVersionSelect adds each row's version next to C.*. ChangeVehicle and DeleteVehicle need
    // that version back to claim the row.
    const QString sql = QStringLiteral("Select C.*, %1 From Car C  Order By CarNo").arg(qz::db::RowVersionSelect(QStringLiteral("C")));
    // The SQL is not reset when the query already holds the same text, so a re-read only closes
    // and opens the query again.
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    q.open();
}

void AddVehicle(Connection &conn, const VehicleRecord &vehicle, const QString &userNo) {
    ColumnValues values = vehicleValues(vehicle);
    // USERNO is written only here. vehicleValues leaves it out, so ChangeVehicle never alters who
    // added the vehicle.
    values.append({QStringLiteral("USERNO"), QVariant(userNo)});
    AddTableRow(conn, QStringLiteral("Car"), values);
}

bool ChangeVehicle(Connection &conn, const QString &loadedCarNo, qz::db::RowVersion loaded, const VehicleRecord &vehicle) {
    qz::db::RequireTransaction(conn, "ChangeVehicle");
    // The row is found by the number it had when loaded, so a change that renames the vehicle
    // still finds it. A count of zero means no row carried that number.
    return ChangeLoadedTableRow(conn, QStringLiteral("Car"), vehicleValues(vehicle), QStringLiteral("CARNO"), QVariant(loadedCarNo),
                                loaded)
           > 0;
}

bool DeleteVehicle(Connection &conn, const QString &carNo, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteVehicle");
    // False when no row with that number was deleted.
    return DeleteLoadedTableRow(conn, QStringLiteral("Car"), QStringLiteral("CARNO"), QVariant(carNo), shown) > 0;
}

void ReadInspectionPeriodList(Query &q, const QString &carNo) {
    q.close();
    // Because the list is ordered by end day descending, the first row is the period that ends
    // last.
    const QString sql = QStringLiteral("Select K.*, %1 From CarCheck K Where CARNO=:CARNO \nOrder by EndDay DESC")
                            .arg(qz::db::RowVersionSelect(QStringLiteral("K")));
    if (q.sql() != sql) q.setSql(qz::db::kStatementKey, sql);
    // The number is bound as given, untrimmed.
    q.bind(QStringLiteral("CARNO"), carNo);
    q.open();
}

void ReadLatestInspectionList(Query &q) {
    q.close();
    // This read always sets its SQL anew. The subquery takes each vehicle's maximum EndDay, and
    // the join keeps every period that ends on that day, so a vehicle with two periods sharing its
    // latest end day appears twice.
    q.setSql(qz::db::kStatementKey,
             QStringLiteral("Select CarNo, StartDay, EndDay, JangSo as Name, JangSo as Tel From CarCheck A, "
                            "(Select CarNo as MCarNo, Max(EndDay) as MaxEndDay from CarCheck GROUP BY CarNO) as B "
                            "where A.CarNO=B.MCarNo and A.EndDay=B.MaxEndDay order by EndDay,CarNo"));
    q.open();
}

InspectionClash FindInspectionClash(Connection &conn, const QString &carNo, const QString &start, const QString &end,
                                    const QString &loadedStart) {
    // Counts the vehicle's periods whose given column equals the day, leaving out the one that
    // starts on loadedStart. The explicit null test keeps rows without a start day in the count,
    // because the comparison alone would drop them.
    const auto taken = [&](const QString &column, const QString &day) {
        Query q(conn, qz::db::kStatementKey,
                QStringLiteral("select count(*) from CarCheck where CarNo=:CARNO and %1=:DAY "
                               "and (StartDay is null or StartDay<>:LOADED)")
                    .arg(column));
        q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("DAY"), day);
        q.bind(QStringLiteral("LOADED"), loadedStart);
        q.open();
        return q.field(0).asInt() > 0;
    };
    // The start day is checked first, so a period that clashes on both days reports SameStart and
    // the second query is never run.
    if (taken(QStringLiteral("StartDay"), start)) return InspectionClash::SameStart;
    if (taken(QStringLiteral("EndDay"), end)) return InspectionClash::SameEnd;
    return InspectionClash::None;
}

QString ReadLatestInspectionEnd(Connection &conn, const QString &carNo, const QString &excludedStart) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select max(EndDay) from CarCheck where CarNo=:CARNO "
                                                        "and (StartDay is null or StartDay<>:EXCLUDED)"));
    q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("EXCLUDED"), excludedStart);
    q.open();
    // With no other period, max gives null. The trimmed text is then checked by isEmptyDateText,
    // so a blank or empty-date result comes back as an empty string.
    const QString latest = q.field(0).asText().trimmed();
    return qz::db::isEmptyDateText(latest) ? QString() : latest;
}

// The number and the place are trimmed, and the dates are bound as given. No clash check is made
// here; FindInspectionClash is the caller's step.
void AddInspectionPeriod(Connection &conn, const InspectionPeriod &p, const QString &userNo) {
    // Every new period carries the constant SEQNO 7; nothing reads it.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO, USERNO) "
                                 "values (7, :CARNO, :STARTDAY, :ENDDAY, :JANGSO, :USERNO)"));
    q.bind(QStringLiteral("CARNO"), p.carNo.trimmed()).bind(QStringLiteral("STARTDAY"), p.start);
    q.bind(QStringLiteral("ENDDAY"), p.end).bind(QStringLiteral("JANGSO"), p.place.trimmed());
    q.bind(QStringLiteral("USERNO"), userNo);
    q.exec();
}

qint64 ChangeInspectionPeriod(Connection &conn, const QString &loadedStart, qz::db::RowVersion loaded,
                              const InspectionPeriod &p) {
    qz::db::RequireTransaction(conn, "ChangeInspectionPeriod");
    // The claim runs before the update. When it reports Gone, 0 is returned and the update never
    // runs.
    if (claimPeriod(conn, p.carNo, loadedStart, loaded, qz::db::RowPurpose::Change) == qz::db::RowClaim::Gone) return 0;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update CarCheck set STARTDAY=:STARTDAY, ENDDAY=:ENDDAY, JANGSO=:JANGSO "
                                 "where CARNO=:CARNO and STARTDAY=:LOADED"));
    // The update matches the trimmed number and the old start day, which lets the change move the
    // start day itself. On a database holding that start twice, every matching row is updated and
    // counted.
    q.bind(QStringLiteral("CARNO"), p.carNo.trimmed()).bind(QStringLiteral("LOADED"), loadedStart);
    q.bind(QStringLiteral("STARTDAY"), p.start).bind(QStringLiteral("ENDDAY"), p.end);
    q.bind(QStringLiteral("JANGSO"), p.place.trimmed());
    return q.exec();
}

qint64 DeleteInspectionPeriod(Connection &conn, const QString &carNo, const QString &start, qz::db::RowVersion shown) {
    qz::db::RequireTransaction(conn, "DeleteInspectionPeriod");
    // Same claim as a change, but for deletion. Gone returns 0 without deleting anything.
    if (claimPeriod(conn, carNo, start, shown, qz::db::RowPurpose::Delete) == qz::db::RowClaim::Gone) return 0;
    Query q(conn, qz::db::kStatementKey, QStringLiteral("delete from CarCheck where CARNO=:CARNO and STARTDAY=:STARTDAY"));
    q.bind(QStringLiteral("CARNO"), carNo).bind(QStringLiteral("STARTDAY"), start);
    // Returns the number of rows the delete removed, as reported by exec.
    return q.exec();
}
