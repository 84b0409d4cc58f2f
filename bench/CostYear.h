/*
 * Fills a database with a year of cost rows for the benchmarks. It first inserts `vehicles` Car
 * rows. Then, for `perTable` rounds, it adds one repair, one fuel row and one expense row for one
 * randomly picked vehicle. Each of the three gets its own random day from `year` to 364 days after
 * it. The repair's key from AddRepair and its day go to `afterRepair` before the fuel and expense
 * rows are written. All draws come from the caller's generator, so a fixed seed gives the same
 * rows, and the caller owns any transaction.
 */
#pragma once

// A year of vehicle costs for the benchmarks: vehicles in the register and, for each
// round, a repair, a filling and another expense on random days of the year.

#include "data/fleet/CostRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <QRandomGenerator>

namespace qz::bench {

// Builds a vehicle number from an index. The middle number is 10 + i mod 80 and the last part is
// 1000 + i, padded to four digits. For example, i = 85 gives 15 and 1085. The last part alone
// differs for each non-negative i, so each index gets its own number.
inline QString costCarNo(int i) { return QStringLiteral("경기%1가%2").arg(10 + i % 80).arg(1000 + i, 4, 10, QLatin1Char('0')); }

// `afterRepair(key, day)` runs after each repair is written (parts issued to it, ...).
template <class AfterRepair>
void fillCostYear(qz::db::Connection &conn, const QDate &year, int vehicles, int perTable, QRandomGenerator &rnd,
                  const AfterRepair &afterRepair) {
    // One prepared statement serves every vehicle, and only CarNo is bound per row.
    qz::db::Query car(conn, qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo, CarName, Load, Ton, UserNo) "
                                           "values (:N, '크레인', '덤프', '25톤', 'MASTER')"));
    for (int i = 0; i < vehicles; ++i) {
        car.bind(QStringLiteral("N"), costCarNo(i));
        car.exec();
    }
    for (int i = 0; i < perTable; ++i) {
        const QString day = year.addDays(rnd.bounded(365)).toString(Qt::ISODate);
        // Picks only among the numbers inserted above, so every cost row refers to a registered
        // vehicle.
        const QString carNo = costCarNo(rnd.bounded(vehicles));
        RepairRecord r;
        r.workDay = day;
        r.carNo = carNo;
        r.carName = QStringLiteral("크레인");
        r.mile = rnd.bounded(500000);
        r.fixCompany = QStringLiteral("한빛정비공업사");
        // bounded(1, 100) yields 1 to 99, so amounts run from 10,000 to 990,000 in steps of
        // 10,000.
        r.fixMoney = 10000 * rnd.bounded(1, 100);
        r.fix = QStringLiteral("엔진오일 교환, 브레이크 패드 점검\r\n냉각수 보충");
        r.bigo = QStringLiteral("다음 점검 때 타이어 확인");
        r.userNo = QStringLiteral("MASTER");
        afterRepair(AddRepair(conn, r), day);
        FuelRecord f;
        f.workDay = year.addDays(rnd.bounded(365)).toString(Qt::ISODate);
        f.carNo = carNo;
        f.carName = QStringLiteral("크레인");
        f.carOil = QStringLiteral("경유");
        f.priceTenths = 16505;
        f.amount = 50000;
        f.litresTenths = 303;
        f.oilCompany = QStringLiteral("행복주유소");
        f.userNo = QStringLiteral("MASTER");
        AddFuel(conn, f);
        ExpenseRecord e;
        e.workDay = year.addDays(rnd.bounded(365)).toString(Qt::ISODate);
        e.carNo = carNo;
        e.carName = QStringLiteral("크레인");
        e.feeList = QStringLiteral("주차비");
        e.fee = 12000;
        e.userNo = QStringLiteral("MASTER");
        AddExpense(conn, e);
    }
}

} // namespace qz::bench
