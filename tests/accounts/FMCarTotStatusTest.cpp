/*
 * Tests of the one-vehicle monthly statement window. It lists CarPay payments and CarFee expenses
 * of the chosen settlement month as lines with a paid or a deducted amount, plus three totals:
 * paid, deducted, and their difference. The window keeps its last search result as Statement().
 * Typing another car number or changing the month drops it, a failed search keeps it, and a table
 * change for the same vehicle and month is read again after qz::test::settle(). Preview, print and
 * export are checked through PreviewScript and the opener script. They are refused with messages
 * when there is no statement or it has no lines.
 */
#include "DeductionsFixture.h"

#include "accounts/FMCarTotStatus.h"
#include "accounts/FmPrCarTotal.h"
#include "app/LoginState.h"
#include "platform/db/Formats.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/MoneyEdit.h"
#include "support/SheetFile.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>

using qz::report::Document;
using qz::report::PreviewScript;
using qz::ui::MessageBox;

namespace {

const QString kCarTotStatusCar = QStringLiteral("경기12가3456");

// One grid line as displayed text; the amount of the other side is an empty string.
struct Line {
    QString item, paid, deducted;
    bool operator==(const Line &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Line &l) {
    return os << l.item.toStdString() << "|" << l.paid.toStdString() << "|" << l.deducted.toStdString();
}

class FMCarTotStatusTest : public qz::test::DeductionsFixture {
protected:
    // The CarUser row supplies the signature line on printouts. Both vehicles have a spot and a
    // boss for the printed headings.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        exec(QStringLiteral("insert into CarUser (SangHo, DaePyo) values ('우리중기', '김대표')"));
        addCar({.carNo = kCarTotStatusCar, .workSpot = QStringLiteral("판교"), .boss = QStringLiteral("홍길동")});
        addCar({.carNo = QStringLiteral("서울34나5678"), .workSpot = QStringLiteral("수원"), .boss = QStringLiteral("이몽룡")});
    }
    void TearDown() override {
        delete w.data();
        DeductionsFixture::TearDown();
    }
    void open() { w = show(new TFMCarTotStatus); }
    // Defaults to May 2024, the month seedMonth fills; the car number is typed before clicking
    // search.
    void search(const QString &carNo, const QString &year = QStringLiteral("2024"), const QString &month = QStringLiteral("05")) {
        w->cbYear->setCurrentIndex(w->cbYear->findText(year));
        w->cbMonth->setCurrentIndex(w->cbMonth->findText(month));
        type(w->EdCarNo, carNo);
        click(w->SearchBtn);
    }
    QList<Line> lines() {
        QList<Line> out;
        const qz::ui::GridModel *m = w->MaeIbGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) out << Line{m->displayText(r, 0), m->displayText(r, 1), m->displayText(r, 2)};
        return out;
    }
    // Paid, deducted and difference, read from the three money edits.
    QList<qint64> totals() { return {w->cePayHap->value(), w->ceGongJaeHap->value(), w->ceChaHap->value()}; }
    // A month of payments and deductions for the vehicle, with rows that must stay out.
    void seedMonth() {
        addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("기사급여"), 1500000);
        addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("기사급여"), 500000, QStringLiteral("LEE"));
        addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("유류대"), 300000);
        addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("전월미수"), 999);
        addPay(kCarTotStatusCar, QStringLiteral("2024-04"), QStringLiteral("유류대"), 7);
        addPay(kCarTotStatusCar + u'0', QStringLiteral("2024-05"), QStringLiteral("유류대"), 7);
        addPay(QStringLiteral("서울34나5678"), QStringLiteral("2024-05"), QStringLiteral("유류대"), 7);
        addFee(kCarTotStatusCar, QStringLiteral("2024-05-03"), QStringLiteral("유류대"), 120000);
        addFee(kCarTotStatusCar, QStringLiteral("2024-04-28"), QStringLiteral("보험료"), 50000, QStringLiteral("2024-05"));
        addFee(kCarTotStatusCar, QStringLiteral("2024-05-20"), QStringLiteral("전월미수"), 1);
        addFee(kCarTotStatusCar, QStringLiteral("2024-05-21"), QStringLiteral("주차비"), 9, QStringLiteral("2024-06"));
    }

    QPointer<TFMCarTotStatus> w;
};

