/*
 * Exercises the parts store's reports through one fixture database: the stock list as of a day,
 * the purchase and issue lists, and one part's movements. Each is checked through its query
 * function and through its window. The tests also check printouts and spreadsheet export, and how
 * each window handles bad dates, pick-list selection, failed searches and a lost connection. SetUp
 * builds a fixed set of suppliers, parts, purchases, repairs and issues. Most expected figures are
 * traced from that data, so any change to SetUp shifts numbers across every test. The lists are
 * also compared with each other where they should count alike.
 */
#include "PartsFixture.h"

#include "parts/FMBupumInOutSt.h"
#include "parts/FMBupumState.h"
#include "parts/FMKeoRaeNaeYeok.h"
#include "parts/FmJaeKo.h"
#include "parts/PartListKit.h"
#include "data/parts/PartLists.h"
#include "data/parts/PartStock.h"
#include "platform/os/Today.h"
#include "platform/report/Document.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "app/LoginState.h"
#include "support/SheetFile.h"
#include "support/TempDb.h"
#include "platform/ui/Guarded.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

using namespace Qt::Literals::StringLiterals;
using qz::report::Document;
using qz::report::PreviewScript;
using qz::test::kCar;
using qz::test::kCar2;
using qz::ui::MessageBox;

const QString kOil = QStringLiteral("A-1");     // opening 10, one issue whose repair is gone
const QString kPad = QStringLiteral("B-1");     // opening NULL, bought 5 + 5, issued 1 + 1 + 1
const QString kAir = QStringLiteral("C-1");     // nothing moved, proper stock 5

// One store, seen by every list: its figures are checked against each other below.
class PartListsTest : public qz::test::PartsFixture {
protected:
    // Seeds the shared data. The firm name goes into CarUser because every printout reads it back
    // from there. Two suppliers share one name so the purchase window's supplier panel has a real
    // choice. The repairs are dated apart from their issues, so the stock list's rule of counting
    // an issue on its repair's day gives different figures from the issue's own day.
    void SetUp() override {
        PartsFixture::SetUp();
        exec(QStringLiteral("insert into CarUser (SangHo) values ('우리중기')"));
        makeCar(kCar, QStringLiteral("크레인"));
        makeCar(kCar2, QStringLiteral("굴삭기"));
        makeClass(QStringLiteral("엔진"));
        makeClass(QStringLiteral("제동"));
        // The first two suppliers share a name and differ only by code; the third is the only one
        // with its name.
        makeSupplier(QStringLiteral("2024-01-01-00001"), QStringLiteral("한빛부품"));
        makeSupplier(QStringLiteral("2024-01-01-00002"), QStringLiteral("한빛부품"));
        makeSupplier(QStringLiteral("2024-01-01-00003"), QStringLiteral("가람상사"));
        // The trailing numeric arguments are read by the tests as the opening stock (10 here) and,
        // for the air filter below, the proper stock (5).
        makePart(kOil, QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 500, {}, 10);
        makePart(kPad, QStringLiteral("제동"), QStringLiteral("브레이크 패드"), QStringLiteral("P-2"), 1000);
        makePart(kAir, QStringLiteral("엔진"), QStringLiteral("에어필터"), QStringLiteral("A-9"), 700, {}, 0, 5);
        // Sets the pad's opening stock to NULL so the reports must treat a missing opening as
        // zero: its movements show an opening of 0 and its stock column shows 0.
        exec(QStringLiteral("update Bupum set INIJAEGO=null where SCODE='B-1'"));
        buy(QStringLiteral("2024-01-05"), kPad, 5, 1100, QStringLiteral("2024-01-01-00001"));
        buy(QStringLiteral("2024-02-07"), kPad, 5, 1200, QStringLiteral("2024-01-01-00003"));
        // L1 is dated 2024-02-28 and L2 is dated 2024-01-10; the issues below link to them by
        // those codes, and "GONE" links to no repair at all.
        makeRepair(QStringLiteral("2024-02-28"), kCar, QStringLiteral("L1"));
        makeRepair(QStringLiteral("2024-01-10"), kCar2, QStringLiteral("L2"));
        makeIssue(QStringLiteral("2024-03-10"), QStringLiteral("L1"), kPad, 1, kCar);   // counts on its repair's day
        makeIssue(QStringLiteral("2024-01-10"), QStringLiteral("L2"), kPad, 1, kCar2);
        makeIssue(QStringLiteral("2024-01-10"), QStringLiteral("L2"), kPad, 1, kCar2);
        makeIssue(QStringLiteral("2024-02-01"), QStringLiteral("GONE"), kOil, 2, kCar);  // its repair was deleted
    }
    // Records a purchase through the same AddPurchase path the application uses. The part must
    // already exist, because ReadPart's result is dereferenced unchecked.
    qint64 buy(const QString &day, const QString &code, qint64 quantity, qint64 price, const QString &supplier) {
        PurchaseLine l;
        l.day = day;
        l.supplierCode = supplier;
        // The supplier name is looked up by its code, so a code with no BupumCom row gives the
        // purchase whatever scalar returns for no row.
        l.supplier = app.scalar(QStringLiteral("select CUSTCOM from BupumCom where CUSTNO='%1'").arg(supplier));
        l.part = *ReadPart(conn(), code);
        // The amount is derived as quantity times price, e.g. 5 × 1100 = 5500 for the first pad
        // purchase.
        l.values = {quantity, price, quantity * price};
        return AddPurchase(conn(), l);
    }
    // Linear search by part code; a missing code fails the test but still returns a default
    // PartStock so the caller's checks run and fail on its zero figures.
    static PartStock of(const QList<PartStock> &rows, const QString &code) {
        for (const PartStock &s : rows)
            if (s.code == code) return s;
        ADD_FAILURE() << code.toStdString();
        return {};
    }
    // A default-built period stands for all dates; the movements tests rely on period.all() being
    // true for it.
    static PartPeriod all() { return PartPeriod{}; }
    static PartPeriod range(const QString &from, const QString &to) { return {PeriodPreset::Range, from, to}; }
    // Uses a real mouse click near the left edge, at vertical centre, rather than setChecked, so
    // the windows react to the change the way they would to a user.
    static void choose(QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    static void choose(qz::ui::RadioGroup *g, int item) { choose(g->item(item)); }
    // Flattens a grid into one "a|b|c" string per row, cells trimmed, so whole listings compare in
    // one assertion, in the grid's own row order.
    static QStringList rowsOf(const qz::ui::DataGrid *grid, const QStringList &fields) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields) cells << grid->model()->field(r, f).asText().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }
};

