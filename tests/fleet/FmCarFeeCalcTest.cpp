/*
 * Drives the cost report selector through Qt test events against a database seeded with three
 * repairs and one fuel entry in March 2024. Each test opens the window on a print kind with
 * open(), which keeps it in a guarded pointer that TearDown deletes. Most tests then set the March
 * period with march(), choose filters through the radio groups and click a button. Results are
 * read from the documents the preview script records as previewed or printed, the sheets the
 * opener script records and the messages shown. Two tests add 2,500 parking fees to measure how
 * large selections are laid out.
 */
#include "FleetFixture.h"

#include "app/DM.h"
#include "fleet/FmCarFeeCalc.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/db/Connection.h"
#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PickList.h"
#include "registers/VehicleLookup.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "support/DescribePage.h"
#include "support/PreviewReader.h"
#include "support/SheetFile.h"
#include "platform/db/key/StatementKey.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <optional>

using qz::report::PreviewScript;
using qz::sheet::Opener;
using qz::test::SheetContent;
using qz::test::SheetFile;
using qz::ui::MessageBox;

namespace {

// The only vehicle made in the register. Its repairs are 50,000 and 30,000, so every by-vehicle
// report shows it with a subtotal of 80,000.
const QString kCarFeeCalcCrane = QStringLiteral("경기10가1000");
// Never made in the register, yet it carries a 120,000 repair and the fuel entry. Reports must
// therefore list rows of vehicles absent from the register.
const QString kGone = QStringLiteral("경기30가3000");

// The cost report selector as the user drives it: its kinds and filters, its checks, the
// reports it previews and prints and the spreadsheets it writes.
class FmCarFeeCalcTest : public qz::test::FleetFixture {
protected:
    // Seeded rows by day: on 03-02 the repairs are 50,000 and 120,000, a 170,000 day subtotal. On
    // 03-03 there is fuel, and on 03-05 a 30,000 repair. The repair total is 200,000, and the
    // tests' subtotals and sums follow from these figures.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("EXCEL"), QStringLiteral("FOLDER"), QStringLiteral("EXCEL"));
        makeCar(kCarFeeCalcCrane, QStringLiteral("크레인"));
        // The day is bound once as :P1 and fills both WorkDay and IbGoDay, so each repair's in-day
        // equals its work day.
        const auto repair = [this](const char *day, const QString &car, const char *fix, const char *money) {
            exec(QStringLiteral("insert into CarFix (WorkDay, IbGoDay, CarNo, CarName, Fix, FixCompany, FixMoney, UserNo) "
                                "values (:P1, :P1, :P2, '크레인', :P3, '한빛정비', :P4, 'KIM')"),
                 {QString::fromLatin1(day), car, QString::fromUtf8(fix), QString::fromLatin1(money)});
        };
        repair("2024-03-02", kCarFeeCalcCrane, "엔진오일 교환", "50000");
        repair("2024-03-02", kGone, "타이어교체", "120000");
        repair("2024-03-05", kCarFeeCalcCrane, "냉각수 보충", "30000");
        exec(QStringLiteral("insert into CarOil (WorkDay, CarNo, CarName, OilDanga, OilMoney, OilLiter, OilCompany, UserNo) "
                            "values ('2024-03-03', :P1, '크레인', 1650, 17000, 10.5, '행복주유소', 'KIM')"),
             {kGone});
    }
    // QPointer::data() is null once a test has deleted the window itself, and deleting null does
    // nothing. The window also goes before the fixture's own teardown runs.
    void TearDown() override {
        delete w.data();
        FleetFixture::TearDown();
    }
    // The print kind is set before show so the window comes up already on it. The wait for
    // activation lets the key and mouse events that follow reach the window. Each call overwrites
    // w, so a test opening twice must delete the first window itself.
    TFmCarFeeCalc *open(int kind) {
        w = new TFmCarFeeCalc;
        w->SetRgPrintItemIndex(kind);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // The period 2024-03-01 to 2024-03-31 covers every row seeded in SetUp and every parking fee.
    void march() {
        qz::test::typeDate(w->DeGiGan1, QStringLiteral("2024-03-01"));
        qz::test::typeDate(w->DeGiGan2, QStringLiteral("2024-03-31"));
    }
    // Item 1 of RgCar is the single-vehicle choice: it shows GbOneCar and the number edit that is
    // typed next.
    void oneCar(const QString &car) {
        QTest::mouseClick(w->RgCar->item(1), Qt::LeftButton);
        type(w->EdCarNo, car);
    }
    // Clicking the item runs the group's own click handling. Setting the index would skip the
    // filter and edit changes the tests check.
    static void choose(qz::ui::RadioGroup *g, int index) { QTest::mouseClick(g->item(index), Qt::LeftButton); }
    // Parking fees of March 2024, a thousand won each, on the two vehicles in turn.
    void parkingFees(int count) {
        // One transaction around all the inserts, committed once at the end.
        qz::db::Transaction t(conn());
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarFee (WorkDay, CarNo, CarName, FeeList, Fee, UserNo) "
                                               "values (:D, :C, '크레인', '주차비', 1000, 'KIM')"));
        for (int i = 0; i < count; ++i) {
            // Day is 1 + i % 28, zero-padded. For example, i = 0 gives 2024-03-01, i = 27 gives
            // 2024-03-28, and i = 28 wraps back to 03-01. This yields 28 distinct days, hence 28
            // SubFee subtotals later.
            q.bind(QStringLiteral("D"), QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            // Odd i goes to the crane and even i to kGone, so 2,500 fees split 1,250 each. At
            // 1,000 each they total 2,500,000.
            q.bind(QStringLiteral("C"), i % 2 ? kCarFeeCalcCrane : kGone);
            q.exec();
        }
        t.commit();
    }
    // Expects exactly one opened sheet. On none it returns an empty SheetContent rather than
    // calling last() on an empty list.
    SheetContent openedSheet() {
        const QStringList opened = Opener::Script::opened();
        EXPECT_EQ(opened.size(), 1);
        if (opened.isEmpty()) return {};
        return SheetFile::read(opened.last()).sheet();
    }

