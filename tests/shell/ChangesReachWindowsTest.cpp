// A save in one window reaches every other window that shows what it changed, by
// itself: the window that writes is driven through its buttons, the window that
// shows is open (or hidden, and shown again), and what it shows afterwards is read
// from its own widgets.

#include "parts/PartsFixture.h"

#include "accounts/FmCarAcc.h"
#include "accounts/FmCarPay.h"
#include "accounts/FmTotal.h"
#include "accounts/FmTotalBiz.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/StatisticsForm.h"
#include "fleet/FmBoHeom.h"
#include "fleet/FmCarAlarm.h"
#include "fleet/FmCarFee.h"
#include "fleet/FmCarFix.h"
#include "fleet/FmExpirCheck.h"
#include "fleet/InsuranceContractPanel.h"
#include "parts/FMBupum.h"
#include "parts/FMJubsu.h"
#include "parts/FmCodeAdd.h"
#include "parts/FmJaeKo.h"
#include "parts/PartLine.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "registers/CarCheckPanel.h"
#include "registers/FmCarAdd.h"
#include "registers/FmCodeLists.h"

#include <QButtonGroup>
#include <QComboBox>

#include <algorithm>
#include <functional>

namespace {

using qz::test::kCar;
using qz::test::kDay;
using qz::test::typeDate;
using qz::ui::MessageBox;

const QString kClient = QStringLiteral("대한건설");

class ChangesReachWindows;

// One pair: the window that shows (opened as the user has it), what it shows of the
// change, and the save in the window that writes.
struct Pair {
    // Printed by PrintTo as the case's name, with " (hidden)" added for the hidden case.
    const char *name;
    // Writes the rows the pair needs straight into the database, before any window is opened.
    std::function<void(ChangesReachWindows &)> seed;
    // Shows the viewer and, where it needs one, runs its search, then returns it. The test body
    // never closes it.
    std::function<QWidget *(ChangesReachWindows &)> openViewer;
    // Reduces what the viewer's widgets show to one string, so that it can be compared with before
    // and after.
    std::function<QString(QWidget *)> shows;
    // Drives the writing window through its buttons and closes it again.
    std::function<void(ChangesReachWindows &)> save;
    // What shows must return right after the viewer opens, and after the save has settled and the
    // viewer is shown.
    QString before, after;
};

struct Case {
    // Points into kPairs, an array of static storage, so the pointer stays valid for every case.
    const Pair *pair;
    bool hidden;   // the viewer is hidden while the save runs and shown again after it
};

// gtest finds this overload by argument-dependent lookup in the same namespace, and uses it to
// print a case in test names and failure messages.
void PrintTo(const Case &c, std::ostream *os) { *os << c.pair->name << (c.hidden ? " (hidden)" : ""); }

// The fixture the table of pairs is written against. The test suite itself is the subclass
// declared after kPairs.
class ChangesReachWindows : public qz::test::PartsFixture, public ::testing::WithParamInterface<Case> {
public:
    // The fixtures' builders and moves, for the table of pairs.
    using PartsFixture::makeClass;
    using PartsFixture::makePart;
    using PartsFixture::makeRepair;
    using PartsFixture::showWindow;
    using FleetFixture::makeCar;
    using FleetFixture::makeCode;
    using FleetFixture::openWindow;
    using DispatchFixture::click;
    using DispatchFixture::enter;
    using DispatchFixture::exec;
    using DispatchFixture::makeClient;
    using DispatchFixture::makeDispatch;
    using DispatchFixture::makeWorkTime;
    using DispatchFixture::shown;
    using DispatchFixture::type;

    // The base setup runs first, so the ini value below is set before any window of a case is
    // made.
    void SetUp() override {
        PartsFixture::SetUp();
        // The inspection periods and the cost windows' menus are shown.
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    }

    // A window that writes: shown, driven, closed again.
    template <class W>
    W *writer(W *w) {
        // Passes the window through showWindow unchanged. The template keeps the concrete window
        // type, so callers reach its widgets without a cast.
        return showWindow(w);
    }
    void close(QWidget *w) {
        // Dropped from the fixture's list before it is deleted, so the list keeps no entry for a
        // window that is gone. Only writers are closed this way.
        windows.removeAll(QPointer<QWidget>(w));
        delete w;
    }