// Month end comes from the calendar: 2024 is a leap year (29 days), 2023 and 2100 are not (28),
// and April ends on the 30th and December on the 31st.
TEST_F(PartListsTest, PeriodPresetsTakeTheMonthEndFromTheCalendarAndRefuseBadDates) {
    const struct {
        PeriodPreset preset;
        QDate reference, from, to;
        QString wantFrom, wantTo, label;
    } cases[] = {
        {PeriodPreset::Month, {2024, 2, 10}, {}, {}, u"2024-02-01"_s, u"2024-02-29"_s, u"기간 : 2024-02-01 ~ 2024-02-29"_s},
        {PeriodPreset::Month, {2023, 2, 10}, {}, {}, u"2023-02-01"_s, u"2023-02-28"_s, {}},
        {PeriodPreset::Month, {2100, 2, 10}, {}, {}, u"2100-02-01"_s, u"2100-02-28"_s, {}},   // not a leap year
        {PeriodPreset::Month, {2024, 4, 30}, {}, {}, u"2024-04-01"_s, u"2024-04-30"_s, {}},
        {PeriodPreset::Month, {2024, 12, 1}, {}, {}, u"2024-12-01"_s, u"2024-12-31"_s, {}},
        {PeriodPreset::Today, {2024, 3, 5}, {}, {}, u"2024-03-05"_s, u"2024-03-05"_s, u"기간 : 2024-03-05"_s},
        {PeriodPreset::Range, {}, {2024, 3, 1}, {2024, 3, 1}, u"2024-03-01"_s, u"2024-03-01"_s, u"기간 : 2024-03-01 ~ 2024-03-01"_s},
        // Not compared: a range that starts after its end lists nothing.
        {PeriodPreset::Range, {2024, 3, 2}, {2024, 3, 2}, {2024, 3, 1}, u"2024-03-02"_s, u"2024-03-01"_s, u"기간 : 2024-03-02 ~ 2024-03-01"_s},
        {PeriodPreset::All, {}, {}, {}, u""_s, u""_s, u"기간 : 전체"_s},
    };
    // The trace key is the wanted end date, which tells the month cases apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wantTo.toStdString());
        QString refusal;
        const auto p = PeriodPresetCondition(c.preset, c.reference, c.from, c.to, &refusal);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->from, c.wantFrom);
        EXPECT_EQ(p->to, c.wantTo);
        // An empty label in the table means its label is not checked.
        if (!c.label.isEmpty()) {
            EXPECT_EQ(PeriodLabel(*p), c.label);
        }
    }
    // Today and Month need a reference date, and Range needs both ends. Any missing date is
    // refused with the same message and no condition.
    const struct {
        PeriodPreset preset;
        QDate reference, from, to;
    } refused[] = {{PeriodPreset::Today, {}, {}, {}},
                   {PeriodPreset::Month, {}, {}, {}},
                   {PeriodPreset::Range, {2024, 3, 2}, {}, {2024, 3, 1}},
                   {PeriodPreset::Range, {2024, 3, 2}, {2024, 3, 2}, {}}};
    for (const auto &c : refused) {
        QString refusal;
        EXPECT_FALSE(PeriodPresetCondition(c.preset, c.reference, c.from, c.to, &refusal).has_value());
        EXPECT_EQ(refusal, QStringLiteral("날짜를 바르게 입력하세요"));
    }
}

// Expected figures for the pad, traced from SetUp: on 01-31 only the first 5 are in, and the two
// 01-10 issues are out, leaving 3. By 02-27 both purchases make 10, still with 2 issued. On 02-29
// the 03-10 issue is already counted through its 02-28 repair, giving 7. The oil's opening 10
// shows even on 2000-01-01, before any movement.
TEST_F(PartListsTest, StockCountsOpeningPurchasesAndIssuesOnTheirRepairsDay) {
    const struct {
        QString day;
        QString code;
        qint64 received, issued, stock;
    } cases[] = {
        {u"2024-01-04"_s, kPad, 0, 0, 0},   {u"2024-01-31"_s, kPad, 5, 2, 3},  {u"2024-02-27"_s, kPad, 10, 2, 8},
        {u"2024-02-29"_s, kPad, 10, 3, 7},  // the issue of 03-10 counts on its repair of 02-28
        {u"2099-12-31"_s, kPad, 10, 3, 7},
        {u"2099-12-31"_s, kOil, 10, 0, 10},  // u"매입량"_s holds the opening stock; an issue without repair never counts
        {u"2000-01-01"_s, kOil, 10, 0, 10}, {u"2099-12-31"_s, kAir, 0, 0, 0},
    };
    // StockAsOf returns every part, and the helper picks out the case's part by code.
    for (const auto &c : cases) {
        SCOPED_TRACE((c.day + u' ' + c.code).toStdString());
        const PartStock s = of(StockAsOf(conn(), c.day), c.code);
        EXPECT_EQ(s.received(), c.received);
        EXPECT_EQ(s.issued, c.issued);
        EXPECT_EQ(s.stock(), c.stock);
    }
    // Filtering by class leaves the oil filter and the air filter, which are both in that class.
    EXPECT_EQ(StockAsOf(conn(), QStringLiteral("2099-12-31"), QStringLiteral("엔진")).size(), 2);

    // An older database may carry a link on two repair rows: the issue still counts once,
    // and is listed once.
    exec(QStringLiteral("drop index CARFIX_PARTSLINK"));
    // A second repair row with link L1, dated 02-20, now matches the 03-10 issue twice. The checks
    // below expect one count, dated by the earlier of the two repair days.
    makeRepair(QStringLiteral("2024-02-20"), kCar2, QStringLiteral("L1"));
    EXPECT_EQ(of(StockAsOf(conn(), QStringLiteral("2099-12-31")), kPad).issued, 3);
    EXPECT_EQ(of(StockAsOf(conn(), QStringLiteral("2024-02-20")), kPad).issued, 3);   // the earlier repair row dates it
    qz::db::Query list(conn());
    OpenIssueList(list, IssueListFilter{all(), kPad, {}, {}});
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(TotalsOf(list).quantity, 3);
}

