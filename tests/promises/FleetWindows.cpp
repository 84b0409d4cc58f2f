// The fleet windows' writes.

#include "SavingWindows.h"

#include "app/PhotoFolder.h"
#include "platform/ui/RadioGroup.h"

#include <QDir>
#include <QImage>
#include <QListWidget>

namespace qz::test {

namespace {

using F = SavingWindowsFixture;

// The day the cost windows search when they open.
const QString kCostDay = kToday.toString(Qt::ISODate);

// Clicks only when the name resolves to a button; settle() runs either way, so the window finishes
// whatever the click started before the next step.
void pressFleetButton(QWidget *window, const char *name) {
    if (auto *b = qobject_cast<QAbstractButton *>(F::child(window, name))) QTest::mouseClick(b, Qt::LeftButton);
    settle();
}

// What the oil and expense windows' saves say when the server is away.
const QString kCostSaveLost = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.");

// A cost window of one day over its table, with a row of the day (key 900) to change or
// delete; `field` is an entry of the window's own, stored in `column`; `lostWhileSaving`
// what its save says when the server is away, unless that is the standard message.
SavingWindow costDay(const char *className, const char *list, const QString &table, const QString &key,
                     const QString &insert, const char *field, const QString &column, const QString &typed,
                     const QString &theirChange, const QString &lostWhileSaving = {}) {
    // Every cost window is seeded alike (a vehicle, a code row and one row of the day with key
    // 900), so an add gives 2 rows and a delete leaves 0.
    return {
        .className = className,
        .what = "",
        .seed = [insert](F &f) {
            // The code's value is the same FEELIST text that the CarFee insert stores.
            f.makeCar(kCar, QStringLiteral("크레인"));
            f.makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), QStringLiteral("주차비"));
            // :P1 takes kCar and :P2 takes kCostDay, by position in the list; the CarFix insert
            // uses :P2 twice, for two of its date columns.
            f.exec(insert, {kCar, kCostDay});
        },
        // A copy of the row the window loaded when it opened, as a second row of the day.
        .add = {.button = "btnASave",
                .prepare = [field, typed](F &, QWidget *w) { F::typeInto(w, field, typed); },
                .check = QStringLiteral("select count(*) from ") + table,
                .expected = QStringLiteral("2"),
                .lostMessage = lostWhileSaving},
        .change = {.button = "BtnESave",
                   .prepare = [list, field, typed](F &, QWidget *w) {
                       // The change loads row 900 into the fields, where the delete below only
                       // chooses it in the list; the change check reads the column with no where
                       // clause, and the seeded table holds only row 900.
                       F::loadRowOf(w, list, QStringLiteral("900"));
                       F::typeInto(w, field, typed);
                   },
                   .check = QStringLiteral("select %1 from %2").arg(column, table),
                   .expected = typed,
                   .lostMessage = lostWhileSaving},
        .remove = {.button = "BtnDel",
                   .prepare = [list](F &, QWidget *w) { F::chooseRowOf(w, list, QStringLiteral("900")); },
                   .check = QStringLiteral("select count(*) from ") + table,
                   .expected = QStringLiteral("0"),
                   .questions = 1},
        .list = list,
        .otherPcChanges = QStringLiteral("update %1 set %2 where %3=900").arg(table, theirChange, key),
        .otherPcDeletes = QStringLiteral("delete from ") + table,
    };
}

// What the insurance window's save of a contract says when the server is away.
const QString kContractSaveLost = QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 저장해 주십시오.");

// The insurance window on the vehicle's contract of 2026-01-05 (found as the user finds it).
void findContract(QWidget *w) {
    // The car number and the contract date are typed before the search, matching the CARNO and
    // GYEYAKDATE of the seeded contract.
    F::typeInto(w, "EdCarNo", kCar);
    F::typeDateInto(w, "DeGyeYakDay", QStringLiteral("2026-01-05"));
    pressFleetButton(w, "BtnSearch");
}