    void makeAlarmRule(const QString &name, const QString &link, const QString &due) {
        // The rule's name and what it follows (GuBun) go into Alarm. The vehicle's rule goes into
        // CarAlarm, with fixed literals for its way and basis.
        exec(QStringLiteral("insert into Alarm (AlarmName, GuBun) values (:P1, :P2)"), {name, link});
        // P3 is bound once and used twice, so the due date is both RealValue and RunValue.
        exec(QStringLiteral("insert into CarAlarm (CarNo, AlarmName, AlarmWay, GiJun, GiJunValue, RealValue, BeforeValue, "
                            "RunValue, AlarmFree) values (:P1, :P2, '일자', '당일', ' ', :P3, 0, :P3, 0)"),
             {kCar, name, due});
    }
    void makePeriod(const QString &start, const QString &end) {
        // A single period with sequence 1 for kCar, with a fixed place, as the inspection pairs
        // need it.
        exec(QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) values (1, :P1, :P2, :P3, '화성')"),
             {kCar, start, end});
    }

    // The alarm rules window on the vehicle.
    TFmCarAlarm *alarmRules() {
        // The rules window opened as the user finds it, with no search run.
        auto *w = showWindow(new TFmCarAlarm);
        // EXPECT, not ASSERT: if kCar cannot be selected, the case still goes on and fails where
        // the viewer is read.
        EXPECT_TRUE(w->GridCar->locateKey(kCar));
        return w;
    }
    // A client's line of a balances window, as the user searched it.
    static QString lineOf(const TFmOutstanding *w, const QString &name) {
        // Rows are matched on column 0 by exact text. Columns 1 to 3 are read as money and joined
        // with '|', for example "1000|300|700". With no matching row the result is an empty
        // string.
        const qz::ui::GridModel *m = w->GridJaeKo->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->cell(r, 0).asText() == name)
                return QStringLiteral("%1|%2|%3").arg(m->cell(r, 1).asMoney()).arg(m->cell(r, 2).asMoney()).arg(m->cell(r, 3).asMoney());
        return QString();
    }
    static QString column(const qz::ui::DataGrid *grid, const QString &field) {
        QStringList out;
        // Each value is trimmed, so padded text columns compare by content. An empty grid gives an
        // empty string, which is why the repair pair expects "|" before the issue.
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->model()->field(r, field).asText().trimmed();
        return out.join(u',');
    }
    // The same in order, where the window's own order leaves rows of one day as they come.
    static QString sortedColumn(const qz::ui::DataGrid *grid, const QString &field) {
        // SkipEmptyParts makes an empty column sort to an empty string rather than to one empty
        // item.
        QStringList out = column(grid, field).split(u',', Qt::SkipEmptyParts);
        // The sort is by text, not by number. "100" comes before "450000" because '1' sorts before
        // '4'.
        std::sort(out.begin(), out.end());
        return out.join(u',');
    }
    static QString items(const QComboBox *box) {
        QStringList out;
        // Only the list items are joined. The text typed into an editable box is read apart, with
        // currentText().
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out.join(u',');
    }

    // The writers.
    void saveContract() {
        auto *w = writer(new TFmBoHeom);
        // The vehicle number is set directly, while the contract day is typed. The search then
        // loads that vehicle and day before the period is entered.
        w->Contract->EdCarNo->setText(kCar);
        typeDate(w->Contract->DeGyeYakDay, QStringLiteral("2024-01-05"));
        click(w->BtnSearch);
        typeDate(w->Contract->DeGiGan1, QStringLiteral("2024-01-01"));
        // The end of this period is what the insurance pair expects afterwards: the rule's
        // REALVALUE moves from 2023-12-31 to 2024-12-31, and the window's expiry box shows
        // 2024-12-31.
        typeDate(w->Contract->DeGiGan2, QStringLiteral("2024-12-31"));
        type(w->Contract->EdInSuCompany, QStringLiteral("한빛화재"));
        // Picks the first choice of the first coverage group, then types its amount.
        w->Contract->RgCoverage[0]->setItemIndex(0);
        type(w->Contract->CeCoverage[0], QStringLiteral("1200000"));
        MessageBox::Script::queueYes();   // the rules that wait for the expiry move to it
        click(w->btnSave);
        // The last message the save showed must be the one for an added contract. A save that
        // failed with a message would fail here.
        EXPECT_EQ(shown().last(), QStringLiteral("추가하였습니다."));
        close(w);
    }
    void saveInspectionPeriod() {
        auto *w = writer(new TFmCarAdd);
        // The period is saved on the selected vehicle, so kCar must be found first.
        EXPECT_TRUE(w->GridCar->locateKey(kCar));
        typeDate(w->Periods->DeStartDay, QStringLiteral("2024-07-01"));
        // This new end day is what the alarm rule, the expiry list and the inspection box all show
        // afterwards.
        typeDate(w->Periods->DeEndDay, QStringLiteral("2025-06-30"));
        MessageBox::Script::queueYes();   // the inspection alarm moves to the new end day
        click(w->Periods->btnASave);
        close(w);
    }
    void saveVehicle() {
        auto *w = writer(new TFmCarAdd);
        // Clears the register's form, so that the save below adds a new vehicle instead of
        // changing kCar.
        click(w->BtnClear2);
        type(w->EdCarNo, QStringLiteral("서울12가3456"));
        type(w->edBoss, QStringLiteral("홍길동"));
        // Afterwards the alarm rules' vehicle grid lists both numbers, and its current key stays
        // on the vehicle it was on.
        click(w->BtnASave2);
        close(w);
    }
    void saveDispatch() {
        auto *w = new TFmCarRun;
        // The day is set before the window is shown, so it opens on kDay; kDay is also where the
        // seeded dispatch lies.
        w->DeStartDay->setDateText(kDay);
        writer(w);
        // The save goes through the window's Panel3 entry panel, the same one the work time pair
        // reads its box from.
        TDispatchEntry *e = w->Panel3;
        // Clears the entry panel, so that the save adds a new row beside the seeded one of 100.
        click(e->BtnClear);
        type(e->EdEnterName, kClient);
        type(e->cbJobTime->lineEdit(), QStringLiteral("1일"));
        type(e->EdJobSpot, QStringLiteral("판교 현장"));
        type(e->EdJobDetail, QStringLiteral("철골 양중"));
        type(e->EdCarNo, kCar);
        // 450000 is the amount the other windows show afterwards: the statistics add a row (100 to
        // 100,450000), the ledger's outstanding becomes 100 + 450000 = 450100, and the balances go
        // from 110 to 450110.
        enter(e->ceReqKeum, QStringLiteral("450000"));
        click(e->btnASave);
        close(w);
    }
    void saveCollection() {
        auto *w = writer(new TFmCarAcc);
        // The start of kClient opens the client lookup, and the lookup must be open for the Return
        // below to pick from it.
        enter(w->EdCarNo, QStringLiteral("대한"));
        EXPECT_TRUE(w->ClientLookup->isOpen());
        // Return on the lookup's grid takes its current row as the client.
        QTest::keyClick(w->ClientLookup->grid()->view(), Qt::Key_Return);
        typeDate(w->DeWorkDay, kDay);
        // The balances line then shows 300 collected, and the remainder falls from 1000 to 700.
        type(w->ceSuKeum, QStringLiteral("300"));
        click(w->btnASave);
        close(w);
    }
    void issuePart() {
        // The repair row made by makeRepair in the seed. scalar returns the first FIXID, and the
        // seed writes just one.
        const qint64 repair = app.scalar(QStringLiteral("select FIXID from CarFix")).toLongLong();
        // The issue window opens bound to that repair, on kDay and for kCar.
        auto *w = writer(new TFMBupum(IssueTarget{repair, QString(), kDay, kCar}));
        chooseClass(w->CbHighClass, PartLine::AllClasses());
        pick(w->Line()->partList(), QStringLiteral("필터"));
        // Two of the ten in stock: the stock list drops from 10 to 8, and the repair window shows
        // the part with quantity 2.
        type(w->EdNum, QStringLiteral("2"));
        click(w->BtnSave);
        close(w);
    }
    template <class W>
    void addCodeListEntry(const QString &name) {
        auto *w = writer(new W);
        type(w->Ed_Consul, name);
        click(w->Btn_ConSulSave);
        close(w);
    }
    void addPartClass(const QString &name) {
        // Adds a part class through the code window. The purchases window's class box must then
        // list it after its all-classes entry.
        auto *w = writer(new TFmCodeAdd);
        type(w->EdBupumClass, name);
        click(w->BtnSave);
        close(w);
    }
};