// The pad's purchase total is 5 × 1100 + 5 × 1200 = 11500. The movements, the issue list and the
// stock list must report the same bought and issued quantities and the same final stock.
TEST_F(PartListsTest, TheListsAgreeWithEachOtherWhereTheyCountAlike) {
    qz::db::Query purchases(conn()), issues(conn());
    OpenPurchaseList(purchases, PurchaseListFilter{all(), {}, kPad});
    OpenIssueList(issues, IssueListFilter{all(), kPad, {}, {}});
    const PartMovementsResult moves = MovementsOfOnePart(conn(), all(), kPad, {});
    const PartStock stock = of(StockAsOf(conn(), QStringLiteral("2099-12-31")), kPad);
    EXPECT_EQ(TotalsOf(purchases).quantity, 10);
    EXPECT_EQ(TotalsOf(purchases).amount, 11500);
    EXPECT_EQ(moves.bought, TotalsOf(purchases).quantity);
    EXPECT_EQ(moves.issued, TotalsOf(issues).quantity);
    EXPECT_EQ(stock.issued, TotalsOf(issues).quantity);
    EXPECT_EQ(*moves.stock, stock.stock());
    // They part where their rules differ: the issue without repair leaves the
    // movements' stock but not the stock list's.
    EXPECT_EQ(*MovementsOfOnePart(conn(), all(), kOil, {}).stock, 8);
    EXPECT_EQ(of(StockAsOf(conn(), QStringLiteral("2099-12-31")), kOil).stock(), 10);
}

// For a period, the price is the latest purchase price within it: 1100 for January and 1200 for
// all dates. With no purchase in the period, as in March or on 06-01, it falls back to the part's
// own price of 1000. Every line carries that one price.
TEST_F(PartListsTest, MovementsTakeTheLatestPriceOfThePeriod) {
    const struct {
        PartPeriod period;
        qint64 price;
    } cases[] = {{range(u"2024-01-01"_s, u"2024-01-31"_s), 1100}, {range(u"2024-03-01"_s, u"2024-03-31"_s), 1000},
                 {all(), 1200}, {{PeriodPreset::Today, u"2024-06-01"_s, u"2024-06-01"_s}, 1000}};
    for (const auto &c : cases) {
        const PartMovementsResult r = MovementsOfOnePart(conn(), c.period, kPad, {});
        EXPECT_EQ(r.price, c.price) << c.period.from.toStdString();
        for (const MovementLine &l : r.lines) EXPECT_EQ(l.price, c.price);
        // A stock figure is given only when the period covers all dates.
        EXPECT_EQ(r.stock.has_value(), c.period.all());
    }
    // Two lines on the latest day: the one entered last.
    buy(QStringLiteral("2024-02-07"), kPad, 1, 1300, QStringLiteral("2024-01-01-00003"));
    buy(QStringLiteral("2024-02-07"), kPad, 1, 1250, QStringLiteral("2024-01-01-00003"));
    EXPECT_EQ(MovementsOfOnePart(conn(), all(), kPad, {}).price, 1250);

    // A day's issues to one vehicle are one line; the user's own only, but the stock is the part's.
    exec(QStringLiteral("update BupumUse set USERNO='LEE' where WORKDAY='2024-03-10'"));
    const PartMovementsResult mine = MovementsOfOnePart(conn(), all(), kPad, QStringLiteral("KIM"));
    QStringList lines;
    for (const MovementLine &l : mine.lines)
        lines << QStringLiteral("%1 %2 %3 %4 %5").arg(l.day, l.name).arg(l.bought).arg(l.issued).arg(l.carNo);
    // The 02-07 line merges the three purchases of that day (5 + 1 + 1 = 7). The two 01-10 issues
    // to one vehicle merge into one line of 2. Purchase lines have an empty vehicle number.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("2024-01-05 브레이크 패드 5 0 "), QStringLiteral("2024-01-10 브레이크 패드 0 2 ") + kCar2,
                                  QStringLiteral("2024-02-07 브레이크 패드 7 0 ")}));
    EXPECT_EQ(mine.issued, 2);
    // The pad's NULL opening comes back as 0, not as an empty value.
    EXPECT_EQ(*mine.opening, 0);
    EXPECT_EQ(*mine.stock, 12 - 3);

    // A name of more than 20 bytes stands whole.
    const QString longName = QStringLiteral("유압 브레이크 마스터 실린더");
    // The long name is compared whole, so any cut to a byte width in the movements lines would
    // fail here.
    makePart(QStringLiteral("L-1"), QStringLiteral("제동"), longName);
    buy(QStringLiteral("2024-05-01"), QStringLiteral("L-1"), 1, 100, QStringLiteral("2024-01-01-00003"));
    EXPECT_EQ(MovementsOfOnePart(conn(), all(), QStringLiteral("L-1"), {}).lines.value(0).name, longName);

    // An unknown part code gives an unregistered result with no lines, price 0 and stock 0, rather
    // than an error.
    const PartMovementsResult unknown = MovementsOfOnePart(conn(), all(), QStringLiteral("없는번호"), {});
    EXPECT_FALSE(unknown.registered);
    EXPECT_TRUE(unknown.lines.isEmpty());
    EXPECT_EQ(unknown.price, 0);
    EXPECT_EQ(*unknown.stock, 0);
}