// A contract of 1,200,000 with a payment of 400,000 and a premium change of -30,000.
void seedContract(F &f) {
    // The second vehicle has no contract, so the add case can store a first one for it.
    f.makeCar(kCar, QStringLiteral("크레인"));
    f.makeCar(kCar2, QStringLiteral("덤프"));
    // REALCOIN 1170000 is TOTALCOIN 1200000 plus the HWANKEUB of -30000.
    f.exec(QStringLiteral("insert into BoHeom (ADDNO, USERNO, CARNO, GYEYAKDATE, INSUCOMPANY, GIGANDATE1, GIGANDATE2, "
                          "DAEIN1, DAEIN1COIN, TOTALCOIN, SUMNABIB, ADDNABIB, USENABIB, HWANKEUB, REALCOIN) "
                          "values (900, 'KIM', :P1, '2026-01-05', '한빛화재', '2026-01-05', '2027-01-04', "
                          "0, 1200000, 1200000, 1, 0, 1, -30000, 1170000)"),
           {kCar});
    // REMAINMONEY 800000 is 1200000 less the 400000 paid.
    f.exec(QStringLiteral("insert into NabBuKeum (ADDNO, GUBUN, YOUNGSUDATE, PAYWAY, CHANGEMONEY, NABBUMONEY, REMAINMONEY) "
                          "values (900, '납부', '2026-01-10', '현금', 0, 400000, 800000)"));
    // REMAINMONEY 770000 is the previous 800000 plus the CHANGEMONEY of -30000.
    f.exec(QStringLiteral("insert into NabBuKeum (ADDNO, GUBUN, YOUNGSUDATE, PAYWAY, CHANGEMONEY, NABBUMONEY, REMAINMONEY, BIGO) "
                          "values (900, '변경', '2026-02-10', '', -30000, 0, 770000, '특약 해지')"));
}

// The ledger row of the kind, chosen in the ledger list.
void chooseLedgerRow(QWidget *w, const QString &kind) {
    // ASSERT_* in a void helper returns from this helper only; the test's later steps still run.
    auto *grid = qobject_cast<qz::ui::DataGrid *>(F::child(w, "GridNabBu"));
    ASSERT_NE(grid, nullptr);
    const qz::ui::GridModel *m = grid->model();
    // Matches on trimmed GUBUN text, so padding around the stored kind does not stop the match;
    // the first matching row is taken.
    const int row = m->findRow([&](int r) { return m->field(r, QStringLiteral("GUBUN")).asText().trimmed() == kind; });
    // findRow gives a negative row when no entry matches; the failure message names the kind that
    // was looked for.
    ASSERT_GE(row, 0) << kind.toStdString();
    grid->setCurrentRow(row);
}

// The two ledger deletes differ only in button and kind; the seed holds exactly one row of each
// kind, so the check, which counts rows of that GUBUN, expects 0.
SavingWindow ledgerDelete(const char *what, const char *button, const QString &kind) {
    return {
        .className = "TFmBoHeom",
        .what = what,
        .seed = seedContract,
        .remove = {.button = button,
                   .prepare = [kind](F &, QWidget *w) {
                       // The contract has to be found first, since the ledger list is filled by
                       // that search.
                       findContract(w);
                       chooseLedgerRow(w, kind);
                   },
                   .check = QStringLiteral("select count(*) from NabBuKeum where GUBUN='%1'").arg(kind),
                   .expected = QStringLiteral("0"),
                   .questions = 1},
    };
}

// The photo manager of the vehicle, with its photo 001.JPG shown large.
QWidget *openPhotos(F &f) {
    // EXPECT_NE records the failure but lets the null window be returned to the caller.
    QWidget *w = MakeTableWindow(QStringLiteral("TFmThumbs"), {{QStringLiteral("carNo"), kCar}});
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    f.showWindow(w);
    settle();
    return w;
}

void seedPhoto(F &f) {
    f.makeCar(kCar, QStringLiteral("크레인"));
    // The photo folder is created before the image is saved into it, and the save is asserted.
    const QString folder = qz::app::VehiclePhotoFolder(QString(), kCar);
    ASSERT_TRUE(QDir().mkpath(folder));
    // A 40 by 30 image filled red is written as 001.JPG, next to a SAJIN row of FILENAME 1 with
    // its memo.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("001.JPG")), "JPG"));
    f.exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 1, '정면')"), {kCar});
}

