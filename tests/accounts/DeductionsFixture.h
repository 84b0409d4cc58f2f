/*
 * Test base for the payment and deduction windows. It writes rows straight into Car, CarPay,
 * CarFee and CarPayList through the fixture's connection, so a test can seed exactly the data it
 * checks without using any window. It can also show a window sized and activated as a user would
 * meet it. The tests built on it add their rows first and then open the window they check.
 */
#pragma once

// The rows the payment and deduction windows read: vehicles of the register, payment
// items (CarPay) and other expenses (CarFee) as any window or PC may have stored them.

#include "dispatch/DispatchFixture.h"
#include "platform/os/Today.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>

namespace qz::test {

class DeductionsFixture : public DispatchFixture {
protected:
    // Every field except carNo starts empty and the vehicle name starts as 크레인, so a test sets
    // only the register columns it compares.
    struct Car {
        QString carNo;
        QString workSpot = {};
        QString boss = {};
        QString carJu = {};
        QString ton = {};
        QString name = QStringLiteral("크레인");
    };
    void addCar(const Car &c) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo, CarName, WorkSpot, Boss, CarJu, Ton) "
                                               "values (:N, :K, :W, :B, :J, :T)"));
        q.bind(QStringLiteral("N"), c.carNo).bind(QStringLiteral("K"), c.name).bind(QStringLiteral("W"), c.workSpot);
        q.bind(QStringLiteral("B"), c.boss).bind(QStringLiteral("J"), c.carJu).bind(QStringLiteral("T"), c.ton);
        q.exec();
    }
    // Stores a payment item with CarName and NapBuYN fixed, and returns the new FIXID read from
    // the statement's returning clause. The day defaults to the fifth of the month, so month
    // "2024-05" gives "2024-05-05".
    qint64 addPay(const QString &carNo, const QString &month, const QString &item, qint64 fee,
                  const QString &user = QStringLiteral("KIM"), QString day = {}) {
        if (day.isEmpty()) day = month + QStringLiteral("-05");
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarPay (WorkDay, CarNo, CarName, FeeList, BalMonth, Fee, NapBuYN, "
                                               "UserNo) values (:D, :N, '크레인', :I, :M, :F, '-', :U) returning FIXID"));
        q.bind(QStringLiteral("D"), day).bind(QStringLiteral("N"), carNo).bind(QStringLiteral("I"), item);
        q.bind(QStringLiteral("M"), month).bindMoney(QStringLiteral("F"), fee).bind(QStringLiteral("U"), user);
        q.exec();
        return q.at(0, 0).asInt();
    }
    // An expense; its settlement month is the work day's unless given.
    void addFee(const QString &carNo, const QString &day, const QString &item, qint64 fee, QString month = {}) {
        // Uses isNull rather than isEmpty, so only an omitted month takes the day's. Day
        // "2024-04-28" with month "2024-05" is settled in May, not April.
        if (month.isNull()) month = day.left(7);
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarFee (WorkDay, CarNo, FeeList, Fee, BalMonth, UserNo) "
                                               "values (:D, :N, :I, :F, :M, 'KIM')"));
        q.bind(QStringLiteral("D"), day).bind(QStringLiteral("N"), carNo).bind(QStringLiteral("I"), item);
        q.bindMoney(QStringLiteral("F"), fee).bind(QStringLiteral("M"), month);
        q.exec();
    }
    // Registers an item name in CarPayList through the fixture's exec.
    void addPayItem(const QString &item) { exec(QStringLiteral("insert into CarPayList (FeeList) values (:P1)"), {item}); }

    QStringList rowsOf(const QString &sql) { return app.rows(sql); }

    // Shows a window as the user finds it.
    template <class W>
    W *show(W *w) {
        w->resize(1300, 800);
        w->show();
        QApplication::setActiveWindow(w);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void. A window that never appears fails the test but is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    // Formats qz::os::today() as year and month, in the same "yyyy-MM" form the settlement month
    // columns use.
    static QString thisMonth() { return qz::os::today().toString(QStringLiteral("yyyy-MM")); }
};

} // namespace qz::test