TEST_F(FMCarTotStatusTest, PaymentsAgainstDeductionsOfTheSettlementMonth) {
    seedMonth();
    // A grade C user other than the one who entered the rows still gets the full statement.
    app.loginAs(QStringLiteral("CHOI"), GradeC());   // sees only his own rows elsewhere; a statement sums all
    open();
    search(kCarTotStatusCar);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // The two 기사급여 payments merge into one line. Payment lines come before deduction lines, and
    // 유류대 appears once on each side.
    EXPECT_EQ(lines(), (QList<Line>{{QStringLiteral("기사급여"), QStringLiteral("2,000,000"), {}},
                                    {QStringLiteral("유류대"), QStringLiteral("300,000"), {}},
                                    {QStringLiteral("보험료"), {}, QStringLiteral("50,000")},
                                    {QStringLiteral("유류대"), {}, QStringLiteral("120,000")}}));
    EXPECT_EQ(totals(), (QList<qint64>{2300000, 170000, 2130000}));
    EXPECT_EQ(w->MaeIbGrid->footerText(1), QStringLiteral("2,300,000"));
    EXPECT_EQ(w->MaeIbGrid->footerText(2), QStringLiteral("170,000"));

    // Preview and print carry the heading of the search, each in its own form.
    PreviewScript previews;
    QTest::mouseClick(w->btnPreview, Qt::LeftButton);
    QTest::mouseClick(w->btnPrint, Qt::LeftButton);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    ASSERT_EQ(PreviewScript::printed().size(), 1);
    const Document &shownDoc = PreviewScript::previewed().first();
    const Document &printedDoc = PreviewScript::printed().first();
    ASSERT_EQ(shownDoc.pageCount(), 1);
    // Twelve detail bands per block: the four lines plus eight blank fillers, which are what
    // detailCount(true) counts.
    EXPECT_EQ(shownDoc.pages[0].detailCount(), 12);
    EXPECT_EQ(shownDoc.pages[0].detailCount(true), 8);
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbTitle"), QStringList{QStringLiteral("24년 05월 공제 내역서")});
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbWorkSpot"), QStringList{QStringLiteral("(판교)")});
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbCarNo"), QStringList{QStringLiteral("차량번호:    경기12가3456(홍길동)")});
    // Preview wraps the spot in parentheses and print does not, and the two forms pad the car
    // number with different runs of spaces.
    EXPECT_EQ(printedDoc.textsNamed(u"QrLbWorkSpot"), QStringList{QStringLiteral("판교")});
    EXPECT_EQ(printedDoc.textsNamed(u"QrLbCarNo"), QStringList{QStringLiteral("차량번호:        경기12가3456(홍길동)")});
    EXPECT_EQ(shownDoc.textsNamed(u"QrDbJeogyo"),
              (QStringList{QStringLiteral("기사급여"), QStringLiteral("유류대"), QStringLiteral("보험료"), QStringLiteral("유류대")}));
    EXPECT_EQ(shownDoc.textsNamed(u"QrDbPayHap"), (QStringList{QStringLiteral("2,000,000"), QStringLiteral("300,000")}));
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbPayHap"), QStringList{QStringLiteral("2,300,000")});
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbGongJaeHap"), QStringList{QStringLiteral("170,000")});
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbChaHap"), QStringList{QStringLiteral("2,130,000")});
    EXPECT_EQ(shownDoc.textsNamed(u"QrLbSign"), QStringList{QStringLiteral("우리중기   대표  김대표")});
    EXPECT_TRUE(shownDoc.textsNamed(u"QrLbSign2").isEmpty()) << "one page: the summary's signature only";
}