    QPointer<TFmCarFeeCalc> w;
    // Tests of the real preview end it for a while.
    std::optional<PreviewScript> previews{std::in_place};
    Opener::Script opener{true};
};

TEST_F(FmCarFeeCalcTest, EachKindShowsItsOwnFilters) {
    open(6);
    struct Case {
        int kind;
        QString caption;
        bool shop, byCar;
        int bytes;   // of the column the filter text is compared with
    };
    // Kinds 0 and 1 filter by repair text, 2 and 3 by station, and 4 and 5 by other expense. Only
    // 0 and 1 show the shop filter, and only kind 6 (combined, no text filter) enables cbCarNo.
    const Case cases[] = {{0, QStringLiteral("수리내용"), true, false, 154}, {1, QStringLiteral("수리내용"), true, false, 154},
                          {2, QStringLiteral("주유소명"), false, false, 30}, {3, QStringLiteral("주유소명"), false, false, 30},
                          {4, QStringLiteral("기타경비"), false, false, 20}, {5, QStringLiteral("기타경비"), false, false, 20},
                          {6, QString(), false, true, 0}};
    for (const Case &c : cases) {
        // Ticking the filter and typing before each switch makes the switch show that it unticks,
        // empties and disables a filter that held text.
        if (w->CheckBox1->isVisible()) {
            toggle(w->CheckBox1);
            type(w->EdCarUser, QStringLiteral("x"));
        }
        choose(w->RgPrint, c.kind);
        EXPECT_EQ(w->CheckBox1->isVisible(), c.kind != 6) << c.kind;
        if (c.kind != 6) {
            EXPECT_EQ(w->CheckBox1->text(), c.caption) << c.kind;
        }
        EXPECT_FALSE(w->CheckBox1->isChecked()) << c.kind;
        EXPECT_TRUE(w->EdCarUser->text().isEmpty()) << c.kind;
        EXPECT_FALSE(w->EdCarUser->isEnabled()) << c.kind;
        EXPECT_EQ(w->CheckBox2->isVisible(), c.shop) << c.kind;
        EXPECT_EQ(w->cbCarNo->isEnabled(), c.byCar) << c.kind;
        // Kind 6 is the last case and has no filter edit to measure, so the loop ends there.
        if (c.kind == 6) break;
        // The filter text holds what its column holds, and no more.
        toggle(w->CheckBox1);
        type(w->EdCarUser, QString(100, u'가'));
        // The expectation counts each 가 as two bytes. For example, 154 bytes keeps 77 characters,
        // 30 keeps 15 and 20 keeps 10 of the 100 typed.
        EXPECT_EQ(w->EdCarUser->text(), QString(c.bytes / 2, u'가')) << c.kind;
        // Left unticked. The next round ticks it again and types x before switching.
        toggle(w->CheckBox1);
    }
    // Ticking a filter opens its edit; "한대 차량" shows the vehicle edits, emptied each time.
    choose(w->RgPrint, 0);
    // The shop filter exists only on the repair kinds, so kind 0 is chosen first. Its tick both
    // enables the edit and moves focus there.
    toggle(w->CheckBox2);
    EXPECT_TRUE(w->EdCarFixCom->isEnabled());
    EXPECT_TRUE(w->EdCarFixCom->hasFocus());
    oneCar(kCarFeeCalcCrane);
    EXPECT_TRUE(w->GbOneCar->isVisible());
    choose(w->RgCar, 0);
    EXPECT_FALSE(w->GbOneCar->isVisible());
    choose(w->RgCar, 1);
    // After leaving and re-entering single-vehicle mode the number edit is empty, not still
    // holding the crane's number.
    EXPECT_TRUE(w->EdCarNo->text().isEmpty());
}

