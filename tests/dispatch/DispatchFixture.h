#pragma once

// A program folder with its database for the dispatch windows, with builders for
// the rows they need (clients, vehicles, partner firms, dispatches) and the moves
// of a user in the entry fields.

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/DispatchEntry.h"
#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "support/Committed.h"
#include "support/AppFixture.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace qz::test {

inline const QString kDay = QStringLiteral("2026-03-10");
inline const QString kOtherDay = QStringLiteral("2026-03-11");
// The day the windows take for today: their default dates and periods do not move
// with the clock (a month's last day, midnight during a run).
inline const QDate kToday(2026, 4, 30);

class DispatchFixture : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qz::ui::MessageBox::Script::unscriptedQuestions(), 0);
    }

    qz::db::Connection &conn() { return app.conn(); }

    void exec(const QString &sql, const QList<QString> &values = {}) {
        qz::db::Query q(conn(), qz::db::kStatementKey, sql);
        for (int i = 0; i < values.size(); ++i) q.bind(QStringLiteral("P%1").arg(i + 1), values[i]);
        q.exec();
    }

    void makeClient(const QString &name, const QString &code, const QString &tel = QString()) {
        exec(QStringLiteral("insert into Business (CarNo, CustNo, Tel) values (:P1, :P2, :P3)"), {name, code, tel});
    }
    void makePartner(const QString &name, const QString &code) {
        exec(QStringLiteral("insert into Baljucher (CarNo, CustNo) values (:P1, :P2)"), {name, code});
    }
    // inUse empty: the mark is NULL, as on vehicles registered before it existed.
    void makeVehicle(const QString &carNo, const QString &owner, const QString &inUse = QString()) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo, CarName, CarJu, CarSayong) values (:N, :K, :O, :U)"));
        q.bind(QStringLiteral("N"), carNo).bind(QStringLiteral("K"), QStringLiteral("크레인")).bind(QStringLiteral("O"), owner);
        if (inUse.isEmpty()) q.bindNull(QStringLiteral("U"));
        else q.bind(QStringLiteral("U"), inUse);
        q.exec();
    }
    void makeWorkTime(const QString &name) { exec(QStringLiteral("insert into CarGubun (Gubun) values (:P1)"), {name}); }

    // A dispatch row as another window or PC would have written it.
    qint64 makeDispatch(const QString &day, const QString &client, qint64 billed, const QString &user = QStringLiteral("KIM"),
                        qint64 id = 0) {
        CarMileRow r;
        r.StartDay = day;
        r.EnterName = client;
        r.CustCode = QStringLiteral("C-") + client;
        r.CarNo = QStringLiteral("경기12가3456");
        r.JobSpot = QStringLiteral("판교 현장");
        r.ReqKeum = billed;
        r.CVat = true;
        r.UserNo = user;
        ApplyDispatchMoneyRules(r);
        const qint64 key = qz::test::committed(conn(), [&] { return AddCarMile(conn(), r); });
        if (id == 0) return key;
        // Keys are the database's; a test moves a row to a given key to put it before others.
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("update CarMile set ID=:NEW where ID=:OLD"));
        q.bindInt(QStringLiteral("NEW"), id).bindInt(QStringLiteral("OLD"), key);
        q.exec();
        return id;
    }

    std::optional<CarMileRow> dbRow(qint64 id) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select * from CarMile where ID=:ID"));
        q.bindInt(QStringLiteral("ID"), id);
        q.open();
        if (q.isEmpty()) return std::nullopt;
        return CarMileRowAt(q, 0);
    }
    QList<qint64> idsOn(const QString &day) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select ID from CarMile where StartDay=:D order by ID"));
        q.bind(QStringLiteral("D"), day);
        q.open();
        QList<qint64> ids;
        for (int r = 0; r < q.rowCount(); ++r) ids << q.at(r, 0).asInt();
        return ids;
    }

    // Replaces the field's text by typing, as the user does after selecting it.
    static void type(QWidget *edit, const QString &text) {
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit)) line->selectAll();
        typeText(edit, text);
    }
    // A click on a check box's own box.
    static void toggle(QCheckBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Types into a field and leaves it with Enter, as the user moves on.
    static void enter(QWidget *edit, const QString &text) {
        type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    static QList<qint64> gridIds(qz::ui::DataGrid *grid) {
        QList<qint64> ids;
        for (int r = 0; r < grid->rowCount(); ++r) ids << grid->model()->field(r, QStringLiteral("ID")).asInt();
        return ids;
    }
    static QList<qint64> tickedIds(qz::ui::DataGrid *grid) {
        QList<qint64> ids;
        for (const QString &k : grid->model()->tickedKeys()) ids << k.toLongLong();
        return ids;
    }
    // Ticks the row's box as a click on it does.
    static void tick(qz::ui::DataGrid *grid, qint64 id, bool on = true) {
        const int row = grid->model()->rowOfKey(QString::number(id));
        ASSERT_GE(row, 0) << id;
        const QModelIndex idx = grid->model()->index(row, grid->model()->tickColumn());
        grid->model()->setData(idx, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Puts the list on the row and loads it with Enter, as the user does.
    static void loadRow(qz::ui::DataGrid *grid, qint64 id) {
        ASSERT_TRUE(grid->locateKey(QString::number(id))) << id;
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_Return);
    }

    static QStringList shown() { return qz::ui::MessageBox::Script::shownTexts(); }

    qz::os::FixedToday fixedToday{kToday};
    AppFixture app;
    qz::ui::MessageBox::Script script;
};

} // namespace qz::test