// A payment or an expense saved elsewhere in the program shows in the statement of its
// vehicle and month; a statement dropped is not read again.
TEST_F(FMCarTotStatusTest, TheStatementIsReadAgainAfterAChangeElsewhere) {
    seedMonth();
    open();
    search(kCarTotStatusCar);
    // Each refresh changes the totals by the new fee: 170,000 + 30,000 = 200,000 deducted and
    // 2,100,000 difference. The other vehicle's fee of 1 changes nothing.
    ASSERT_EQ(totals(), (QList<qint64>{2300000, 170000, 2130000}));
    addFee(kCarTotStatusCar, QStringLiteral("2024-05-10"), QStringLiteral("주차비"), 30000);
    addFee(QStringLiteral("서울34나5678"), QStringLiteral("2024-05-10"), QStringLiteral("주차비"), 1);
    qz::test::settle();
    EXPECT_EQ(totals(), (QList<qint64>{2300000, 200000, 2100000}));
    EXPECT_EQ(lines().size(), 5);
    EXPECT_EQ(w->Statement()->carNo, kCarTotStatusCar);

    // Typing a different number drops the statement. The later payment for the first vehicle
    // therefore reloads nothing and raises no message.
    type(w->EdCarNo, QStringLiteral("서울34나5678"));
    ASSERT_FALSE(w->Statement());
    addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("유류대"), 10);
    qz::test::settle();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(totals(), (QList<qint64>{0, 0, 0}));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(FMCarTotStatusTest, AnotherVehicleOrMonthDropsTheStatement) {
    seedMonth();
    open();
    search(kCarTotStatusCar);
    ASSERT_EQ(lines().size(), 4);
    PreviewScript previews;
    // Typed over by hand: the statement of the other vehicle is no longer there to print.
    type(w->EdCarNo, QStringLiteral("서울34나5678"));
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    EXPECT_EQ(totals(), (QList<qint64>{0, 0, 0}));
    QTest::mouseClick(w->btnPreview, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("검색을 눌러 먼저 자료를 불러오세요")});
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());

    // Its own search prints its own heading, whatever was picked before.
    MessageBox::Script::clear();
    click(w->SearchBtn);
    QTest::mouseClick(w->btnPreview, Qt::LeftButton);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    // The heading comes from the new search's vehicle: its own spot and boss.
    EXPECT_EQ(PreviewScript::previewed().first().textsNamed(u"QrLbCarNo"),
              QStringList{QStringLiteral("차량번호:    서울34나5678(이몽룡)")});
    EXPECT_EQ(PreviewScript::previewed().first().textsNamed(u"QrLbWorkSpot"), QStringList{QStringLiteral("(수원)")});

    // Changing the month also drops the statement, so the sheet export is refused.
    w->cbMonth->setCurrentIndex(w->cbMonth->findText(QStringLiteral("06")));
    EXPECT_FALSE(w->Statement().has_value());
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_EQ(shown().last(), QStringLiteral("검색을 눌러 자료를 먼저 호출하세요."));
}

TEST_F(FMCarTotStatusTest, AFailedSearchKeepsTheStatementBefore) {
    seedMonth();
    open();
    search(kCarTotStatusCar);
    ASSERT_EQ(lines().size(), 4);
    // Dropping CarFee makes the next search fail on the database. The window shows one error and
    // keeps the previous lines, totals and Statement().
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table CarFee"));
    click(w->SearchBtn);
    EXPECT_EQ(shown().size(), 1) << "the error is shown";
    EXPECT_EQ(lines().size(), 4);
    EXPECT_EQ(totals(), (QList<qint64>{2300000, 170000, 2130000}));
    ASSERT_TRUE(w->Statement().has_value());
    EXPECT_EQ(w->Statement()->carNo, kCarTotStatusCar);
}

TEST_F(FMCarTotStatusTest, LinesPrintInBlocksOfTwelve) {
    struct Case {
        int lines, pages, fill;
    } cases[] = {{1, 1, 11}, {12, 1, 0}, {13, 2, 11}, {24, 2, 0}};
    open();
    PreviewScript previews;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        // Clears CarPay on each pass so the statement holds exactly c.lines lines. The numbered
        // names keep the items from merging.
        exec(QStringLiteral("delete from CarPay"));
        for (int i = 0; i < c.lines; ++i) addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("항목%1").arg(i, 2, 10, QLatin1Char('0')), 1000);
        search(kCarTotStatusCar);
        ASSERT_EQ(w->MaeIbGrid->rowCount(), c.lines);
        PreviewScript::clear();
        QTest::mouseClick(w->btnPreview, Qt::LeftButton);
        ASSERT_EQ(PreviewScript::previewed().size(), 1);
        const Document &doc = PreviewScript::previewed().first();
        ASSERT_EQ(doc.pageCount(), c.pages);
        int details = 0;
        for (const auto &page : doc.pages) details += page.detailCount();
        // Every page is padded to a full block of TFmPrCarTotal::LinesPerBlock details.
        EXPECT_EQ(details, c.pages * TFmPrCarTotal::LinesPerBlock);
        EXPECT_EQ(doc.pages.back().detailCount(true), c.fill);
        EXPECT_EQ(doc.textsNamed(u"QrLbSign2").size(), c.pages - 1) << "the footer's signature on every page but the last";
        // The paid total shows once, however many pages there are: 1,000 per line, formatted by
        // qz::db::formatWon.
        EXPECT_EQ(doc.textsNamed(u"QrLbPayHap"), QStringList{qz::db::formatWon(1000LL * c.lines)});
    }
}