TEST_F(FmCarFeeCalcTest, DatePresetsFillThePeriod) {
    // A month's last day at the turn of a year, and the day after a short February.
    struct Case {
        QDate today;
        const char *month, *monthEnd, *previous, *previousEnd, *year;
    };
    // The first case's previous month crosses into December 2026. The second's falls on February
    // 2024, which ends on the 29th in that leap year.
    const Case cases[] = {
        {QDate(2027, 1, 31), "2027-01-01", "2027-01-31", "2026-12-01", "2026-12-31", "2027"},
        {QDate(2024, 3, 31), "2024-03-01", "2024-03-31", "2024-02-01", "2024-02-29", "2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // Today is fixed only for this scope, so the window opened next starts both dates on the
        // case's day.
        const qz::os::FixedToday day(c.today);
        open(0);
        EXPECT_EQ(w->DeGiGan1->date(), c.today);
        EXPECT_EQ(w->DeGiGan2->date(), c.today);
        const auto period = [&] { return w->DeGiGan1->dateText() + u'~' + w->DeGiGan2->dateText(); };
        // RgDate item 1 is this month, 2 the previous month, 3 this year and 0 today, as the
        // expectations below show.
        choose(w->RgDate, 1);
        EXPECT_EQ(period(), QString::fromLatin1(c.month) + u'~' + QString::fromLatin1(c.monthEnd));
        choose(w->RgDate, 2);
        EXPECT_EQ(period(), QString::fromLatin1(c.previous) + u'~' + QString::fromLatin1(c.previousEnd));
        choose(w->RgDate, 3);
        EXPECT_EQ(period(), QStringLiteral("%1-01-01~%1-12-31").arg(QLatin1String(c.year)));
        choose(w->RgDate, 0);
        EXPECT_EQ(period(), qz::db::dateText(c.today) + u'~' + qz::db::dateText(c.today));

        QTest::keyClick(w->DeGiGan1, Qt::Key_F12);
        EXPECT_FALSE(w->isVisible()) << "F12 closes the window";
        // The window is closed but not deleted. Deleting it nulls the QPointer, so the next
        // round's open() starts fresh and TearDown does nothing.
        delete w.data();
    }
}

TEST_F(FmCarFeeCalcTest, EveryKindChecksItsDatesAndTheVehicleBeforeItOpensAnything) {
    open(0);
    struct Step {
        const char *what;
        std::function<void()> set;
        QString message;
    };
    for (int kind = 0; kind <= 6; ++kind) {
        for (QPushButton *button : {w->btnPreview, w->BtnPrint, w->BtnExcel}) {
            choose(w->RgPrint, kind);
            // Each button round starts from all vehicles and the March period, so only the step's
            // one bad input differs.
            choose(w->RgCar, 0);
            march();
            const Step steps[] = {
                {"bad from", [&] { qz::test::typeDate(w->DeGiGan1, QStringLiteral("2024-02-30")); }, QStringLiteral("날짜를 바르게 입력하세요")},
                {"bad to", [&] { qz::test::typeDate(w->DeGiGan2, QStringLiteral("2024-13-01")); }, QStringLiteral("날짜를 바르게 입력하세요")},
                {"no vehicle", [&] { QTest::mouseClick(w->RgCar->item(1), Qt::LeftButton); }, QStringLiteral("차량번호를 입력하세요")},
            };
            for (const Step &s : steps) {
                march();
                s.set();
                // Cleared right before the click so shown() holds only this click's messages. The
                // expectation is exactly one message.
                MessageBox::Script::clear();
                click(button);
                EXPECT_EQ(shown(), QStringList{s.message}) << kind << ' ' << s.what;
                // Back to all vehicles so the next step's bad date is the only fault. march() at
                // the step's top restores the dates.
                choose(w->RgCar, 0);
            }
        }
    }
    // Across 7 kinds × 3 buttons × 3 faults, 63 clicks in all, no report or sheet was produced.
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    EXPECT_TRUE(PreviewScript::printed().isEmpty());
    EXPECT_TRUE(Opener::Script::opened().isEmpty());

    // A ticked filter needs its text.
    MessageBox::Script::clear();
    choose(w->RgPrint, 0);
    march();
    // Ticks the shop filter and leaves its text empty. The check refuses the preview and puts
    // focus on the shop edit.
    toggle(w->CheckBox2);
    click(w->btnPreview);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수리업체를 입력하세요!\r\r수리업체로 검색하지 않을려면 체크를 해제시켜 주세요.")});
    EXPECT_TRUE(w->EdCarFixCom->hasFocus());
}

// The two dates are not compared: a period that ends before it starts finds no rows, as
// any other period without rows does (the combined kind previews its parts without rows).
TEST_F(FmCarFeeCalcTest, APeriodThatEndsBeforeItStartsFindsNoRows) {
    open(0);
    for (int kind = 0; kind <= 6; ++kind) {
        for (QPushButton *button : {w->btnPreview, w->BtnPrint, w->BtnExcel}) {
            choose(w->RgPrint, kind);
            qz::test::typeDate(w->DeGiGan1, QStringLiteral("2024-03-31"));
            qz::test::typeDate(w->DeGiGan2, QStringLiteral("2024-03-01"));
            // Taken before the click so the +1 check below counts only this click's preview.
            const qsizetype previewed = PreviewScript::previewed().size();
            MessageBox::Script::clear();
            click(button);
            // The combined kind previews from both the preview and the print button, even without
            // rows. Its Excel export, like every single kind, says there is no data instead.
            const bool combinedReport = kind == 6 && button != w->BtnExcel;
            // The combined kind's message lacks the final full stop that the single kinds' message
            // has.
            const QString none = kind == 6 ? QStringLiteral("등록된 자료가 없습니다") : QStringLiteral("등록된 자료가 없습니다.");
            EXPECT_EQ(shown(), combinedReport ? QStringList() : QStringList{none}) << kind << ' ' << button->objectName().toStdString();
            if (!combinedReport) continue;
            ASSERT_EQ(PreviewScript::previewed().size(), previewed + 1) << kind;
            const qz::report::Document doc = PreviewScript::previewed().last();
            EXPECT_EQ(doc.textsNamed(u"SumFixMoney"), QStringList{QStringLiteral("0")});
            EXPECT_EQ(doc.textsNamed(u"SumFee"), QStringList{QStringLiteral("0")});
            // The header keeps the reversed period exactly as typed.
            EXPECT_TRUE(doc.textsNamed(u"QrLbGiGan").contains(QStringLiteral("기간 : 2024-03-31 ~ 2024-03-01")));
        }
    }
    EXPECT_TRUE(PreviewScript::printed().isEmpty());
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
}

TEST_F(FmCarFeeCalcTest, PreviewPrintAndTheMessageOfAnEmptySelection) {
    // Kind 1 groups by vehicle. Its subtotals are 80,000 for the crane and 120,000 for kGone, and
    // the sum is 200,000.
    open(1);
    march();
    click(w->btnPreview);
    EXPECT_EQ(shown(), QStringList());
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const qz::report::Document doc = PreviewScript::previewed().last();
    // By vehicle; the deleted vehicle's repair is there.
    EXPECT_EQ(doc.textsNamed(u"CarNo"), (QStringList{kCarFeeCalcCrane, kCarFeeCalcCrane, kGone}));
    EXPECT_EQ(doc.textsNamed(u"SubFixMoney"), (QStringList{QStringLiteral("80,000"), QStringLiteral("120,000")}));
    EXPECT_EQ(doc.textsNamed(u"SumFixMoney"), QStringList{QStringLiteral("200,000")});
    EXPECT_EQ(doc.textsNamed(u"QrLbCar"), QStringList{QStringLiteral("차량 : 전체")});
    // A selection this small leaves Panel1 hidden.
    EXPECT_FALSE(w->Panel1->isVisible());

    // "인 쇄" prints at once; "냉" finds the coolant, not the tyre change.
    oneCar(kCarFeeCalcCrane);
    // With the crane only and text "냉", one row matches, the 30,000 repair, so the printed sum is
    // 30,000.
    toggle(w->CheckBox1);
    type(w->EdCarUser, QStringLiteral("냉"));
    click(w->BtnPrint);
    ASSERT_EQ(PreviewScript::printed().size(), 1);
    EXPECT_EQ(PreviewScript::printed().last().textsNamed(u"SumFixMoney"), QStringList{QStringLiteral("30,000")});
    EXPECT_EQ(PreviewScript::printed().last().textsNamed(u"QrLbCar"), QStringList{QStringLiteral("차량 : ") + kCarFeeCalcCrane});

    type(w->EdCarUser, QStringLiteral("없는내용"));
    // No row matches, so the message is shown and nothing more is printed; the printed count stays
    // 1.
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    EXPECT_EQ(PreviewScript::printed().size(), 1);
}

TEST_F(FmCarFeeCalcTest, TheCombinedKindPreviewsFromEitherButtonAndExportsOneSheet) {
    open(6);
    march();
    // Kind 6 previews from the print button too, so printed() stays empty.
    click(w->BtnPrint);
    EXPECT_TRUE(PreviewScript::printed().isEmpty());
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const qz::report::Document doc = PreviewScript::previewed().last();
    EXPECT_EQ(doc.textsNamed(u"TitleLB"),
              (QStringList{QStringLiteral("차량 정비 현황"), QStringLiteral("차량 연료 사용 현황"), QStringLiteral("기타 경비 사용 현황")}));
    // Three parts (repairs, fuel, other expenses) on consecutive pages numbered 1 to 3.
    EXPECT_EQ(doc.textsNamed(u"PageNo"), (QStringList{QStringLiteral("- 1 -"), QStringLiteral("- 2 -"), QStringLiteral("- 3 -")}));
    // No CarFee rows are seeded, so the other-expense part sums to 0.
    EXPECT_EQ(doc.textsNamed(u"SumFee"), QStringList{QStringLiteral("0")});
    // By day: 03-02 gives 50,000 + 120,000 = 170,000, and 03-05 gives 30,000.
    EXPECT_EQ(doc.textsNamed(u"SubFixMoney"), (QStringList{QStringLiteral("170,000"), QStringLiteral("30,000")}));
    EXPECT_TRUE(w->isEnabled());

    // "차량번호순": every part by vehicle.
    toggle(w->cbCarNo);
    click(w->btnPreview);
    ASSERT_EQ(PreviewScript::previewed().size(), 2);
    EXPECT_EQ(PreviewScript::previewed().last().textsNamed(u"SubFixMoney"),
              (QStringList{QStringLiteral("80,000"), QStringLiteral("120,000")}));
    // Unticked again so the export below is in day order.
    toggle(w->cbCarNo);

    click(w->BtnExcel);
    EXPECT_EQ(shown(), QStringList());
    const SheetContent s = openedSheet();
    EXPECT_EQ(s.name, QStringLiteral("차량 통합 현황"));
    // The sheet stacks the parts: the repair title at row 1, its total at row 9, then the fuel
    // title at row 11 and kGone's fuel row at row 14.
    EXPECT_EQ(s.at(1, 5).text, QStringLiteral("차량 정비 현황"));
    EXPECT_EQ(s.at(9, 1).text, QStringLiteral("     계   "));
    EXPECT_EQ(s.at(11, 5).text, QStringLiteral("차량 연료 사용 현황"));
    EXPECT_EQ(s.at(14, 2).text, kGone);

    // A month of 2025 has no rows at all. The export then opens nothing and shows the message
    // without a full stop.
    qz::test::typeDate(w->DeGiGan1, QStringLiteral("2025-01-01"));
    qz::test::typeDate(w->DeGiGan2, QStringLiteral("2025-01-31"));
    click(w->BtnExcel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다")});
}

TEST_F(FmCarFeeCalcTest, ASingleKindExportsItsRowsWithSubtotals) {
    open(0);
    march();
    click(w->BtnExcel);
    EXPECT_EQ(shown(), QStringList());
    const SheetContent s = openedSheet();
    EXPECT_EQ(s.name, QStringLiteral("차량 정비 현황"));
    // Row 6 closes 03-02's two repairs with 170,000, and row 9 holds the 200,000 total.
    EXPECT_EQ(s.at(6, 1).text, QStringLiteral("   소     계 "));
    EXPECT_EQ(s.at(6, 8).number(), 170000);
    EXPECT_EQ(s.at(9, 1).text, QStringLiteral("     계   "));
    EXPECT_EQ(s.at(9, 8).number(), 200000);
    EXPECT_FALSE(w->PlDisplay->isVisible());
}

TEST_F(FmCarFeeCalcTest, TheLookupAndThePickListsFillTheEdits) {
    makeCode(QStringLiteral("CarOilCom"), QStringLiteral("DOCUMENT"), QStringLiteral("행복주유소"));
    makeCode(QStringLiteral("CarOilCom"), QStringLiteral("DOCUMENT"), QStringLiteral("소망주유소"));
    makeCode(QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"), QStringLiteral("한빛정비"));
    open(2);
    choose(w->RgCar, 1);
    // Return on a partial number opens the vehicle list. Return in its grid puts the number and
    // the register's name into the edits.
    type(w->EdCarNo, QStringLiteral("10가"));
    QTest::keyClick(w->EdCarNo, Qt::Key_Return);
    ASSERT_TRUE(w->GridCar->isOpen());
    QTest::keyClick(w->GridCar->numberList()->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdCarNo->text(), kCarFeeCalcCrane);
    EXPECT_EQ(w->EdCarName->text(), QStringLiteral("크레인"));
    // With no filter ticked, the pick sends focus straight to the preview button.
    EXPECT_TRUE(w->btnPreview->hasFocus()) << "no filter ticked";

    // The station list of the fuel kinds.
    toggle(w->CheckBox1);
    // Two stations are registered and "행복" narrows the list to one row.
    type(w->EdCarUser, QStringLiteral("행복"));
    QTest::keyClick(w->EdCarUser, Qt::Key_Return);
    ASSERT_TRUE(w->GridRunUser->isOpen());
    EXPECT_EQ(w->GridRunUser->grid()->rowCount(), 1);
    QTest::keyClick(w->GridRunUser->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdCarUser->text(), QStringLiteral("행복주유소"));
    EXPECT_TRUE(w->btnPreview->hasFocus());

    // The repair kinds: the shop list under the shop's edit; nothing found goes on to the search.
    choose(w->RgPrint, 0);
    toggle(w->CheckBox2);
    type(w->EdCarFixCom, QStringLiteral("한빛"));
    QTest::keyClick(w->EdCarFixCom, Qt::Key_Return);
    ASSERT_TRUE(w->GridFixCom->isOpen());
    QTest::keyClick(w->GridFixCom->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdCarFixCom->text(), QStringLiteral("한빛정비"));
    // On repair kinds CheckBox1 filters repair text. A text with no match opens no list and focus
    // moves on to the preview button.
    toggle(w->CheckBox1);
    type(w->EdCarUser, QStringLiteral("없는내용"));
    QTest::keyClick(w->EdCarUser, Qt::Key_Return);
    EXPECT_FALSE(w->GridRunUser->isOpen());
    EXPECT_TRUE(w->btnPreview->hasFocus());
}

// Shows of a widget, counted while a report is laid out.
class ShowCounter : public QObject {
public:
    // The counter installs itself as a filter on the widget. Destroying the counter removes the
    // filter, as Qt does for any destroyed filter object.
    explicit ShowCounter(QWidget *w) { w->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Show) ++shows;
        // Returning false passes every event on, so counting never changes how the widget behaves.
        return false;
    }
};

// The preview lays out only the pages it shows and opens at once, without the panel; printing
// lays out every page and shows its progress over the window for a large selection.
TEST_F(FmCarFeeCalcTest, ALargeSelectionShowsItsProgressWhilePrintedAndPreviewsAtOnce) {
    // The 2,500 fees are spread over 28 days of March.
    parkingFees(2500);
    open(4);
    march();
    ShowCounter counter(w->PlDisplay);
    click(w->btnPreview);
    EXPECT_EQ(shown(), QStringList());
    // The preview never showed PlDisplay.
    EXPECT_EQ(counter.shows, 0);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_EQ(PreviewScript::previewed().last().textsNamed(u"SumFee"), QStringList{QStringLiteral("2,500,000")});
    EXPECT_EQ(PreviewScript::previewed().last().textsNamed(u"SubFee").size(), 28);

    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList());
    // Printing showed PlDisplay once and hid it again when done.
    EXPECT_EQ(counter.shows, 1);
    EXPECT_FALSE(w->PlDisplay->isVisible());
    ASSERT_EQ(PreviewScript::printed().size(), 1);
    EXPECT_EQ(PreviewScript::printed().last().textsNamed(u"SumFee"), QStringList{QStringLiteral("2,500,000")});

    // A small one prints without it.
    qz::test::typeDate(w->DeGiGan2, QStringLiteral("2024-03-01"));
    click(w->BtnPrint);
    EXPECT_EQ(PreviewScript::printed().size(), 2);
    EXPECT_EQ(counter.shows, 1);
}

// The combined report of many rows opens in the real preview before it is laid out whole: the
// first pages when it comes up, the count afterwards, and a far page laid out again from a mark
// on the way is the page of the report laid out in order, its subtotals and page number too.
TEST_F(FmCarFeeCalcTest, TheCombinedReportPreviewsWithoutBeingLaidOutWhole) {
    parkingFees(2500);
    open(6);
    march();
    // Ending the script lets the click open the real preview window that the reader then inspects.
    previews.reset();
    qz::test::ReadPreview read;
    {
        // The reader is given four values and returns four pages. Each page is compared below with
        // the page of the same number in the whole layout.
        qz::test::PreviewReader reader({0, 40, 17, 2});
        click(w->btnPreview);
        read = reader.read();
    }
    EXPECT_EQ(shown(), QStringList());
    ASSERT_TRUE(read.opened);
    EXPECT_TRUE(read.ofJob);
    EXPECT_FALSE(read.countDoneAtShow);
    // At show, at most 5 pages had been counted, at most 3 were held, at most 4 were held off
    // screen, and more than 4 marks were made.
    EXPECT_LE(read.countedAtShow, 5);
    EXPECT_LE(read.heldAtShow, 3);
    EXPECT_LE(read.mostHeldOffScreen, 4);
    EXPECT_GT(read.marks, 4);
    EXPECT_TRUE(w->isEnabled());
    // Its rows are not kept behind the closed preview.
    EXPECT_FALSE(w->CarFeeQy.isOpen());

    // With the script back, the next preview is laid out whole and recorded, giving the reference
    // for the page count and pages.
    previews.emplace();
    click(w->btnPreview);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const qz::report::Document whole = PreviewScript::previewed().last();
    ASSERT_GT(whole.pageCount(), 40);
    EXPECT_EQ(read.pageCount, whole.pageCount());
    EXPECT_EQ(read.countText, QStringLiteral("/ %1").arg(whole.pageCount()));
    ASSERT_EQ(read.pages.size(), 4u);
    for (const auto &[number, page] : read.pages)
        EXPECT_EQ(page.toStdString(), qz::test::describePage(whole.pages[size_t(number - 1)]).toStdString()) << number;
}

TEST_F(FmCarFeeCalcTest, AServerThatCannotBeReachedIsSaidSoAndNothingIsShownOrWritten) {
    open(6);
    march();
    // The server gone for good: the reopen fails too.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    const QString lost = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.");
    // Both ways in: the report buttons and the export.
    for (QPushButton *b : {w->btnPreview, w->BtnExcel}) {
        MessageBox::Script::clear();
        click(b);
        EXPECT_EQ(shown(), QStringList{lost}) << b->text().toStdString();
    }
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    EXPECT_TRUE(PreviewScript::printed().isEmpty());
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
}

} // namespace