// Each pair becomes two cases in allCases: the viewer stays visible, or it is hidden during the
// save.
const Pair kPairs[] = {
    {"insurance -> alarm rules",
     [](ChangesReachWindows &t) {
         t.makeCar(kCar, QStringLiteral("크레인"));
         // No contract exists yet, so the window's expiry box starts empty while the rule's date
         // is 2023-12-31, giving the before "|2023-12-31".
         t.makeAlarmRule(QStringLiteral("보험만기"), QStringLiteral("만기일"), QStringLiteral("2023-12-31"));
     },
     [](ChangesReachWindows &t) -> QWidget * { return t.alarmRules(); },
     [](QWidget *v) {
         auto *w = static_cast<TFmCarAlarm *>(v);
         return w->EdBoHeomDate->text() + u'|' + ChangesReachWindows::column(w->GridCarAlarm, QStringLiteral("REALVALUE"));
     },
     [](ChangesReachWindows &t) { t.saveContract(); }, QStringLiteral("|2023-12-31"), QStringLiteral("2024-12-31|2024-12-31")},

    {"inspection period -> alarm rules",
     [](ChangesReachWindows &t) {
         t.makeCar(kCar, QStringLiteral("크레인"));
         // The old period ends on the same day the rule's due date holds, so both halves of before
         // read 2024-06-30.
         t.makePeriod(QStringLiteral("2023-07-01"), QStringLiteral("2024-06-30"));
         t.makeAlarmRule(QStringLiteral("정기검사"), QStringLiteral("검사일"), QStringLiteral("2024-06-30"));
     },
     [](ChangesReachWindows &t) -> QWidget * { return t.alarmRules(); },
     [](QWidget *v) {
         auto *w = static_cast<TFmCarAlarm *>(v);
         return w->EdGumsaDate->text() + u'|' + ChangesReachWindows::column(w->GridCarAlarm, QStringLiteral("REALVALUE"));
     },
     [](ChangesReachWindows &t) { t.saveInspectionPeriod(); }, QStringLiteral("2024-06-30|2024-06-30"),
     QStringLiteral("2025-06-30|2025-06-30")},

    {"inspection period -> expiry list",
     [](ChangesReachWindows &t) {
         t.makeCar(kCar, QStringLiteral("크레인"));
         t.makePeriod(QStringLiteral("2023-07-01"), QStringLiteral("2024-06-30"));
     },
     [](ChangesReachWindows &t) -> QWidget * {
         // The expiry list opened with the "GUMSA" argument, for inspection periods.
         auto *w = t.showWindow(new TFmExpirCheck(QStringLiteral("GUMSA")));
         // The range covers both the old end day and the new one, so after the save the single row
         // moves to 2025-06-30 instead of leaving the list.
         typeDate(w->EdDay1, QStringLiteral("2024-01-01"));
         typeDate(w->EdDay2, QStringLiteral("2025-12-31"));
         t.click(w->btnPreview);
         return w;
     },
     [](QWidget *v) { return ChangesReachWindows::column(static_cast<TFmExpirCheck *>(v)->DgSafe, QStringLiteral("ENDDAY")); },
     [](ChangesReachWindows &t) { t.saveInspectionPeriod(); }, QStringLiteral("2024-06-30"), QStringLiteral("2025-06-30")},

    {"vehicle register -> the vehicles the alarm rules offer",
     [](ChangesReachWindows &t) { t.makeCar(kCar, QStringLiteral("크레인")); },
     [](ChangesReachWindows &t) -> QWidget * { return t.alarmRules(); },
     [](QWidget *v) {
         auto *w = static_cast<TFmCarAlarm *>(v);
         // All vehicle numbers in the grid, then '@' and the selected one. This shows both that
         // the new vehicle appears and that the selection was kept.
         return ChangesReachWindows::column(w->GridCar, QStringLiteral("CARNO")) + u'@' + w->GridCar->currentKey();
     },
     [](ChangesReachWindows &t) { t.saveVehicle(); }, kCar + u'@' + kCar,
     QStringLiteral("경기12가3456,서울12가3456@경기12가3456")},

    {"dispatch row -> statistics",
     [](ChangesReachWindows &t) {
         t.makeClient(kClient, QStringLiteral("2026-01-02-00001"));
         // One dispatch row of 100 on kDay for the client. This is the row each dispatch pair's
         // viewer shows before the save.
         t.makeDispatch(kDay, kClient, 100);
     },
     [](ChangesReachWindows &t) -> QWidget * {
         auto *w = t.showWindow(new TFmFixPrint);
         // Both ends of the search are kDay, so the dispatch saved on kDay falls inside it.
         typeDate(w->Form->DeGiGan1, kDay);
         typeDate(w->Form->DeGiGan2, kDay);
         t.click(w->Form->btnPreview);
         return w;
     },
     [](QWidget *v) { return ChangesReachWindows::column(static_cast<TFmFixPrint *>(v)->Form->GridCarFix, QStringLiteral("REQKEUM")); },
     [](ChangesReachWindows &t) { t.saveDispatch(); }, QStringLiteral("100"), QStringLiteral("100,450000")},

    {"dispatch row -> collections ledger",
     [](ChangesReachWindows &t) {
         t.makeClient(kClient, QStringLiteral("2026-01-02-00001"));
         t.makeDispatch(kDay, kClient, 100);
     },
     [](ChangesReachWindows &t) -> QWidget * {
         auto *w = t.showWindow(new TFmCarAcc);
         t.enter(w->EdCarNo, QStringLiteral("대한"));
         // Picks the client from the lookup, so the ledger shows that client's rows.
         QTest::keyClick(w->ClientLookup->grid()->view(), Qt::Key_Return);
         return w;
     },
     [](QWidget *v) {
         auto *w = static_cast<TFmCarAcc *>(v);
         // The rows are sorted, since both dispatches lie on kDay. The outstanding amount follows
         // after '|'.
         return ChangesReachWindows::sortedColumn(w->DBGridEh1, QStringLiteral("REQKEUM")) + u'|'
                + QString::number(w->ceMisuKeum->value());
     },
     [](ChangesReachWindows &t) { t.saveDispatch(); }, QStringLiteral("100|100"), QStringLiteral("100,450000|450100")},

    {"dispatch row -> balances",
     [](ChangesReachWindows &t) {
         t.makeClient(kClient, QStringLiteral("2026-01-02-00001"));
         t.makeDispatch(kDay, kClient, 100);
     },
     [](ChangesReachWindows &t) -> QWidget * { return t.showWindow(new TFmTotalBiz); },
     [](QWidget *v) { return ChangesReachWindows::lineOf(static_cast<TFmOutstanding *>(v), kClient); },
     [](ChangesReachWindows &t) { t.saveDispatch(); }, QStringLiteral("110|0|110"), QStringLiteral("450110|0|450110")},

    {"collection -> balances",
     [](ChangesReachWindows &t) {
         t.makeClient(kClient, QStringLiteral("2026-01-02-00001"));
         t.makeDispatch(kDay, kClient, 1000);
     },
     [](ChangesReachWindows &t) -> QWidget * { return t.showWindow(new TFmTotal); },
     [](QWidget *v) { return ChangesReachWindows::lineOf(static_cast<TFmOutstanding *>(v), kClient); },
     [](ChangesReachWindows &t) { t.saveCollection(); }, QStringLiteral("1000|0|1000"), QStringLiteral("1000|300|700")},

    {"part issue -> stock list",
     [](ChangesReachWindows &t) {
         t.makeCar(kCar, QStringLiteral("크레인"));
         t.makeClass(QStringLiteral("엔진"));
         t.makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 15000, {}, 10);
         // The repair the part is issued to; issuePart reads its FIXID.
         t.makeRepair(kDay, kCar);
     },
     [](ChangesReachWindows &t) -> QWidget * {
         auto *w = t.showWindow(new TFmJaeKo);
         // Stock as of kDay, the day the issue is made.
         typeDate(w->DateEdit, kDay);
         t.click(w->SearchBtn);
         return w;
     },
     [](QWidget *v) { return ChangesReachWindows::column(static_cast<TFmJaeKo *>(v)->GridJaeKo, QStringLiteral("현재재고")); },
     [](ChangesReachWindows &t) { t.issuePart(); }, QStringLiteral("10"), QStringLiteral("8")},

    {"part issue -> repair window",
     [](ChangesReachWindows &t) {
         t.makeCar(kCar, QStringLiteral("크레인"));
         t.makeClass(QStringLiteral("엔진"));
         t.makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 15000, {}, 10);
         t.makeRepair(kDay, kCar);
     },
     [](ChangesReachWindows &t) -> QWidget * { return t.openWindow<TFmCarFix>(kDay); },
     [](QWidget *v) {
         auto *w = static_cast<TFmCarFix *>(v);
         return ChangesReachWindows::column(w->DBGridEh1, QStringLiteral("SNAME")) + u'|'
                + ChangesReachWindows::column(w->DBGridEh1, QStringLiteral("SNUM"));
     },
     [](ChangesReachWindows &t) { t.issuePart(); }, QStringLiteral("|"), QStringLiteral("오일필터|2")},

    {"work time classes -> the daily dispatch window's box",
     [](ChangesReachWindows &t) { t.makeWorkTime(QStringLiteral("1일")); },
     [](ChangesReachWindows &t) -> QWidget * {
         auto *w = new TFmCarRun;
         w->DeStartDay->setDateText(kDay);
         t.showWindow(w);
         t.type(w->Panel3->cbJobTime->lineEdit(), QStringLiteral("1일"));   // typed, not yet saved
         return w;
     },
     [](QWidget *v) {
         auto *w = static_cast<TFmCarRun *>(v);
         // The box's items, then '@' and its current text. The class added elsewhere must appear
         // without losing what the user typed.
         return ChangesReachWindows::items(w->Panel3->cbJobTime) + u'@' + w->Panel3->cbJobTime->currentText();
     },
     [](ChangesReachWindows &t) { t.addCodeListEntry<TFmCarGubun>(QStringLiteral("야간")); }, QStringLiteral("1일@1일"),
     QStringLiteral("1일,야간@1일")},

    {"expense items -> the other expenses window's box",
     [](ChangesReachWindows &t) { t.makeCode(QStringLiteral("CarFeeList"), QStringLiteral("FeeList"), QStringLiteral("자동차세")); },
     [](ChangesReachWindows &t) -> QWidget * { return t.openWindow<TFmCarFee>(kDay); },
     [](QWidget *v) { return static_cast<TFmCarFee *>(v)->CbFeeList->items().join(u','); },
     [](ChangesReachWindows &t) { t.addCodeListEntry<TFmCarFeeList>(QStringLiteral("과태료")); }, QStringLiteral("자동차세"),
     QStringLiteral("과태료,자동차세")},

    {"payment items -> the monthly payment items' box",
     [](ChangesReachWindows &t) { t.makeCode(QStringLiteral("CarPayList"), QStringLiteral("FeeList"), QStringLiteral("유류대")); },
     [](ChangesReachWindows &t) -> QWidget * { return t.showWindow(new TFmCarPay); },
     [](QWidget *v) { return static_cast<TFmCarPay *>(v)->CbFeeList->items().join(u','); },
     [](ChangesReachWindows &t) { t.addCodeListEntry<TFmCarPayList>(QStringLiteral("가불금")); }, QStringLiteral("유류대"),
     QStringLiteral("가불금,유류대")},

    {"part classes -> the purchases window's box",
     [](ChangesReachWindows &t) { t.makeClass(QStringLiteral("엔진")); },
     [](ChangesReachWindows &t) -> QWidget * { return t.showWindow(new TFMJubsu); },
     [](QWidget *v) { return static_cast<TFMJubsu *>(v)->CbHighClass->items().join(u','); },
     [](ChangesReachWindows &t) { t.addPartClass(QStringLiteral("제동")); }, PartLine::AllClasses() + QStringLiteral(",엔진"),
     PartLine::AllClasses() + QStringLiteral(",엔진,제동")},
};