void showPhoto(QWidget *w) {
    // The first item is scrolled into view so that its rectangle lies in the viewport, and the
    // click lands at that rectangle's centre.
    auto *list = qobject_cast<QListWidget *>(F::child(w, "ThumbView1"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    list->scrollToItem(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    settle();
}

} // namespace

// Most cost and alarm cases carry add, change and remove; the contract ledger deletes and the
// photo window carry only some of them.
QList<SavingWindow> FleetSavingWindows() {
    return {
        costDay("TFmCarFix", "GridCarFix", QStringLiteral("CarFix"), QStringLiteral("FIXID"),
                QStringLiteral("insert into CarFix (FIXID, WORKDAY, CARNO, CARNAME, IBGODAY, MILE, FIXMONEY, USERNO) "
                               "values (900, :P2, :P1, '크레인', :P2, 1000, 5000, 'KIM')"),
                "EdBiGo", QStringLiteral("BIGO"), QStringLiteral("다음 점검 5월"), QStringLiteral("FIXCOMPANY='한길정비'")),
        costDay("TFmCarOil", "GridCarOil", QStringLiteral("CarOil"), QStringLiteral("OILID"),
                QStringLiteral("insert into CarOil (OILID, WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, "
                               "CARMILE, USERNO) values (900, :P2, :P1, '크레인', '경유', 0, 50000, 0, 1000, 'KIM')"),
                "EdCarOil", QStringLiteral("CAROIL"), QStringLiteral("휘발유"), QStringLiteral("OILCOMPANY='한길주유소'"),
                kCostSaveLost),
        costDay("TFmCarFee", "GridCarFix", QStringLiteral("CarFee"), QStringLiteral("FIXID"),
                QStringLiteral("insert into CarFee (FIXID, WORKDAY, CARNO, CARNAME, FEELIST, FEE, USERNO) "
                               "values (900, :P2, :P1, '크레인', '주차비', 5000, 'KIM')"),
                "EdMemo", QStringLiteral("FEEMEMO"), QStringLiteral("월 주차"), QStringLiteral("FEECONTENT='시청 앞'"),
                kCostSaveLost),
        {
            .className = "TFmAlArmAdd",
            .what = "",
            .seed = [](F &f) {
                // One seeded rule, so the add expects 2 rows, the change loads it by name, and the
                // delete leaves 0.
                f.exec(QStringLiteral("insert into Alarm (ALARMNAME, SRUNKM, SMILE, SDAY, SDATE, GUBUN) "
                                      "values ('엔진오일', 5000, 0, 0, '-  -', '')"));
            },
            .add = {.button = "btnASave",
                    .prepare = [](F &, QWidget *w) {
                        // A new rule name with a distance value; the add's check only counts rows.
                        F::typeInto(w, "EdAlarmName", QStringLiteral("타이어"));
                        F::typeInto(w, "CeSRunKm", QStringLiteral("40000"));
                    },
                    .check = QStringLiteral("select count(*) from Alarm"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "BtnESave",
                       .prepare = [](F &, QWidget *w) {
                           // The rule is loaded into the fields by its name before the new
                           // distance is typed, and SRUNKM is read back as 7000.
                           F::loadRowOf(w, "GridArarm", QStringLiteral("엔진오일"));
                           F::typeInto(w, "CeSRunKm", QStringLiteral("7000"));
                       },
                       .check = QStringLiteral("select SRUNKM from Alarm"),
                       .expected = QStringLiteral("7000")},
            .remove = {.button = "BtnDel",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "GridArarm", QStringLiteral("엔진오일")); },
                       .check = QStringLiteral("select count(*) from Alarm"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridArarm",
            .otherPcChanges = QStringLiteral("update Alarm set SDAY=30"),
            .otherPcDeletes = QStringLiteral("delete from Alarm"),
        },
        {
            .className = "TFmCarAlarm",
            .what = "",
            .seed = [](F &f) {
                // The vehicle, the rule and that vehicle's rule of the same name are seeded, in
                // this order, before the window opens.
                f.makeCar(kCar, QStringLiteral("크레인"));
                f.exec(QStringLiteral("insert into Alarm (ALARMNAME, SRUNKM, SMILE, SDAY, SDATE, GUBUN) "
                                      "values ('엔진오일', 5000, 0, 0, '-  -', '')"));
                // :P1 binds kCar; REALVALUE starts at '50000', and the change below stores 60000.
                f.exec(QStringLiteral("insert into CarAlarm (CARNO, ALARMNAME, ALARMWAY, GIJUN, GIJUNVALUE, REALVALUE, "
                                      "BEFOREVALUE, RUNVALUE, ALARMFREE, USERNO) "
                                      "values (:P1, '엔진오일', '마일', '당일', '', '50000', 0, '0050000', 0, 'KIM')"),
                       {kCar});
            },
            .change = {.button = "btnSave",
                       .prepare = [](F &, QWidget *w) {
                           // The vehicle is chosen before its rule is loaded, the same order the
                           // delete's prepare step keeps.
                           F::chooseRowOf(w, "GridCar", kCar);
                           F::loadRowOf(w, "GridCarAlarm", QStringLiteral("엔진오일"));
                           F::typeInto(w, "CeAlArm", QStringLiteral("60000"));
                       },
                       .check = QStringLiteral("select REALVALUE from CarAlarm"),
                       .expected = QStringLiteral("60000"),
                       .lostMessage = QStringLiteral("네트웍이 순간적으로 끊겼던 것 같습니다. 다시 저장해 주십시오.")},
            .remove = {.button = "BtnDel",
                       .prepare = [](F &, QWidget *w) {
                           // Here the rule is only chosen, not loaded into the fields, before the
                           // delete.
                           F::chooseRowOf(w, "GridCar", kCar);
                           F::chooseRowOf(w, "GridCarAlarm", QStringLiteral("엔진오일"));
                       },
                       .check = QStringLiteral("select count(*) from CarAlarm"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridCarAlarm",
            .otherPcChanges = QStringLiteral("update CarAlarm set ALARMFREE=1"),
            // None: the save writes the vehicle's rule of the name, changed where it is and
            // added where it is not, so a rule deleted meanwhile is added again.
        },
        {
            .className = "TFmBoHeom",
            .what = "contracts",
            .seed = seedContract,
            // A first contract of the other vehicle.
            .add = {.button = "btnSave",
                    .prepare = [](F &, QWidget *w) {
                        // The other vehicle and a new contract date are searched first, then the
                        // period and company are filled in; the check expects 2 contracts, the
                        // seeded one plus this one.
                        F::typeInto(w, "EdCarNo", kCar2);
                        F::typeDateInto(w, "DeGyeYakDay", QStringLiteral("2026-02-01"));
                        pressFleetButton(w, "BtnSearch");
                        F::typeDateInto(w, "DeGiGan1", QStringLiteral("2026-02-01"));
                        F::typeDateInto(w, "DeGiGan2", QStringLiteral("2027-01-31"));
                        F::typeInto(w, "EdInSuCompany", QStringLiteral("두리화재"));
                    },
                    .check = QStringLiteral("select count(*) from BoHeom"),
                    .expected = QStringLiteral("2"),
                    .done = QStringLiteral("추가하였습니다."),
                    .lostMessage = kContractSaveLost},
            .change = {.button = "btnSave",
                       .prepare = [](F &, QWidget *w) {
                           // The seeded contract is found before its number is typed, and the
                           // check reads INSUNO from ADDNO 900, the seeded key.
                           findContract(w);
                           F::typeInto(w, "EdInSuNo", QStringLiteral("P-1"));
                       },
                       .check = QStringLiteral("select INSUNO from BoHeom where ADDNO=900"),
                       .expected = QStringLiteral("P-1"),
                       .done = QStringLiteral("수정하였습니다."),
                       .lostMessage = kContractSaveLost},
            .remove = {.button = "BtnBoDel",
                       .prepare = [](F &, QWidget *w) { findContract(w); },
                       .check = QStringLiteral("select count(*) from BoHeom"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
        },
        ledgerDelete("premiums", "BtnDel", QStringLiteral("납부")),
        ledgerDelete("premium changes", "BtnDel2", QStringLiteral("변경")),
        {
            .className = "TFmThumbs",
            .what = "",
            .seed = seedPhoto,
            .open = openPhotos,
            .change = {.button = "btnSave",
                       .prepare = [](F &, QWidget *w) {
                           // The photo must be shown large before its memo can be typed; the check
                           // reads FILEMEMO from the single seeded row.
                           showPhoto(w);
                           F::typeInto(w, "Ed_Bigo", QStringLiteral("앞 범퍼 긁힘"));
                       },
                       .check = QStringLiteral("select FILEMEMO from SAJIN"),
                       .expected = QStringLiteral("앞 범퍼 긁힘"),
                       .done = QStringLiteral("정상적으로 저장 하였습니다.")},
            .remove = {.button = "btnDel",
                       .prepare = [](F &, QWidget *w) { showPhoto(w); },
                       .check = QStringLiteral("select count(*) from SAJIN"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
        },
    };
}

} // namespace qz::test
