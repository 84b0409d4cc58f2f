/*
 * Checks the register writes on Car and CarCheck: vehicles are added, changed and deleted by car
 * number, and inspection periods by vehicle and start day. vehicles() reads Car back as
 * pipe-joined rows ordered by number, with '-' for a NULL ETC or USERNO. vehicle() builds a record
 * from number, name, fee and in-use flag. Changes and deletes run inside a Transaction that the
 * test commits, or drops to roll back.
 */
#include "RegisterKit.h"

#include "platform/db/DbError.h"
#include "data/registers/VehicleRecords.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class VehicleRecordsTest : public ::testing::Test {
protected:
    qz::db::Connection &conn() { return app.conn(); }
    QStringList rows(const QString &sql) { return app.rows(sql); }
    QStringList vehicles() {
        return rows(QStringLiteral("select CARNO, CARNAME, coalesce(ETC, '-'), MANAGEBI, CARSAYONG, coalesce(USERNO, '-') "
                                   "from Car order by CARNO"));
    }
    static VehicleRecord vehicle(const QString &carNo, const QString &name, qint64 fee = 0, bool inUse = true) {
        // The record holds text pairs of column and value, then the fee and the in-use flag; true
        // is stored as 사용 and false as 미사용.
        return {{{QStringLiteral("CARNO"), carNo}, {QStringLiteral("CARNAME"), name}}, fee, inUse};
    }

    qz::test::AppFixture app;
};

TEST_F(VehicleRecordsTest, VehiclesAreWrittenTrimmedChangedByTheirLoadedNumberAndDeleted) {
    // Number and name are stored trimmed, the fee goes to MANAGEBI, and the user passed goes to
    // USERNO.
    AddVehicle(conn(), vehicle(QStringLiteral(" 경기12가3456 "), QStringLiteral(" 크레인 "), 150000), QStringLiteral("KIM"));
    AddVehicle(conn(), vehicle(QStringLiteral("서울34나5678"), QStringLiteral("덤프"), 0, false), QStringLiteral("LEE"));
    EXPECT_EQ(vehicles(), (QStringList{QStringLiteral("경기12가3456|크레인|-|150000|사용|KIM"),
                                      QStringLiteral("서울34나5678|덤프|-|0|미사용|LEE")}));
    // Adding a number the register already holds throws DbError rather than returning a result.
    EXPECT_THROW(AddVehicle(conn(), vehicle(QStringLiteral("경기12가3456"), QStringLiteral("또")), QStringLiteral("KIM")),
                 qz::db::DbError)
        << "a number the register has";

    // Every text column of the register can be written; the maker stays.
    VehicleRecord all = vehicle(QStringLiteral("경기12가9999"), QStringLiteral("크레인"), 200000);
    // The texts are refilled with every column VehicleTextColumns lists: "x" for each, except
    // CARNO, which gets the new number. The expected row shows name and ETC as x and the fee
    // 200000, while USERNO keeps KIM.
    all.texts.clear();
    for (const QString &column : VehicleTextColumns())
        all.texts.append({column, column == QLatin1String("CARNO") ? QStringLiteral("경기12가9999") : QStringLiteral("x")});
    qz::db::Transaction t(conn());
    // The change finds its row by the number it was loaded with and returns true when a row
    // matched.
    EXPECT_TRUE(ChangeVehicle(conn(), QStringLiteral("경기12가3456"), {}, all));
    EXPECT_EQ(vehicles().first(), QStringLiteral("경기12가9999|x|x|200000|사용|KIM"));
    // After the renumbering the old number matches no row, so the change returns false instead of
    // throwing.
    EXPECT_FALSE(ChangeVehicle(conn(), QStringLiteral("경기12가3456"), {}, vehicle(QStringLiteral("경기12가3456"), QStringLiteral("새"))))
        << "renumbered or deleted meanwhile";
    const VehicleRecord photoFolder{{{QStringLiteral("SAJINDIR"), QStringLiteral("x")}}, 0, true};
    // SAJINDIR is not among the writable text columns, so the change throws invalid_argument.
    EXPECT_THROW(ChangeVehicle(conn(), QStringLiteral("서울34나5678"), {}, photoFolder), std::invalid_argument)
        << "a column the register window does not write";

    // DeleteVehicle reports whether it removed a row, so a second delete of the same number gives
    // false.
    EXPECT_TRUE(DeleteVehicle(conn(), QStringLiteral("서울34나5678"), {}));
    EXPECT_FALSE(DeleteVehicle(conn(), QStringLiteral("서울34나5678"), {})) << "gone already";
    t.commit();
    // After the commit, only the renumbered vehicle remains.
    EXPECT_EQ(vehicles().size(), 1);
}