// The window opens on today's date with an empty grid. The class combo holds the "all" entry plus
// the two classes from SetUp, which is 3 entries.
TEST_F(PartListsTest, StockWindowSearchesFiltersFindsAndRefusesBadDates) {
    auto *w = showWindow(new TFmJaeKo);
    EXPECT_EQ(w->DateEdit->date(), qz::os::today());
    EXPECT_EQ(w->GridJaeKo->rowCount(), 0);   // showing does not search
    EXPECT_EQ(w->CbHighClass->currentText(), QStringLiteral("전체"));
    EXPECT_EQ(w->CbHighClass->count(), 3);
    EXPECT_TRUE(w->AllRB->isChecked());

    PreviewScript previews;
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("'검색버튼'을 눌러 자료를 먼저 호출하세요.")});
    MessageBox::Script::clear();

    qz::test::typeDate(w->DateEdit, QStringLiteral("2024-02-29"));
    click(w->SearchBtn);
    const QStringList fields{QStringLiteral("상품명"), QStringLiteral("입고"), QStringLiteral("출고"), QStringLiteral("현재재고"),
                             QStringLiteral("적정재고"), QStringLiteral("기초재고")};
    // Rows come sorted by name. The pad's empty opening shows 0, and the oil's received figure
    // includes its opening 10.
    EXPECT_EQ(rowsOf(w->GridJaeKo, fields), (QStringList{QStringLiteral("브레이크 패드|10|3|7|0|0"), QStringLiteral("에어필터|0|0|0|5|0"),
                                                         QStringLiteral("오일필터|10|0|10|0|10")}));
    // The second filter keeps parts with stock above zero. The first and third both leave only the
    // air filter: its stock is 0, under its proper stock of 5.
    const struct {
        QRadioButton *button;
        QStringList names;
    } filters[] = {{w->NoJaeKoRB, {QStringLiteral("에어필터")}},
                   {w->HaveJaeKoRB, {QStringLiteral("브레이크 패드"), QStringLiteral("오일필터")}},
                   {w->MiDalJaeKoRB, {QStringLiteral("에어필터")}}};
    for (const auto &f : filters) {
        choose(f.button);
        click(w->SearchBtn);
        EXPECT_EQ(rowsOf(w->GridJaeKo, {QStringLiteral("상품명")}), f.names);
    }
    choose(w->AllRB);
    w->CbHighClass->setCurrentText(QStringLiteral("엔진"));
    click(w->SearchBtn);
    EXPECT_EQ(w->GridJaeKo->rowCount(), 2);
    // After the class search the rows are the air filter then the oil filter. Enter in the search
    // box moves the current row to the first name match, row 1.
    type(w->SearchEdit, QStringLiteral("오일"));
    QTest::keyClick(w->SearchEdit, Qt::Key_Return);
    EXPECT_EQ(w->GridJaeKo->currentRow(), 1);

    // A date that is no date: the message, the focus on it, the rows of the last search.
    type(w->DateEdit, QStringLiteral("2024-02-30"));
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("날짜를 바르게 입력하세요")});
    EXPECT_TRUE(w->DateEdit->hasFocus());
    EXPECT_EQ(w->GridJaeKo->rowCount(), 2);
    EXPECT_EQ(w->SearchedTitle(), QStringLiteral("엔진별 재고현황"));
}

TEST_F(PartListsTest, StockPrintoutFillsPagesOf24AndTakesItsLabelsFromTheSearch) {
    // Adds 23 parts in the class, each with an opening of 1. With the 3 seeded parts this gives 26
    // rows, enough to spill onto a second page.
    for (int i = 0; i < 23; ++i)
        makePart(QStringLiteral("Z-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("엔진"),
                 QStringLiteral("후부품%1").arg(i, 2, 10, QLatin1Char('0')), {}, 0, {}, 1);
    auto *w = showWindow(new TFmJaeKo);
    qz::test::typeDate(w->DateEdit, QStringLiteral("2024-02-29"));
    click(w->SearchBtn);
    ASSERT_EQ(w->GridJaeKo->rowCount(), 26);
    // Changed after the search: neither reaches the printout.
    qz::test::typeDate(w->DateEdit, QStringLiteral("2025-01-01"));
    w->CbHighClass->setCurrentText(QStringLiteral("제동"));
    PreviewScript previews;
    click(w->BtnPrint);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const Document &doc = PreviewScript::previewed().first();
    // Pages hold 24 detail lines. The second page has 2 real rows and is filled out with 22 blank
    // ones (26 − 24 = 2; 24 − 2 = 22).
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].detailCount(), 24);
    EXPECT_EQ(doc.pages[1].detailCount(), 24);
    EXPECT_EQ(doc.pages[1].detailCount(true), 22);
    EXPECT_EQ(doc.pages[0].textsNamed(u"QrLbTitle"), QStringList{QStringLiteral("재  고  현  황")});
    EXPECT_EQ(doc.pages[1].textsNamed(u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 2024-02-29")});
    // Sums over all 26 rows: received 10 + 10 + 23 = 43, issued 3, stock 7 + 10 + 23 = 40.
    EXPECT_EQ(doc.textsNamed(u"QrSum입고"), QStringList{QStringLiteral("43")});
    EXPECT_EQ(doc.textsNamed(u"QrSum출고"), QStringList{QStringLiteral("3")});
    EXPECT_EQ(doc.textsNamed(u"QrSum현재재고"), QStringList{QStringLiteral("40")});
    EXPECT_EQ(doc.pages[0].textsNamed(u"QrLbUser"), QStringList{QStringLiteral("우리중기")});
    EXPECT_EQ(doc.pages[1].textsNamed(u"QrLbUser2"), QStringList{QStringLiteral("우리중기")});
    EXPECT_EQ(doc.pages[0].textsNamed(u"Qr상품명").first(), QStringLiteral("브레이크 패드"));
}

// The export refuses to run before a search, like the printout. After one it writes a single file,
// opened through the scripted opener.
TEST_F(PartListsTest, StockSpreadsheetFollowsTheGrid) {
    qz::sheet::Opener::Script opener(true);
    auto *w = showWindow(new TFmJaeKo);
    click(w->BtnExcel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("'검색버튼'을 눌러 자료를 먼저 호출하세요.")});
    MessageBox::Script::clear();
    qz::test::typeDate(w->DateEdit, QStringLiteral("2024-02-29"));
    click(w->SearchBtn);
    click(w->BtnExcel);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ(s.name, QStringLiteral("품목별"));
    // Cells are (row, column). The title is on row 1, the headers on row 3, and data starts on row
    // 4.
    EXPECT_EQ(s.at(1, 3).text, QStringLiteral("재고현황"));
    EXPECT_EQ(s.at(3, 1).text, QStringLiteral("부품번호"));   // cut before "("
    EXPECT_EQ(s.at(3, 6).text, QStringLiteral("현재재고"));
    EXPECT_EQ(s.at(4, 1).text, kPad);
    // Part codes are written as text ("@") so a code that looks numeric keeps its form.
    EXPECT_EQ(s.at(4, 1).numberFormat, QStringLiteral("@"));
    EXPECT_DOUBLE_EQ(s.at(4, 4).number(), 10);
    EXPECT_DOUBLE_EQ(s.at(4, 6).number(), 7);
    // The last row is header row 3 plus 3 parts.
    EXPECT_EQ(s.lastRow(), 6);
}

