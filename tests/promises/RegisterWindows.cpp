// The register and code-list windows' writes.

#include "SavingWindows.h"

#include <QAbstractItemView>
#include <QTabWidget>

namespace qz::test {

namespace {

using F = SavingWindowsFixture;

// A client or partner register over its table.
SavingWindow firmRegister(const char *className, const QString &table) {
    // The same key is used three ways below: bound as :P1 when the row is seeded, put into `where`
    // for the other PC's statements and the change check, and handed to GridUpChe when a row is
    // loaded or chosen. All three must stay the same value, or the window works on a row the
    // checks never look at.
    const QString key = QStringLiteral("2024-03-05-00001");
    // The leading space lets `where` go straight after a table name. It keeps the other PC's
    // update and delete, and the TEL check, on the seeded row alone.
    const QString where = QStringLiteral(" where CUSTNO='%1'").arg(key);
    // Designated initializers: any field not named here keeps its default. The add check expects 2
    // because the seed leaves one row and the add puts in one more. The remove check expects 0
    // because the seeded row is the only one.
    return {
        .className = className,
        .what = "",
        .seed = [table, key](F &f) {
            // The table name is put into the text with arg, since an identifier can't be a bound
            // parameter. The key goes in as :P1.
            f.exec(QStringLiteral("insert into %1 (CUSTNO, CARNO, TEL) values (:P1, '가나건설', '02-1')").arg(table), {key});
        },
        .add = {.button = "AddBtn",
                .prepare = [](F &, QWidget *w) { F::typeInto(w, "KeraeEdit", QStringLiteral("다라건설")); },
                .check = QStringLiteral("select count(*) from ") + table,
                .expected = QStringLiteral("2")},
        .change = {.button = "SaveBtn",
                   .prepare = [key](F &, QWidget *w) {
                       // The row is loaded before anything is typed. The click then carries the
                       // loaded row with the typed phone number on top, which is what the TEL
                       // check reads back.
                       F::loadRowOf(w, "GridUpChe", key);
                       F::typeInto(w, "EdOfficeTel", QStringLiteral("031-777"));
                   },
                   .check = QStringLiteral("select TEL from ") + table + where,
                   .expected = QStringLiteral("031-777")},
        .remove = {.button = "DelBtn",
                   .prepare = [key](F &, QWidget *w) { F::chooseRowOf(w, "GridUpChe", key); },
                   .check = QStringLiteral("select count(*) from ") + table,
                   .expected = QStringLiteral("0"),
                   .questions = 1},
        .list = "GridUpChe",
        .otherPcChanges = QStringLiteral("update %1 set FAX='9'").arg(table) + where,
        .otherPcDeletes = QStringLiteral("delete from ") + table + where,
    };
}

// The key of a code list's row of the name (some lists are keyed by a number of the database's).
QString codeRowKey(QWidget *window, const QString &name) {
    // The lookup fails to an empty key when no child of that name exists, or when the child isn't
    // a DataGrid, since qobject_cast then gives null.
    auto *grid = qobject_cast<qz::ui::DataGrid *>(F::child(window, "Grid_BaseDocu"));
    if (!grid) return {};
    const qz::ui::GridModel *m = grid->model();
    // This finds the first row whose column 0, with its spaces trimmed, equals the name. For
    // example, if row 2 shows "주간 " it matches "주간", and the result is 2.
    const int row = m->findRow([&](int r) { return m->cell(r, 0).asText().trimmed() == name; });
    // A negative row means no match, and the empty key is returned. Otherwise the model's own key
    // for that row is returned, such as key(2) in the example above, and not the name.
    return row < 0 ? QString() : m->key(row);
}

// A code list of one name (a dialog of its own).
SavingWindow codeList(const char *className, const QString &table, const QString &column) {
    // The one name is shared by the seed and by both lookups in change and remove. After the
    // change, exactly one row should hold "주간 연장", so that check expects 1.
    const QString name = QStringLiteral("주간");
    // The code list's add, change and delete buttons are named the same in each of the four
    // dialogs built from this, so only the class, table and column vary.
    return {
        .className = className,
        .what = "",
        .seed = [table, column, name](F &f) { f.exec(QStringLiteral("insert into %1 (%2) values (:P1)").arg(table, column), {name}); },
        .add = {.button = "Btn_ConSulSave",
                .prepare = [](F &, QWidget *w) { F::typeInto(w, "Ed_Consul", QStringLiteral("야간")); },
                .check = QStringLiteral("select count(*) from ") + table,
                .expected = QStringLiteral("2")},
        .change = {.button = "BtnESave",
                   .prepare = [name](F &, QWidget *w) {
                       // The key is looked up when the write is prepared, not when the
                       // SavingWindow is built. By then the seeded row and its key exist in the
                       // grid.
                       F::loadRowOf(w, "Grid_BaseDocu", codeRowKey(w, name));
                       F::typeInto(w, "Ed_Consul", QStringLiteral("주간 연장"));
                   },
                   .check = QStringLiteral("select count(*) from %1 where %2='주간 연장'").arg(table, column),
                   .expected = QStringLiteral("1")},
        .remove = {.button = "Btn_ConSulDel",
                   .prepare = [name](F &, QWidget *w) { F::chooseRowOf(w, "Grid_BaseDocu", codeRowKey(w, name)); },
                   .check = QStringLiteral("select count(*) from ") + table,
                   .expected = QStringLiteral("0"),
                   .questions = 1},
        .list = "Grid_BaseDocu",
        // Written again as it is: a new version of the row, its name (the key) kept.
        .otherPcChanges = QStringLiteral("update %1 set %2=%2").arg(table, column),
        .otherPcDeletes = QStringLiteral("delete from ") + table,
    };
}

// One of the three lists of the repair shops, filling stations and fuel prices window.
SavingWindow oilList(const char *what, const char *suffixed[3], const char *list, const char *nameEdit, const char *otherEdit,
                     const QString &table, const QString &column, const QString &otherColumn, const QString &typed) {
    // Unlike the code lists, the name itself is given to the grid as its key. No codeRowKey lookup
    // is made.
    const QString name = QStringLiteral("한길");
    // All three lists share one class, so the test tables tell them apart only by `what`. A lookup
    // by class and `what` has to see three different texts here.
    return {
        .className = "TFmOil",
        .what = what,
        .seed = [table, column, name](F &f) { f.exec(QStringLiteral("insert into %1 (%2) values (:P1)").arg(table, column), {name}); },
        .add = {.button = suffixed[0],
                .prepare = [nameEdit](F &, QWidget *w) { F::typeInto(w, nameEdit, QStringLiteral("새길")); },
                .check = QStringLiteral("select count(*) from ") + table,
                .expected = QStringLiteral("2")},
        .change = {.button = suffixed[1],
                   .prepare = [list, name, otherEdit, typed](F &, QWidget *w) {
                       // The row is loaded by name before the other field is typed. That way the
                       // save carries the typed value, which the check reads from otherColumn.
                       F::loadRowOf(w, list, name);
                       // The check reads otherColumn with no where clause, which holds only
                       // because the seed leaves a single row in the table. For fuel prices,
                       // "1750" typed into CeDanGa should come back from DANGA.
                       F::typeInto(w, otherEdit, typed);
                   },
                   .check = QStringLiteral("select %1 from %2").arg(otherColumn, table),
                   .expected = typed},
        .remove = {.button = suffixed[2],
                   .prepare = [list, name](F &, QWidget *w) { F::chooseRowOf(w, list, name); },
                   .check = QStringLiteral("select count(*) from ") + table,
                   .expected = QStringLiteral("0"),
                   .questions = 1},
        .list = list,
        .otherPcChanges = QStringLiteral("update %1 set %2=%2").arg(table, column),
        .otherPcDeletes = QStringLiteral("delete from ") + table,
    };
}

// Each array gives the buttons in the order oilList reads them: index 0 adds, index 1 changes and
// index 2 deletes.
const char *kFixButtons[3] = {"btnASave_Fix", "BtnESave_Fix", "BtnDel_Fix"};
const char *kOilComButtons[3] = {"btnASave_Oil", "BtnESave_Oil", "BtnDel_Oil"};
// The fuel price list's buttons carry no suffix, unlike the other two lists.
const char *kFuelButtons[3] = {"btnASave", "BtnESave", "BtnDel"};

} // namespace

// Entries are matched by className together with `what`. In a search like RefusedDeleteReadTest's,
// a later entry with the same pair would replace an earlier one, because that loop keeps the last
// match.
QList<SavingWindow> RegisterSavingWindows() {
    // This is the same literal as firmRegister's key. Here it fills CarUserList's SEQNO, and the
    // grid finds the row by it.
    const QString firmKey = QStringLiteral("2024-03-05-00001");
    // This one car number is shared by both TFmCarAdd entries. It is the CARNO that GridCar loads
    // or chooses.
    const QString car = QStringLiteral("경기12가3456");
    return {
        firmRegister("TFmBusiness", QStringLiteral("Business")),
        firmRegister("TFmBaljucher", QStringLiteral("Baljucher")),
        {
            .className = "TFmUserList",
            .what = "",
            .seed = [firmKey](F &f) {
                // Because SEQNO is bound to firmKey, gridUserList can be given firmKey to reach
                // this row in change and remove.
                f.exec(QStringLiteral("insert into CarUserList (SEQNO, SANGHO, SAUPNO) values (:P1, '한빛', '111-11-11111')"), {firmKey});
            },
            .add = {.button = "BtnASave",
                    .prepare = [](F &, QWidget *w) {
                        // Both a name and a number are typed before BtnASave. The count check then
                        // expects the seeded row plus the new one, 2.
                        F::typeInto(w, "EdSangHo", QStringLiteral("두리"));
                        F::typeInto(w, "EdNum", QStringLiteral("222-22-22222"));
                    },
                    .check = QStringLiteral("select count(*) from CarUserList"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "BtnESave",
                       .prepare = [firmKey](F &, QWidget *w) {
                           // The row is loaded by its SEQNO before the phone number is typed over
                           // it. The TEL check reads the whole table, which holds only that row.
                           F::loadRowOf(w, "gridUserList", firmKey);
                           F::typeInto(w, "EdTel", QStringLiteral("031-777"));
                       },
                       .check = QStringLiteral("select TEL from CarUserList"),
                       .expected = QStringLiteral("031-777")},
            .remove = {.button = "BtnDel",
                       .prepare = [firmKey](F &, QWidget *w) { F::chooseRowOf(w, "gridUserList", firmKey); },
                       .check = QStringLiteral("select count(*) from CarUserList"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "gridUserList",
            .otherPcChanges = QStringLiteral("update CarUserList set FAX='9'"),
            .otherPcDeletes = QStringLiteral("delete from CarUserList"),
        },
        {
            .className = "TFmUser",
            .what = "",
            .seed = [](F &f) { f.exec(QStringLiteral("insert into CarUser (SANGHO, SAUPNO) values ('한빛중기', '606-86-12346')")); },
            .change = {.button = "SaveButton",
                       .prepare = [](F &, QWidget *w) { F::typeInto(w, "EdTel", QStringLiteral("031-777")); },
                       .check = QStringLiteral("select TEL from CarUser"),
                       .expected = QStringLiteral("031-777"),
                       .done = QStringLiteral("자료를 저장 하였습니다.")},
        },
        {
            .className = "TFmID",
            .what = "",
            .seed = [](F &f) {
                // ID 'LEE' is the key the grid is given below, and every check filters on it.
                // Other USERID rows added to the table don't change these counts.
                f.exec(QStringLiteral("insert into USERID (ID, PASS, USERNAME, GUBUN) values ('LEE', 'x', '이영희', 'A급 사용자')"));
            },
            .add = {.button = "Btn_Save",
                    .prepare = [](F &, QWidget *w) {
                        // The same text goes into both password edits, while the ID and the name
                        // are new, so the check can count the rows whose ID is 'PARK' and expect
                        // 1.
                        F::typeInto(w, "Ed_Id", QStringLiteral("PARK"));
                        F::typeInto(w, "Ed_PassWord1", QStringLiteral("secret"));
                        F::typeInto(w, "Ed_PassWord2", QStringLiteral("secret"));
                        F::typeInto(w, "Ed_UserName", QStringLiteral("박민수"));
                    },
                    .check = QStringLiteral("select count(*) from USERID where ID='PARK'"),
                    .expected = QStringLiteral("1")},
            .change = {.button = "BtnESave",
                       .prepare = [](F &, QWidget *w) {
                           // The row is loaded by its ID before the name is typed, so the USERNAME
                           // check reads back "이영수".
                           F::loadRowOf(w, "Grid_UserId", QStringLiteral("LEE"));
                           F::typeInto(w, "Ed_UserName", QStringLiteral("이영수"));
                       },
                       .check = QStringLiteral("select USERNAME from USERID where ID='LEE'"),
                       .expected = QStringLiteral("이영수")},
            .remove = {.button = "Btn_Del",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "Grid_UserId", QStringLiteral("LEE")); },
                       .check = QStringLiteral("select count(*) from USERID where ID='LEE'"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "Grid_UserId",
            .otherPcChanges = QStringLiteral("update USERID set DEPARTMENT='정비' where ID='LEE'"),
            .otherPcDeletes = QStringLiteral("delete from USERID where ID='LEE'"),
        },
        {
            .className = "TFmCarAdd",
            .what = "vehicles",
            .seed = [car](F &f) { f.exec(QStringLiteral("insert into Car (CARNO, CARNAME, TEL) values (:P1, '크레인', '02-1')"), {car}); },
            .add = {.button = "BtnASave2",
                    .prepare = [](F &, QWidget *w) { F::typeInto(w, "EdCarNo", QStringLiteral("서울34나5678")); },
                    .check = QStringLiteral("select count(*) from Car"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "BtnESave2",
                       .prepare = [car](F &, QWidget *w) {
                           // The change loads the car by its number, then types a work spot. The
                           // check reads WORKSPOT from the single seeded Car row.
                           F::loadRowOf(w, "GridCar", car);
                           F::typeInto(w, "EdWorkSpot", QStringLiteral("판교"));
                       },
                       .check = QStringLiteral("select WORKSPOT from Car"),
                       .expected = QStringLiteral("판교")},
            .remove = {.button = "BtnDel2",
                       .prepare = [car](F &, QWidget *w) { F::chooseRowOf(w, "GridCar", car); },
                       .check = QStringLiteral("select count(*) from Car"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridCar",
            .otherPcChanges = QStringLiteral("update Car set CARNAME='덤프'"),
            .otherPcDeletes = QStringLiteral("delete from Car"),
        },
        {
            .className = "TFmCarAdd",
            .what = "inspection periods",
            .seed = [car](F &f) {
                // The car goes in first, then one inspection period under the same CARNO with a
                // fixed SEQNO of 7. GridCheck is only reached by choosing that car in GridCar.
                f.exec(QStringLiteral("insert into Car (CARNO) values (:P1)"), {car});
                // STARTDAY '2026-01-01' is the key that change and remove give to GridCheck. The
                // other PC's ENDDAY update and the changed JANGSO touch other columns, so that key
                // still finds the row.
                f.exec(QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) "
                                      "values (7, :P1, '2026-01-01', '2026-12-31', '검사소')"),
                       {car});
            },
            .add = {.button = "btnASave",
                    .prepare = [car](F &, QWidget *w) {
                        // The car is chosen first so the new period is typed against it. The count
                        // check then expects the seeded period plus this one, 2.
                        F::chooseRowOf(w, "GridCar", car);
                        // The dates go in through the date edits, in the same year-month-day form
                        // the seed uses.
                        F::typeDateInto(w, "DeStartDay", QStringLiteral("2027-01-01"));
                        F::typeDateInto(w, "DeEndDay", QStringLiteral("2027-12-31"));
                        F::typeInto(w, "EdCheck", QStringLiteral("화성"));
                    },
                    .check = QStringLiteral("select count(*) from CarCheck"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "BtnESave",
                       .prepare = [car](F &, QWidget *w) {
                           // The order is needed: the car, then its period by start day, then the
                           // new place. The period can only be loaded once its car is chosen.
                           F::chooseRowOf(w, "GridCar", car);
                           F::loadRowOf(w, "GridCheck", QStringLiteral("2026-01-01"));
                           F::typeInto(w, "EdCheck", QStringLiteral("화성"));
                       },
                       .check = QStringLiteral("select JANGSO from CarCheck"),
                       .expected = QStringLiteral("화성")},
            .remove = {.button = "BtnDel",
                       .prepare = [car](F &, QWidget *w) {
                           // The same order as the change: the car is chosen before the period, so
                           // that the period is in GridCheck to be chosen.
                           F::chooseRowOf(w, "GridCar", car);
                           F::chooseRowOf(w, "GridCheck", QStringLiteral("2026-01-01"));
                       },
                       .check = QStringLiteral("select count(*) from CarCheck"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridCheck",
            .otherPcChanges = QStringLiteral("update CarCheck set ENDDAY='2026-12-30'"),
            .otherPcDeletes = QStringLiteral("delete from CarCheck"),
        },
        {
            .className = "TFmAddConsul",
            .what = "operators",
            .seed = [](F &f) {
                // A fixed CONSULNO of 900 lets the grid be given the key "900" below without
                // reading it back first.
                f.exec(QStringLiteral("insert into CONSULTANT (CONSULNO, NAME, SCODE, USERNO) values (900, '김기사', '001', 'KIM')"));
            },
            .add = {.button = "Btn_Save",
                    .prepare = [](F &, QWidget *w) { F::typeInto(w, "Ed_Name", QStringLiteral("이기사")); },
                    .check = QStringLiteral("select count(*) from CONSULTANT"),
                    .expected = QStringLiteral("2"),
                    .done = QStringLiteral("추가하였습니다")},
            .change = {.button = "BtnESave",
                       .prepare = [](F &, QWidget *w) {
                           // The operator is loaded by number 900 before the phone number is
                           // typed. The check reads TEL from the single seeded row.
                           F::loadRowOf(w, "Grid_Consul", QStringLiteral("900"));
                           F::typeInto(w, "Ed_Tel", QStringLiteral("031-777"));
                       },
                       .check = QStringLiteral("select TEL from CONSULTANT"),
                       .expected = QStringLiteral("031-777"),
                       .done = QStringLiteral("수정하였습니다")},
            .remove = {.button = "Btn_Del",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "Grid_Consul", QStringLiteral("900")); },
                       .check = QStringLiteral("select count(*) from CONSULTANT"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "Grid_Consul",
            .otherPcChanges = QStringLiteral("update CONSULTANT set HP='010-1'"),
            .otherPcDeletes = QStringLiteral("delete from CONSULTANT"),
        },
        {
            .className = "TFmAddConsul",
            .what = "family rows",
            .seed = [](F &f) {
                // The operator and one family row tied to it by CONSULNO 900 are seeded. That
                // single EDUCATION row is what the delete should take, leaving 0.
                f.exec(QStringLiteral("insert into CONSULTANT (CONSULNO, NAME, SCODE, USERNO) values (900, '김기사', '001', 'KIM')"));
                f.exec(QStringLiteral("insert into EDUCATION (SEQ_ID, CONSULNO, NAME, FAMILYNAME, TEL) "
                                      "values (1, 900, '김기사', '김아들', '02-1')"));
            },
            .remove = {.button = "Btn_SubDel",
                       .prepare = [](F &, QWidget *w) {
                           // Loading operator 900 comes first, so that the family grid holds that
                           // operator's rows before one of them is chosen.
                           F::loadRowOf(w, "Grid_Consul", QStringLiteral("900"));
                           auto *pages = qobject_cast<QTabWidget *>(F::child(w, "PC_SubDetail"));
                           auto *family = qobject_cast<QAbstractItemView *>(F::child(w, "Grid_Education"));
                           // If the tab pages or the family grid is not found, or is not of the
                           // type cast to, nothing is chosen. The count check is then left to show
                           // whether anything was deleted.
                           if (!pages || !family) return;
                           // The family grid's page is made current. Its row 0, column 0 is then
                           // made current, and that row is the only family row seeded.
                           pages->setCurrentWidget(family);
                           family->setCurrentIndex(family->model()->index(0, 0));
                       },
                       .check = QStringLiteral("select count(*) from EDUCATION"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
        },
        {
            .className = "TfmCarMemo",
            .what = "",
            .seed = [](F &f) { f.exec(QStringLiteral("insert into CarMemo (CarMent) values ('오늘은 점검일')")); },
            .change = {.button = "BtnESave",
                       .prepare = [](F &, QWidget *w) { F::typeInto(w, "Memo1", QStringLiteral("내일은 휴무")); },
                       .check = QStringLiteral("select CarMent from CarMemo"),
                       .expected = QStringLiteral("내일은 휴무"),
                       .done = QStringLiteral("저장하였습니다.")},
        },
        oilList("repair shops", kFixButtons, "GridFixCom", "EdFixCom", "EdFixTel", QStringLiteral("CarFixCom"),
                QStringLiteral("DOCUMENT"), QStringLiteral("TEL"), QStringLiteral("031-777")),
        oilList("filling stations", kOilComButtons, "GridOilCom", "EdOilCom", "EdOilTel", QStringLiteral("CarOilCom"),
                QStringLiteral("DOCUMENT"), QStringLiteral("TEL"), QStringLiteral("031-777")),
        oilList("fuel prices", kFuelButtons, "GridOil", "EdOil", "CeDanGa", QStringLiteral("Oil"), QStringLiteral("OIL"),
                QStringLiteral("DANGA"), QStringLiteral("1750")),
        codeList("TFmBaseSet", QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT")),
        codeList("TFmCarGubun", QStringLiteral("CarGubun"), QStringLiteral("GUBUN")),
        codeList("TFmCarFeeList", QStringLiteral("CarFeeList"), QStringLiteral("FEELIST")),
        codeList("TFmCarPayList", QStringLiteral("CarPayList"), QStringLiteral("FEELIST")),
    };
}

} // namespace qz::test