TEST_F(VehicleRecordsTest, InspectionPeriodsAreFoundByVehicleAndStartAndTellHowManyRowsTheyMet) {
    AddVehicle(conn(), vehicle(QStringLiteral("A-1"), QString()), QStringLiteral("KIM"));
    AddVehicle(conn(), vehicle(QStringLiteral("B-2"), QString()), QStringLiteral("KIM"));
    const QString jan = QStringLiteral("2026-01-01");
    // Both the vehicle number " A-1 " and the place " 검사소 " are stored trimmed.
    AddInspectionPeriod(conn(), {QStringLiteral(" A-1 "), jan, QStringLiteral("2026-06-30"), QStringLiteral(" 검사소 ")},
                        QStringLiteral("KIM"));
    AddInspectionPeriod(conn(), {QStringLiteral("B-2"), jan, QStringLiteral("2026-12-31"), QString()}, QStringLiteral("LEE"));
    const auto periods = [&] {
        // Ordering by end day descending puts B-2's two periods with the same start in a fixed
        // order: 12-31 before 03-31.
        return rows(QStringLiteral("select SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO, USERNO from CarCheck order by CARNO, STARTDAY, ENDDAY desc"));
    };
    EXPECT_EQ(periods(), (QStringList{QStringLiteral("7|A-1|2026-01-01|2026-06-30|검사소|KIM"),
                                     QStringLiteral("7|B-2|2026-01-01|2026-12-31||LEE")}));

    const struct {
        const char *what;
        QString car, loadedStart;
        qint64 written;
    } changes[] = {
        {"the period loaded", QStringLiteral("A-1"), jan, 1},
        {"a start no longer stored", QStringLiteral("A-1"), jan, 0},
        {"a start stored twice", QStringLiteral("B-2"), jan, 2},
    };
    // The table does not refuse a second period of one start (the window checks for it).
    AddInspectionPeriod(conn(), {QStringLiteral("B-2"), jan, QStringLiteral("2026-03-31"), QString()}, QStringLiteral("LEE"));
    // Each change runs in its own transaction, committed only when exactly one row was met. A-1 at
    // jan meets one row and moves it to 2026-02-01. A-1 at jan then meets none. B-2 at jan meets
    // both rows, so 2 comes back, and the dropped transaction leaves both unchanged.
    for (const auto &c : changes) {
        qz::db::Transaction t(conn());
        const InspectionPeriod period{c.car, QStringLiteral("2026-02-01"), QStringLiteral("2026-07-31"), QStringLiteral("정비소")};
        EXPECT_EQ(ChangeInspectionPeriod(conn(), c.loadedStart, {}, period), c.written) << c.what;
        if (c.written == 1) t.commit();
    }
    EXPECT_EQ(periods(), (QStringList{QStringLiteral("7|A-1|2026-02-01|2026-07-31|정비소|KIM"),
                                     QStringLiteral("7|B-2|2026-01-01|2026-12-31||LEE"),
                                     QStringLiteral("7|B-2|2026-01-01|2026-03-31||LEE")}))
        << "a change met by two rows was rolled back by its caller";
    {
        qz::db::Transaction t(conn());
        // The delete matches by vehicle and start, so the old start jan removes nothing and the
        // new start removes the one moved period.
        EXPECT_EQ(DeleteInspectionPeriod(conn(), QStringLiteral("A-1"), jan, {}), 0);
        EXPECT_EQ(DeleteInspectionPeriod(conn(), QStringLiteral("A-1"), QStringLiteral("2026-02-01"), {}), 1);
        t.commit();
    }
    EXPECT_EQ(periods().size(), 2) << "the other vehicle's periods stay";
}

} // namespace