// The window opens on the Today period and has already listed today's purchases, which are none.
// Printing is then refused with the no-data message.
TEST_F(PartListsTest, PurchaseListBySupplierAndPart) {
    auto *w = showWindow(new TFMKeoRaeNaeYeok);
    EXPECT_TRUE(w->Period->TodayRB->isChecked());
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);   // today's purchases, none
    EXPECT_FALSE(w->Period->GiGan1Edit->isEnabled());
    click(w->BitBtn1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    MessageBox::Script::clear();

    choose(w->Period->AllRB);
    click(w->SearchBtn);
    // All dates: the two pad purchases, quantity 10 and amount 11500.
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 2);
    EXPECT_EQ(w->MaeIb1Edit->value(), 10);
    EXPECT_EQ(w->MaeIb2Edit->value(), 11500);

    // One supplier: no supplier taken yet.
    choose(w->UpCherRB, 1);
    EXPECT_TRUE(w->KeoRaeEdit->hasFocus());
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("거래처명이 누락이 되었습니다.")});
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 2);
    MessageBox::Script::clear();
    // A name two suppliers share opens the panel on them; a unique one is taken at once.
    enter(w->KeoRaeEdit, QStringLiteral("한빛부품"));
    EXPECT_TRUE(w->UpCherPL->isVisible());
    EXPECT_TRUE(w->KoGaekNoEdit->text().isEmpty());
    QTest::keyClick(w->KeRaeGrid->view(), Qt::Key_Return);
    EXPECT_FALSE(w->UpCherPL->isVisible());
    EXPECT_EQ(w->KoGaekNoEdit->text(), QStringLiteral("2024-01-01-00001"));
    click(w->SearchBtn);
    EXPECT_EQ(rowsOf(w->MaeIbGrid, {QStringLiteral("WORKDAY"), QStringLiteral("CUSTCOM")}),
              QStringList{QStringLiteral("2024-01-05|한빛부품")});
    // Typing into the name drops the code taken before, so a changed name cannot search under the
    // old supplier.
    qz::test::typeText(w->KeoRaeEdit, QStringLiteral("x"));   // editing the name lets go of the code
    EXPECT_TRUE(w->KoGaekNoEdit->text().isEmpty());
    enter(w->KeoRaeEdit, QStringLiteral("가람상사"));
    EXPECT_FALSE(w->UpCherPL->isVisible());
    EXPECT_EQ(w->KoGaekNoEdit->text(), QStringLiteral("2024-01-01-00003"));

    // One part: a name that begins no part's name takes nothing.
    choose(w->JePumRB, 1);
    type(w->JePumEdit, QStringLiteral("없는부품"));
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    EXPECT_TRUE(w->JePumCodeEdit->text().isEmpty());
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품명을 입력하고 엔터키를 눌러 목록에서 부품을 선택하세요.")});
    MessageBox::Script::clear();
    type(w->JePumEdit, QStringLiteral("브레"));
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    EXPECT_EQ(w->JePumCodeEdit->text(), kPad);
    EXPECT_EQ(w->JePumEdit->text(), QStringLiteral("브레이크 패드"));
    EXPECT_TRUE(w->Parts->isShown());
    QTest::keyClick(w->Parts->JePumGrid->view(), Qt::Key_Return);
    EXPECT_FALSE(w->Parts->isShown());
    click(w->SearchBtn);
    // Both filters apply: supplier 00003 and the pad give only the 02-07 purchase at 1200, amount
    // 5 × 1200 = 6000.
    EXPECT_EQ(rowsOf(w->MaeIbGrid, {QStringLiteral("WORKDAY"), QStringLiteral("SDANGA")}), QStringList{QStringLiteral("2024-02-07|1200")});
    EXPECT_EQ(w->MaeIb2Edit->value(), 6000);

    // The printout keeps the search's labels and totals, whatever is chosen afterwards.
    choose(w->UpCherRB, 0);
    choose(w->Period->MonthRB);
    PreviewScript previews;
    click(w->BitBtn1);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const Document &doc = PreviewScript::previewed().first();
    EXPECT_EQ(doc.textsNamed(u"UpCherLB"), QStringList{QStringLiteral("거래처 : 가람상사")});
    EXPECT_EQ(doc.textsNamed(u"GiGanLB"), QStringList{QStringLiteral("기간 : 전체")});
    EXPECT_EQ(doc.textsNamed(u"DonLB"), QStringList{QStringLiteral("매입 수량 : 5     매입 금액 : ￦6,000")});
    EXPECT_EQ(doc.textsNamed(u"QrLBNum"), QStringList{QStringLiteral("5")});
    EXPECT_EQ(doc.textsNamed(u"QrLBHap"), QStringList{QStringLiteral("6,000")});
    EXPECT_EQ(doc.textsNamed(u"TitleLB"), QStringList{QStringLiteral("매입 부품 리스트")});
}

// A range date that is no date is refused; the two dates are not compared, so a range
// that starts after its end lists nothing, with zero totals and no message.
TEST_F(PartListsTest, PurchaseListMonthFollowsTheReferenceDateAndRangesAreChecked) {
    // Month is taken from the reference date 2024-02-10, which leaves only the 02-07 purchase.
    auto *w = showWindow(new TFMKeoRaeNaeYeok);
    qz::test::typeDate(w->Period->DateEdit, QStringLiteral("2024-02-10"));
    choose(w->Period->MonthRB);
    click(w->SearchBtn);
    EXPECT_EQ(rowsOf(w->MaeIbGrid, {QStringLiteral("WORKDAY")}), QStringList{QStringLiteral("2024-02-07")});
    choose(w->Period->GiGanRB);
    EXPECT_TRUE(w->Period->GiGan1Edit->isEnabled());
    // A non-date in the first range edit stops the search: message, focus on that edit, the
    // February row kept.
    qz::test::typeDate(w->Period->GiGan1Edit, QStringLiteral("2024-02-30"));
    qz::test::typeDate(w->Period->GiGan2Edit, QStringLiteral("2024-03-31"));
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("날짜를 바르게 입력하세요")});
    EXPECT_TRUE(w->Period->GiGan1Edit->hasFocus());
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 1) << "the rows of the last search";
    MessageBox::Script::clear();

    // A reversed range is not refused. It lists nothing, zeroes both totals, and so leaves
    // printing with the no-data message.
    qz::test::typeDate(w->Period->GiGan1Edit, QStringLiteral("2024-02-01"));
    qz::test::typeDate(w->Period->GiGan2Edit, QStringLiteral("2024-01-01"));
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList());
    ASSERT_EQ(w->MaeIbGrid->rowCount(), 0);
    EXPECT_EQ(w->MaeIb1Edit->value(), 0);
    EXPECT_EQ(w->MaeIb2Edit->value(), 0);
    click(w->BitBtn1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});

    qz::test::typeDate(w->Period->GiGan1Edit, QStringLiteral("2024-01-01"));
    qz::test::typeDate(w->Period->GiGan2Edit, QStringLiteral("2024-01-31"));
    click(w->SearchBtn);
    EXPECT_EQ(rowsOf(w->MaeIbGrid, {QStringLiteral("WORKDAY")}), QStringList{QStringLiteral("2024-01-05")});
}

