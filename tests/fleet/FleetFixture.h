#pragma once

// A program folder with its database for the vehicle cost windows: vehicles of the
// register, code-list entries, a parts issue, and the moves of a user.

#include "dispatch/DispatchFixture.h"
#include "fleet/CostDayWindow.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Connection.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QPointer>

namespace qz::test {

class FleetFixture : public DispatchFixture {
protected:
    // A vehicle of the register. inUse: "" stores NULL; anything else as given.
    void makeCar(const QString &carNo, const QString &name, const QString &inUse = QString(),
                 const QString &user = QStringLiteral("KIM")) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo, CarName, Load, Ton, CarSayong, UserNo) "
                                               "values (:N, :K, '덤프', '25톤', :U, :W)"));
        q.bind(QStringLiteral("N"), carNo).bind(QStringLiteral("K"), name).bind(QStringLiteral("W"), user);
        if (inUse.isNull()) q.bindNull(QStringLiteral("U"));
        else q.bind(QStringLiteral("U"), inUse);
        q.exec();
    }
    void makeCode(const QString &table, const QString &column, const QString &value) {
        exec(QStringLiteral("insert into %1 (%2) values (:P1)").arg(table, column), {value});
    }

    // Opens a cost window on a day, shown and active, as the user finds it.
    template <class W>
    W *openWindow(const QString &day) {
        auto *w = new W;
        w->resize(1300, 800);
        w->DeWorkDay->setDateText(day);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        window = w;
        return w;
    }

    void TearDown() override {
        delete window.data();
        DispatchFixture::TearDown();
    }

    QString scalarOf(const char *sql) { return app.scalar(QString::fromUtf8(sql)); }

    // A record module's write as a window runs it: in its own transaction, committed.
    template <class Write>
    auto committed(Write write) {
        return qz::test::committed(conn(), std::move(write));
    }

    QStringList column(const QString &sql) { return app.rows(sql); }

    QPointer<TCostDayWindow> window;
};

} // namespace qz::test
