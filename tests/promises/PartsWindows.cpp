// The parts windows' writes.

#include "SavingWindows.h"

#include "parts/FMBupum.h"
#include "parts/PartLine.h"
#include "platform/ui/PickList.h"

#include <QComboBox>
#include <QLineEdit>

namespace qz::test {

namespace {

using F = SavingWindowsFixture;

// The day the parts windows search when they open, and the parts link of its first repair.
const QString kPartsDay = kToday.toString(Qt::ISODate);
// With kToday on 2026-03-02, for example, this is "2026-03-02-00001", the same day-then-serial
// form as the supplier key "2026-03-01-00001" used below.
const QString kPartsLink = kPartsDay + QStringLiteral("-00001");

// Finds the child by object name and clicks it only if it is a button; settle runs in either case,
// so a missing button is silent here and shows up only when the write's own check fails.
void pressPartsButton(QWidget *window, const char *name) {
    if (auto *b = qobject_cast<QAbstractButton *>(F::child(window, name))) QTest::mouseClick(b, Qt::LeftButton);
    settle();
}

// A class chosen in a class box, typed as the input method commits it.
void chooseClassIn(QWidget *window, const char *box, const QString &cls) {
    // A box that is not a combo box is skipped without a failure, which leaves the class unchosen
    // for the check to catch.
    auto *b = qobject_cast<QComboBox *>(F::child(window, box));
    if (!b) return;
    // Focus first and select all of the line edit's text, so the typed class replaces what the box
    // shows instead of being appended to it.
    b->setFocus();
    b->lineEdit()->selectAll();
    typeText(b->lineEdit(), cls);
}

// The key of the list's first row (rows keyed by a number the database gave).
QString firstKey(QWidget *window, const char *list) {
    // Gives an empty key when the list is missing or empty; otherwise the key of row 0 comes from
    // the grid's model.
    auto *grid = qobject_cast<qz::ui::DataGrid *>(F::child(window, list));
    return grid && grid->rowCount() > 0 ? grid->model()->key(0) : QString();
}

// One car, the class 엔진, one supplier and the part A-1 (오일필터, size F-10, price 1200); the
// TFmPumMok case counts Bupum rows against this one part, so its add expects 2 and its remove 0.
void seedParts(F &f) {
    f.makeCar(kCar, QStringLiteral("크레인"));
    f.makeClass(QStringLiteral("엔진"));
    f.makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("두리상사"));
    f.makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 1200);
}

// The parts issue of a repair of the day with one part issued, as the repair window opens it.
QWidget *openIssue(F &f) {
    // The query has no where clause, so it relies on the seed having made exactly one repair, as
    // the TFMBupum seed does with makeRepair.
    const qint64 fixId = f.stored(QStringLiteral("select FIXID from CarFix")).toLongLong();
    // The arguments carry the repair's id, its parts link, the day and the car, so the issue
    // window opens on the repair the seed made.
    QWidget *w = MakeTableWindow(QStringLiteral("TFMBupum"), {{QStringLiteral("fixId"), fixId},
                                                              {QStringLiteral("partsLink"), kPartsLink},
                                                              {QStringLiteral("workDay"), kPartsDay},
                                                              {QStringLiteral("carNo"), kCar}});
    // EXPECT rather than ASSERT, because ASSERT_* returns from the enclosing function and so works
    // only in functions that return void.
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    // Shown and settled before it is returned, so every prepare lambda acts on a window that is
    // already on screen.
    f.showWindow(w);
    settle();
    return w;
}

} // namespace