// All dates list three issues. The unlinked oil issue is left out, and each row shows the issue's
// own day (03-10), not its repair's. Quantity is 3 and the amount is 3000.
TEST_F(PartListsTest, IssueListByVehicleAndUserWithItsPrintout) {
    auto *w = showWindow(new TFMBupumState);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    choose(w->Period->AllRB);
    click(w->SearchBtn);
    // The issue whose repair is gone is not listed.
    EXPECT_EQ(rowsOf(w->MaeIbGrid, {QStringLiteral("WORKDAY"), QStringLiteral("CARNO"), QStringLiteral("SCODE")}),
              (QStringList{QStringLiteral("2024-01-10|") + kCar2 + QStringLiteral("|B-1"), QStringLiteral("2024-01-10|") + kCar2 + QStringLiteral("|B-1"),
                           QStringLiteral("2024-03-10|") + kCar + QStringLiteral("|B-1")}));
    EXPECT_EQ(w->MaeIb1Edit->value(), 3);
    EXPECT_EQ(w->EdTotal->value(), 3000);

    // The check box enables the vehicle number. Searching with it empty is refused; with the first
    // vehicle only the 03-10 issue remains.
    toggle(w->CheckBox1);
    EXPECT_TRUE(w->EdCarNo->isEnabled());
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("차량번호가 누락 되었습니다.")});
    MessageBox::Script::clear();
    type(w->EdCarNo, kCar);
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 1);
    toggle(w->CheckBox1);

    // Part mode with no code is refused. An unknown code runs and lists nothing, so printing is
    // refused.
    choose(w->JePumRB, 1);
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("제품명이 누락 되었습니다.")});
    MessageBox::Script::clear();
    type(w->JePumCodeEdit, QStringLiteral("없는번호"));
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    EXPECT_EQ(w->MaeIb1Edit->value(), 0);
    click(w->BitBtn1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    MessageBox::Script::clear();
    choose(w->JePumRB, 0);

    // A user who sees only his own rows.
    exec(QStringLiteral("update BupumUse set USERNO='LEE' where WORKDAY='2024-03-10'"));
    // With SeeAllUsers off, the issue now marked as another user's drops out, leaving 2. It is set
    // back so later searches in this test see every row.
    SeeAllUsers = false;
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIb1Edit->value(), 2);
    SeeAllUsers = true;

    // January from the reference date keeps the two 01-10 issues to the second vehicle. The
    // printout keeps that period even though All is chosen before printing.
    qz::test::typeDate(w->Period->DateEdit, QStringLiteral("2024-01-20"));
    choose(w->Period->MonthRB);
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 2);
    choose(w->Period->AllRB);   // after the search: the printout keeps the search's period
    PreviewScript previews;
    click(w->BitBtn1);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const Document &doc = PreviewScript::previewed().first();
    EXPECT_EQ(doc.textsNamed(u"QrLbGiGan"), QStringList{QStringLiteral("기간 : 2024-01-01 ~ 2024-01-31")});
    EXPECT_EQ(doc.textsNamed(u"QrLbNum"), QStringList{QStringLiteral("출고 수량 : 2")});
    EXPECT_EQ(doc.textsNamed(u"QrLBNum"), QStringList{QStringLiteral("2")});
    EXPECT_EQ(doc.textsNamed(u"QrLBHap"), QStringList{QStringLiteral("2,000")});
    EXPECT_EQ(doc.textsNamed(u"QrCARNO"), (QStringList{kCar2, kCar2}));
}