// An empty subclass, so the suite is named ChangesReachWindowsTest while Pair still refers to the
// fixture declared before the table.
class ChangesReachWindowsTest : public ChangesReachWindows {};

TEST_P(ChangesReachWindowsTest, WhatASaveChangedShowsInTheOtherWindow) {
    const Pair &p = *GetParam().pair;
    p.seed(*this);
    QWidget *viewer = p.openViewer(*this);
    // ASSERT: a viewer that does not show the seed stops the case before anything is saved.
    ASSERT_EQ(p.shows(viewer), p.before);
    // Opening the viewer must not raise a message. Any message that was shown is printed with the
    // failure.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // Hidden only after the first reading, so the seed is checked on a visible window in both
    // cases.
    if (GetParam().hidden) viewer->hide();

    p.save(*this);
    // Lets events queued by the save run before the viewer is read.
    qz::test::settle();
    if (GetParam().hidden) {
        // While hidden, the viewer must still show the old state. The change has to reach it when
        // it is shown again, checked by the expectation after show().
        EXPECT_EQ(p.shows(viewer), p.before) << "a hidden window reads nothing";
        viewer->show();
    }
    EXPECT_EQ(p.shows(viewer), p.after);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Pair &p : kPairs)
        for (bool hidden : {false, true}) cases.push_back({&p, hidden});
    return cases;
}

// Each case is printed through PrintTo.
INSTANTIATE_TEST_SUITE_P(Pairs, ChangesReachWindowsTest, ::testing::ValuesIn(allCases()));

} // namespace