// Each entry names its window, how to seed it, and for add, change and remove the button, a
// prepare step, a check query and the result that query must give; each remove answers one
// question.
QList<SavingWindow> PartsSavingWindows() {
    return {
        {
            .className = "TFmPumMok",
            .what = "",
            .seed = seedParts,
            .add = {.button = "Btn_Insert",
                    .prepare = [](F &, QWidget *w) {
                        // The form is cleared before class, code and name are typed, so the add
                        // works only from the values typed here.
                        pressPartsButton(w, "BtnClear");
                        chooseClassIn(w, "BunLuBox", QStringLiteral("엔진"));
                        F::typeInto(w, "CodeEdit", QStringLiteral("C-1"));
                        F::typeInto(w, "SangPumEdit", QStringLiteral("점화플러그"));
                    },
                    .check = QStringLiteral("select count(*) from Bupum"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "Btn_Edit",
                       .prepare = [](F &, QWidget *w) {
                           // The change loads A-1's row into the fields instead of only selecting
                           // it as the remove does; MAEIPGA is then read without a where clause,
                           // which the single seeded part allows.
                           F::loadRowOf(w, "SangPumGrid", QStringLiteral("A-1"));
                           F::typeInto(w, "MaeIbEdit", QStringLiteral("1500"));
                       },
                       .check = QStringLiteral("select MAEIPGA from Bupum"),
                       .expected = QStringLiteral("1500")},
            .remove = {.button = "Btn_Del",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "SangPumGrid", QStringLiteral("A-1")); },
                       .check = QStringLiteral("select count(*) from Bupum"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "SangPumGrid",
            .otherPcChanges = QStringLiteral("update Bupum set PROJAEGO=7"),
            .otherPcDeletes = QStringLiteral("delete from Bupum"),
        },
        {
            .className = "TFmCodeAdd",
            .what = "",
            .seed = [](F &f) { f.makeClass(QStringLiteral("엔진")); },
            .add = {.button = "BtnSave",
                    .prepare = [](F &, QWidget *w) { F::typeInto(w, "EdBupumClass", QStringLiteral("제동")); },
                    .check = QStringLiteral("select count(*) from BupumClass"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "BtnEdit",
                       .prepare = [](F &, QWidget *w) {
                           // The class row is selected and its name is retyped; with one class
                           // seeded, the unfiltered check reads back 엔진부품.
                           F::chooseRowOf(w, "DBGrid1", QStringLiteral("엔진"));
                           F::typeInto(w, "EdBupumClass", QStringLiteral("엔진부품"));
                       },
                       .check = QStringLiteral("select BUPUMCLASS from BupumClass"),
                       .expected = QStringLiteral("엔진부품")},
            .remove = {.button = "BtnDel",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "DBGrid1", QStringLiteral("엔진")); },
                       .check = QStringLiteral("select count(*) from BupumClass"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
        },
        {
            .className = "TFmUpChe",
            .what = "",
            .seed = [](F &f) {
                // The supplier is seeded with an office phone; the change later types only a fax
                // and checks FAX, so the loaded phone must survive the save.
                f.makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("두리상사"), QStringLiteral("02-111-1111"));
            },
            .add = {.button = "AddBtn",
                    .prepare = [](F &, QWidget *w) {
                        pressPartsButton(w, "BtnClear");
                        F::typeInto(w, "KeraeEdit", QStringLiteral("한빛부품"));
                        F::typeInto(w, "EdOfficeTel", QStringLiteral("031-222-2222"));
                    },
                    .check = QStringLiteral("select count(*) from BupumCom"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "SaveBtn",
                       .prepare = [](F &, QWidget *w) {
                           F::loadRowOf(w, "GridUpChe", QStringLiteral("2026-03-01-00001"));
                           F::typeInto(w, "EdOfficeFax", QStringLiteral("02-111-1112"));
                       },
                       .check = QStringLiteral("select FAX from BupumCom"),
                       .expected = QStringLiteral("02-111-1112")},
            .remove = {.button = "DelBtn",
                       .prepare = [](F &, QWidget *w) {
                           F::chooseRowOf(w, "GridUpChe", QStringLiteral("2026-03-01-00001"));
                       },
                       .check = QStringLiteral("select count(*) from BupumCom"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridUpChe",
            .otherPcChanges = QStringLiteral("update BupumCom set ADDR='서울'"),
            .otherPcDeletes = QStringLiteral("delete from BupumCom"),
        },
        {
            .className = "TFMJubsu",
            .what = "",
            .seed = [](F &f) {
                seedParts(f);
                // Order 900 is bound to kPartsDay through :P1, so it lies on the day the window
                // searches when it opens and appears in GridJubsu for loadRowOf to find.
                f.exec(QStringLiteral("insert into BupumOrder (ORDERID, WORKDAY, CUSTNO, CUSTCOM, SBUNRYU, SCODE, SNAME, SSIZE, "
                                      "SDANGA, SNUM, SKEUM) values (900, :P1, '2026-03-01-00001', '두리상사', '엔진', 'A-1', "
                                      "'오일필터', 'F-10', 1200, 1, 1200)"),
                       {kPartsDay});
            },
            // The line loaded, bought once more.
            .add = {.button = "BtnSave",
                    .prepare = [](F &, QWidget *w) {
                        F::loadRowOf(w, "GridJubsu", QStringLiteral("900"));
                        F::typeInto(w, "EdNum", QStringLiteral("2"));
                    },
                    .check = QStringLiteral("select count(*) from BupumOrder"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "Btn_Edit",
                       .prepare = [](F &, QWidget *w) {
                           F::loadRowOf(w, "GridJubsu", QStringLiteral("900"));
                           F::typeInto(w, "EdNum", QStringLiteral("3"));
                       },
                       .check = QStringLiteral("select SNUM from BupumOrder"),
                       .expected = QStringLiteral("3")},
            .remove = {.button = "BtnDel",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "GridJubsu", QStringLiteral("900")); },
                       .check = QStringLiteral("select count(*) from BupumOrder"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridJubsu",
            .otherPcChanges = QStringLiteral("update BupumOrder set SDANGA=1300"),
            .otherPcDeletes = QStringLiteral("delete from BupumOrder"),
        },
        {
            .className = "TFMBupum",
            .what = "",
            .seed = [](F &f) {
                // One repair of the day with link kPartsLink and one issue of A-1 with quantity 1,
                // so the add expects a BupumUse count of 2 and the remove expects 0.
                seedParts(f);
                f.makeRepair(kPartsDay, kCar, kPartsLink);
                f.makeIssue(kPartsDay, kPartsLink, QStringLiteral("A-1"), 1);
            },
            .open = openIssue,
            // A part picked by its name, issued once more.
            .add = {.button = "BtnSave",
                    .prepare = [](F &, QWidget *w) {
                        // The cast reaches the issue window's own members; ASSERT_NE in this void
                        // lambda returns from prepare if the window is of another class.
                        auto *issue = qobject_cast<TFMBupum *>(w);
                        ASSERT_NE(issue, nullptr);
                        // The class box is set to PartLine::AllClasses() before 오일필터 is picked by
                        // its name from the line's part list.
                        F::chooseClass(issue->CbHighClass, PartLine::AllClasses());
                        F::pick(issue->Line()->partList(), QStringLiteral("오일필터"));
                        F::typeInto(w, "EdNum", QStringLiteral("2"));
                    },
                    .check = QStringLiteral("select count(*) from BupumUse"),
                    .expected = QStringLiteral("2")},
            .change = {.button = "Btn_Edit",
                       .prepare = [](F &, QWidget *w) {
                           // The key is read when prepare runs, because the issue row's number
                           // comes from the database and is not known when the table is written.
                           F::loadRowOf(w, "GridJubsu", firstKey(w, "GridJubsu"));
                           F::typeInto(w, "EdNum", QStringLiteral("3"));
                       },
                       .check = QStringLiteral("select SNUM from BupumUse"),
                       .expected = QStringLiteral("3")},
            .remove = {.button = "BtnDel",
                       .prepare = [](F &, QWidget *w) { F::chooseRowOf(w, "GridJubsu", firstKey(w, "GridJubsu")); },
                       .check = QStringLiteral("select count(*) from BupumUse"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "GridJubsu",
            .otherPcChanges = QStringLiteral("update BupumUse set SDANGA=1300"),
            .otherPcDeletes = QStringLiteral("delete from BupumUse"),
        },
    };
}

} // namespace qz::test