// Both windows must sum the stored amounts first and round the total once.
TEST_F(PartListsTest, AmountTotalsAddTheStoredAmountsExactlyAndRoundOnce) {
    // An older database kept amounts with fractions of a won.
    exec(QStringLiteral("update BupumOrder set SKEUM=100.50"));
    exec(QStringLiteral("update BupumUse set SKEUM=100.50"));
    PreviewScript previews;
    auto *bought = showWindow(new TFMKeoRaeNaeYeok);
    choose(bought->Period->AllRB);
    click(bought->SearchBtn);
    ASSERT_EQ(bought->MaeIbGrid->rowCount(), 2);
    // Two purchase rows sum to 201 exactly. Rounding each row first would give 101 + 101 = 202.
    EXPECT_EQ(bought->MaeIb2Edit->value(), 201);   // not 101 + 101
    click(bought->BitBtn1);
    auto *issued = showWindow(new TFMBupumState);
    choose(issued->Period->AllRB);
    click(issued->SearchBtn);
    ASSERT_EQ(issued->MaeIbGrid->rowCount(), 3);
    // Three issues sum to 301.5, which rounds to 302. Rounding each row first would give 303.
    EXPECT_EQ(issued->EdTotal->value(), 302);       // 301.5 once, not 101 three times
    click(issued->BitBtn1);
    ASSERT_EQ(PreviewScript::previewed().size(), 2);
    EXPECT_EQ(PreviewScript::previewed()[0].textsNamed(u"DonLB"),
              QStringList{QStringLiteral("매입 수량 : 10     매입 금액 : ￦201")});
    EXPECT_EQ(PreviewScript::previewed()[0].textsNamed(u"QrLBHap"), QStringList{QStringLiteral("201")});
    EXPECT_EQ(PreviewScript::previewed()[1].textsNamed(u"QrLBHap"), QStringList{QStringLiteral("302")});
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

// The stock total stays hidden until the period covers all dates. Preview before a search, and
// search without a part, are both refused.
TEST_F(PartListsTest, MovementsWindowShowsStockOverAllDatesOnly) {
    auto *w = showWindow(new TFMBupumInOutSt);
    EXPECT_FALSE(w->ceJaeGoTotal->isVisible());
    PreviewScript previews;
    click(w->BtnPreview);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")});
    MessageBox::Script::clear();
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품명이 누락 되었습니다.")});
    MessageBox::Script::clear();

    type(w->JePumEdit, QStringLiteral("브레"));
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    QTest::keyClick(w->Parts->JePumGrid->view(), Qt::Key_Return);
    EXPECT_TRUE(w->SearchBtn->hasFocus());
    choose(w->Period->AllRB);
    EXPECT_TRUE(w->ceJaeGoTotal->isVisible());
    click(w->SearchBtn);
    // Every line shows 1200, the latest price over all dates. The totals read 10 in, 3 out, an
    // opening of "0" and a stock of "7".
    const QStringList fields{QStringLiteral("일자"), QStringLiteral("단가"), QStringLiteral("입고수량"), QStringLiteral("출고수량"),
                             QStringLiteral("차량번호")};
    EXPECT_EQ(rowsOf(w->MaeIbGrid, fields),
              (QStringList{QStringLiteral("2024-01-05|1200|5|0|"), QStringLiteral("2024-01-10|1200|0|2|") + kCar2,
                           QStringLiteral("2024-02-07|1200|5|0|"), QStringLiteral("2024-03-10|1200|0|1|") + kCar}));
    EXPECT_EQ(w->ceIbGoTotal->value(), 10);
    EXPECT_EQ(w->ceChulGoTotal->value(), 3);
    EXPECT_EQ(w->ceIniGoTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(w->ceJaeGoTotal->text(), QStringLiteral("7"));

    click(w->BtnPreview);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const Document &doc = PreviewScript::previewed().first();
    EXPECT_EQ(doc.textsNamed(u"QrLbJaeGo"), QStringList{QStringLiteral("총재고량: 7")});
    EXPECT_EQ(doc.textsNamed(u"QrLbIbGo"), QStringList{QStringLiteral("10")});
    EXPECT_EQ(doc.pages.back().textsNamed(u"QrLbUser"), QStringList{QStringLiteral("우리중기")});
    EXPECT_EQ(doc.textsNamed(u"Qr부품명").first(), QStringLiteral("브레이크 패드"));

    // A month: the stock fields go, emptied, and the printout has no stock line.
    qz::test::typeDate(w->Period->DateEdit, QStringLiteral("2024-01-15"));
    // Switching to a month hides the stock field. The search then empties it and lists January's
    // two lines at January's price, 1100. The printout then has no stock label.
    choose(w->Period->MonthRB);
    EXPECT_FALSE(w->ceJaeGoTotal->isVisible());
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 2);
    EXPECT_EQ(w->MaeIbGrid->model()->field(0, QStringLiteral("단가")).asInt(), 1100);
    EXPECT_TRUE(w->ceJaeGoTotal->text().isEmpty());
    PreviewScript::clear();
    click(w->BtnPreview);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_TRUE(PreviewScript::previewed().first().textsNamed(u"QrLbJaeGo").isEmpty());

    // A number no part has: zero totals, nothing listed.
    choose(w->Period->AllRB);
    // An unknown code with all dates still fills the stock field with "0", but with no rows the
    // preview is refused.
    type(w->JePumCodeEdit, QStringLiteral("Q-404"));
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    EXPECT_EQ(w->ceJaeGoTotal->text(), QStringLiteral("0"));
    click(w->BtnPreview);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
}

// A name typed and not taken from the pick list names no part: the search says to take
// it from the list, and the list does not stay open over the window once the search runs.
TEST_F(PartListsTest, MovementsWindowSearchesOnlyAPartTakenFromTheList) {
    // Text typed without Enter names no part. The search is refused and focus goes back to the
    // name so it can be taken.
    auto *w = showWindow(new TFMBupumInOutSt);
    choose(w->Period->AllRB);
    type(w->JePumEdit, QStringLiteral("브레이크"));
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품명을 입력하고 엔터키를 눌러 목록에서 부품을 선택하세요.")});
    EXPECT_TRUE(w->JePumEdit->hasFocus());
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    MessageBox::Script::clear();

    // Taken with Enter, then typed on: the part taken before is let go, the list stays up.
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    ASSERT_TRUE(w->Parts->isShown());
    EXPECT_EQ(w->JePumCodeEdit->text(), kPad);
    // Typing after Enter drops the taken code while the pick list stays open. The next search is
    // refused and closes the list.
    qz::test::typeText(w->JePumEdit, QStringLiteral(" 앞"));
    EXPECT_TRUE(w->JePumCodeEdit->text().isEmpty());
    ASSERT_TRUE(w->Parts->isShown());
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품명을 입력하고 엔터키를 눌러 목록에서 부품을 선택하세요.")});
    EXPECT_FALSE(w->Parts->isShown());
    MessageBox::Script::clear();

    // Taken and searched: the list closes, the part's rows show.
    w->JePumEdit->clear();
    type(w->JePumEdit, QStringLiteral("브레"));
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    ASSERT_TRUE(w->Parts->isShown());
    click(w->SearchBtn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_FALSE(w->Parts->isShown());
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 4);
}

// The purchase and issue lists alike: a part name typed and not taken from the pick list
// is told as such, and the pick list closes when the search runs.
TEST_F(PartListsTest, PartListsSearchOnlyAPartTakenFromTheList) {
    // Both list windows share one part-pick flow through TPartListWindow, and differ only in the
    // message for an empty name.
    const struct {
        const char *window;
        std::function<TPartListWindow *()> make;
        QString empty;   // the words for no name at all
    } cases[] = {
        {"purchases", [&] { return showWindow(new TFMKeoRaeNaeYeok); }, QStringLiteral("부품명이 누락 되었습니다.")},
        {"issues", [&] { return showWindow(new TFMBupumState); }, QStringLiteral("제품명이 누락 되었습니다.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        MessageBox::Script::clear();
        // Each case opens a fresh window, and closes it at the end of the loop so the next case's
        // focus and pick list checks see only its own window.
        TPartListWindow *w = c.make();
        choose(w->Period->AllRB);
        choose(w->JePumRB, 1);
        type(w->JePumEdit, QStringLiteral("브레이크"));
        click(w->SearchBtn);
        EXPECT_EQ(shown(), QStringList{QStringLiteral("부품명을 입력하고 엔터키를 눌러 목록에서 부품을 선택하세요.")});
        EXPECT_TRUE(w->JePumEdit->hasFocus());
        MessageBox::Script::clear();

        // With the name cleared, the refusal changes to the window's own empty-name message.
        w->JePumEdit->clear();
        click(w->SearchBtn);
        EXPECT_EQ(shown(), QStringList{c.empty}) << "nothing typed";
        MessageBox::Script::clear();

        type(w->JePumEdit, QStringLiteral("브레"));
        QTest::keyClick(w->JePumEdit, Qt::Key_Return);
        ASSERT_TRUE(w->PartBox->Parts->isShown());
        click(w->SearchBtn);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_FALSE(w->PartBox->Parts->isShown());
        EXPECT_GT(w->MaeIbGrid->rowCount(), 0);
        w->close();
    }
}

} // namespace

namespace {

TEST_F(PartListsTest, AFailedSearchIsNeitherShownNorPrintedAsAnEarlierOne) {
    // A part number the database's character set cannot hold stops the search before it runs.
    const QString unstorable = QStringLiteral("B-1ก");
    // The issue window first lists all three issues, so the failed search below has earlier rows
    // to drop.
    auto *issues = showWindow(new TFMBupumState);
    choose(issues->Period->AllRB);
    click(issues->SearchBtn);
    ASSERT_EQ(issues->MaeIbGrid->rowCount(), 3);
    choose(issues->JePumRB, 1);
    type(issues->JePumCodeEdit, unstorable);
    click(issues->SearchBtn);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(issues->MaeIbGrid->rowCount(), 0);
    EXPECT_EQ(issues->MaeIb1Edit->value(), 0);
    EXPECT_EQ(issues->EdTotal->value(), 0);
    MessageBox::Script::clear();
    PreviewScript previews;
    click(issues->BitBtn1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록된 자료가 없습니다.")});
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    MessageBox::Script::clear();

    // The movements keep the last search whole: rows, totals and what prints.
    auto *moves = showWindow(new TFMBupumInOutSt);
    // The movements window is expected to behave the other way: a refused search leaves the
    // previous 4 rows and the stock of 7 in place.
    choose(moves->Period->AllRB);
    type(moves->JePumCodeEdit, kPad);
    click(moves->SearchBtn);
    ASSERT_EQ(moves->MaeIbGrid->rowCount(), 4);
    type(moves->JePumCodeEdit, unstorable);
    click(moves->SearchBtn);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(moves->MaeIbGrid->rowCount(), 4);
    EXPECT_EQ(moves->ceJaeGoTotal->text(), QStringLiteral("7"));
}

// The part is taken before the register renames it from B-1 to B-9.
TEST_F(PartListsTest, TheRegistersChangesReachThePartPickButNotThePartTaken) {
    auto *w = showWindow(new TFMBupumInOutSt);
    type(w->JePumEdit, QStringLiteral("브레"));
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    ASSERT_EQ(w->JePumCodeEdit->text(), kPad);
    // ChangePart runs inside a committed transaction; settle then lets any queued change notices
    // reach the open window.
    PartRow renamed = *ReadPart(conn(), kPad);
    renamed.code = QStringLiteral("B-9");
    renamed.name = QStringLiteral("브레이크 슈");
    {
        qz::db::Transaction t(conn());
        ChangePart(conn(), kPad, {}, renamed);
        t.commit();
    }
    qz::test::settle();
    // The taken code keeps the old number even though the pick list now shows the new name.
    // Searching on it finds nothing, because the issues now carry B-9.
    EXPECT_EQ(w->JePumCodeEdit->text(), kPad);
    const qz::ui::GridModel *m = w->Parts->JePumGrid->model();
    EXPECT_GE(m->findRow([&](int r) { return m->field(r, QStringLiteral("SNAME")).asText() == QStringLiteral("브레이크 슈"); }), 0);
    // The issues carry the new number: the old one finds nothing any more.
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    type(w->JePumEdit, QStringLiteral("브레이크 슈"));
    QTest::keyClick(w->JePumEdit, Qt::Key_Return);
    EXPECT_EQ(w->JePumCodeEdit->text(), QStringLiteral("B-9"));
    choose(w->Period->AllRB);
    click(w->SearchBtn);
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 4);
}

// Each kind searches, then prints with the connection broken. The print shows the connection-lost
// message and previews nothing, and the grid keeps its first two columns. A second print
// reconnects and previews the same rows.
TEST_F(PartListsTest, APrintoutAfterTheServersLossKeepsTheSearchAndPrintsOnTheNextTry) {
    struct Kind {
        const char *what;
        // Opens the window and searches; gives the list and the print button (whose
        // printout reads the firm's name from the database).
        std::function<std::pair<qz::ui::DataGrid *, QPushButton *>()> searched;
        int rows;
    };
    const Kind kinds[] = {
        {"stock list", [&] {
             auto *w = showWindow(new TFmJaeKo);
             qz::test::typeDate(w->DateEdit, QStringLiteral("2024-02-29"));
             click(w->SearchBtn);
             return std::pair{w->GridJaeKo, w->BtnPrint};
         }, 3},
        {"movements of one part", [&] {
             auto *w = showWindow(new TFMBupumInOutSt);
             type(w->JePumEdit, QStringLiteral("브레"));
             QTest::keyClick(w->JePumEdit, Qt::Key_Return);
             QTest::keyClick(w->Parts->JePumGrid->view(), Qt::Key_Return);
             choose(w->Period->AllRB);
             click(w->SearchBtn);
             return std::pair{w->MaeIbGrid, w->BtnPreview};
         }, 4},
    };
    // The first two columns stand for the listing, so the check does not depend on each grid's
    // field names.
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.what);
        const auto [grid, print] = k.searched();
        ASSERT_EQ(grid->rowCount(), k.rows);
        const QStringList listed = rowsOf(grid, {grid->model()->column(0).field, grid->model()->column(1).field});
        MessageBox::Script::clear();
        PreviewScript previews;

        // Printing fails on the broken connection: the printout reads the firm name from the
        // database, not from the grid's rows.
        qz::test::breakConnection(conn());
        click(print);
        EXPECT_EQ(shown(), QStringList{qz::ui::Guarded::LostText()});
        EXPECT_TRUE(PreviewScript::previewed().isEmpty());
        EXPECT_EQ(rowsOf(grid, {grid->model()->column(0).field, grid->model()->column(1).field}), listed);

        // The next try opens the connection again: the searched rows print, with the firm's name.
        MessageBox::Script::clear();
        // The stock list prints the firm name as QrLbUser on its first page and QrLbUser2 on later
        // ones. The check accepts either, so it holds for both kinds.
        click(print);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        ASSERT_EQ(PreviewScript::previewed().size(), 1);
        const Document &doc = PreviewScript::previewed().first();
        EXPECT_TRUE((doc.textsNamed(u"QrLbUser") + doc.textsNamed(u"QrLbUser2")).contains(QStringLiteral("우리중기")));
        EXPECT_EQ(rowsOf(grid, {grid->model()->column(0).field, grid->model()->column(1).field}), listed);
    }
}

} // namespace