TEST_F(FMCarTotStatusTest, DeductionsAboveThePaymentsGiveANegativeDifference) {
    addPay(kCarTotStatusCar, QStringLiteral("2024-05"), QStringLiteral("기사급여"), 100000);
    addFee(kCarTotStatusCar, QStringLiteral("2024-05-03"), QStringLiteral("수리비"), 250000);
    open();
    search(kCarTotStatusCar);
    // The difference is paid minus deducted, 100,000 − 250,000 = −150,000, and it prints with its
    // minus sign.
    EXPECT_EQ(totals(), (QList<qint64>{100000, 250000, -150000}));
    PreviewScript previews;
    QTest::mouseClick(w->btnPreview, Qt::LeftButton);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_EQ(PreviewScript::previewed().first().textsNamed(u"QrLbChaHap"), QStringList{QStringLiteral("-150,000")});
}

TEST_F(FMCarTotStatusTest, TheSpreadsheetHasTheLinesAndTheTotals) {
    seedMonth();
    qz::sheet::Opener::Script opener(true);
    open();
    search(kCarTotStatusCar);
    // A current row is set first to check that export leaves the grid's selection where it was.
    w->MaeIbGrid->setCurrentRow(2);
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->MaeIbGrid->currentRow(), 2);
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    // The sheet is named after the title. The header is in row 3 and the four lines in rows 4–7.
    // Row 8 stays empty, and the totals are in row 9, the last.
    EXPECT_EQ(s.name, QStringLiteral("24년 05월 공제 내역서"));
    EXPECT_EQ(s.at(1, 2).text, QStringLiteral("24년 05월 공제 내역서"));
    EXPECT_EQ(s.at(3, 1).text, QStringLiteral("적요"));
    EXPECT_EQ(s.at(3, 2).text, QStringLiteral("지급액"));
    EXPECT_EQ(s.at(3, 3).text, QStringLiteral("공제액"));
    const struct {
        const char16_t *item;
        double paid, deducted;
    } expected[] = {{u"기사급여", 2000000, 0}, {u"유류대", 300000, 0}, {u"보험료", 0, 50000}, {u"유류대", 0, 120000}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.at(4 + i, 1).text, QString::fromUtf16(expected[i].item));
        EXPECT_TRUE(s.at(4 + i, 2).isNumber()) << "an empty amount is 0";
        EXPECT_DOUBLE_EQ(s.at(4 + i, 2).number(), expected[i].paid);
        EXPECT_DOUBLE_EQ(s.at(4 + i, 3).number(), expected[i].deducted);
    }
    EXPECT_FALSE(s.has(8, 1));
    EXPECT_EQ(s.at(9, 1).text, QStringLiteral("합계"));
    EXPECT_DOUBLE_EQ(s.at(9, 2).number(), 2300000);
    EXPECT_DOUBLE_EQ(s.at(9, 3).number(), 170000);
    EXPECT_EQ(s.lastRow(), 9);
}

TEST_F(FMCarTotStatusTest, AnEmptyStatementIsNeitherPrintedNorExported) {
    qz::sheet::Opener::Script opener(true);
    PreviewScript previews;
    open();
    // Searching with no car number is refused with a message before any query.
    click(w->SearchBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("차량번호가 누락 되었습니다.")});
    MessageBox::Script::clear();
    // A vehicle with no rows that month searches without a message but leaves the grid empty and
    // the totals zero. Print and export then each show the same refusal, and nothing is printed or
    // opened.
    search(kCarTotStatusCar);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->MaeIbGrid->rowCount(), 0);
    EXPECT_EQ(totals(), (QList<qint64>{0, 0, 0}));
    QTest::mouseClick(w->btnPrint, Qt::LeftButton);
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("등록된 자료가 없습니다."), QStringLiteral("등록된 자료가 없습니다.")}));
    EXPECT_TRUE(PreviewScript::printed().isEmpty());
    EXPECT_TRUE(qz::sheet::Opener::Script::opened().isEmpty());
}

} // namespace
