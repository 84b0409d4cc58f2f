/*
 * Tests the parts purchase window by driving its widgets and then checking the BupumOrder rows,
 * the grid, the focused field and the message boxes recorded through MessageBox::Script. The
 * fixture seeds two classes, three suppliers (two of which share a name) and two parts. Each test
 * first calls open(), which sets w and lists one day's lines. The other steps then pick or type a
 * line and press Save, Edit or Delete. Tests clear the recorded messages before a step whose
 * messages they compare, so earlier messages do not count.
 */
#include "PartsFixture.h"

#include "parts/FMJubsu.h"
#include "parts/PartLine.h"
#include "platform/db/Query.h"
#include "platform/db/TableChanges.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "app/LoginState.h"
#include "support/TempDb.h"

#include <QSignalSpy>

namespace {

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

// Opens one purchase window per test on a database seeded in SetUp; w holds that window once
// open() has run.
class FMJubsuTest : public qz::test::PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        makeClass(QStringLiteral("엔진"));
        makeClass(QStringLiteral("제동"));
        // Two suppliers of one name: the one picked is the one stored.
        makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("한빛부품"), QStringLiteral("02-111-1111"));
        makeSupplier(QStringLiteral("2026-03-01-00002"), QStringLiteral("한빛부품"), QStringLiteral("031-222-2222"));
        makeSupplier(QStringLiteral("2026-03-01-00003"), QStringLiteral("두리상사"));
        // A-1's last argument names its usual supplier, which a pick of A-1 proposes in
        // EdMaeipCom; B-1 has none, so a pick of it leaves the supplier field as the test last set
        // it.
        makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 1200,
                 QStringLiteral("두리상사"));
        makePart(QStringLiteral("B-1"), QStringLiteral("제동"), QStringLiteral("브레이크 패드"), QStringLiteral("P-2"), 30000);
    }
    // Shows a new window, types the day and presses search so the grid lists that day's lines.
    // Tests call this before touching w; the day defaults to kDay.
    TFMJubsu *open(const QString &day = kDay) {
        w = showWindow(new TFMJubsu);
        qz::test::typeDate(w->DeWorkDay, day);
        click(w->BtnSearch);
        return w;
    }
    // Returns one string per stored purchase, with its columns joined by '|' and ordered by
    // ORDERID, so a test can compare whole rows in the order they were written.
    QStringList lines() {
        return column(QStringLiteral("select WORKDAY, CUSTNO, CUSTCOM, SBUNRYU, SCODE, SNAME, SSIZE, SDANGA, SNUM, SKEUM "
                                     "from BupumOrder order by ORDERID"));
    }
    TFMJubsu *w = nullptr;
};

TEST_F(FMJubsuTest, APurchaseTakesThePartPickedAndTheSupplierPicked) {
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("부품매입"));
    EXPECT_EQ(w->CbHighClass->items(), (QStringList{PartLine::AllClasses(), QStringLiteral("엔진"), QStringLiteral("제동")}));
    EXPECT_EQ(w->CbHighClass->chosenText(), PartLine::AllClasses());

    // The class narrows the search.
    chooseClass(w->CbHighClass, QStringLiteral("제동"));
    // Class 제동 holds no part whose name matches 필터, so the Return search finds nothing, shows the
    // not-registered message and empties the name field.
    type(w->EdBupum, QStringLiteral("필터"));
    QTest::keyClick(w->EdBupum, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("등록이 안된 부품입니다. 부품관리->부품등록 메뉴에서 등록하여 이용하세요")});
    EXPECT_TRUE(w->EdBupum->text().isEmpty());
    MessageBox::Script::clear();

    // A pick at 1,200 with a quantity of 3 gives 3,600; the usual supplier is proposed.
    chooseClass(w->CbHighClass, QStringLiteral("엔진"));
    pick(w->Line()->partList(), QStringLiteral("필터"));
    EXPECT_EQ(w->EdBupumNo->text(), QStringLiteral("A-1"));
    EXPECT_EQ(w->EdSize->text(), QStringLiteral("F-10"));
    EXPECT_EQ(w->EdMaeipDan->value(), 1200);
    EXPECT_EQ(w->EdMaeipCom->text(), QStringLiteral("두리상사"));
    EXPECT_TRUE(w->EdMaeipDan->hasFocus());
    type(w->EdNum, QStringLiteral("3"));
    EXPECT_EQ(w->EdMaeip->value(), 3600);
    // Chooses the supplier by its CUSTNO 2026-03-01-00002, one of the two named 한빛부품, so the
    // stored row must carry that code and not the other.
    pick(w->SupplierList, QStringLiteral("한빛"), QStringLiteral("CUSTNO"), QStringLiteral("2026-03-01-00002"));
    EXPECT_TRUE(w->BtnSave->hasFocus());

    // The spy is made just before Save so that the one emission counted comes from that save,
    // naming the single table BUPUMORDER.
    QSignalSpy changed(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    click(w->BtnSave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(lines(), QStringList{kDay + QStringLiteral("|2026-03-01-00002|한빛부품|엔진|A-1|오일필터|F-10|1200|3|3600")});
    EXPECT_EQ(w->GridJubsu->rowCount(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QSet<QString>>(), QSet<QString>{QStringLiteral("BUPUMORDER")});

    // Typed over after the pick: the line is the one part of the typed name, whole.
    type(w->EdBupum, QStringLiteral("브레이크 패드"));
    EXPECT_TRUE(w->EdBupumNo->text().isEmpty()) << "the number picked went with the name";
    // A supplier typed by hand: several of that name cannot tell which.
    type(w->EdMaeipCom, QStringLiteral("한빛부품"));
    click(w->BtnSave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("같은 이름의 매입처가 여럿 있습니다.\r매입처명을 입력하고 엔터키를 눌러 목록에서 "
                                                  "매입처를 선택하세요.")});
    MessageBox::Script::clear();
    // 두리상사 is the only supplier of that name, so the typed name resolves to 2026-03-01-00003 and
    // the save goes through.
    type(w->EdMaeipCom, QStringLiteral("두리상사"));
    click(w->BtnSave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // B-1 is stored at 1200 × 3 = 3600, with the figures left in the fields rather than B-1's own
    // price of 30000, because typing the name brings no price.
    EXPECT_EQ(lines().last(), kDay + QStringLiteral("|2026-03-01-00003|두리상사|제동|B-1|브레이크 패드|P-2|1200|3|3600"));
    EXPECT_EQ(w->EdBupumNo->text(), QStringLiteral("B-1")) << "the fields show what was stored";
}

// Another PC renumbers the part and has not committed yet: a purchase of it written
// here meanwhile would keep the old number, which no part has once that commits.
TEST_F(FMJubsuTest, APurchaseOfAPartBeingRenumberedElsewhereWritesNothing) {
    open();
    chooseClass(w->CbHighClass, QStringLiteral("엔진"));
    pick(w->Line()->partList(), QStringLiteral("필터"));
    type(w->EdNum, QStringLiteral("3"));
    // A second connection to the same database file stands for the other PC.
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    {
        // While this transaction is open, the renumbering of A-1 to A-9 is uncommitted, so Save
        // runs against it and must end with one failure message rather than a row under A-1.
        qz::db::Transaction t(other);
        PartRow renumbered = *ReadPart(other, QStringLiteral("A-1"));
        renumbered.code = QStringLiteral("A-9");
        ASSERT_TRUE(ChangePart(other, QStringLiteral("A-1"), {}, renumbered));
        click(w->BtnSave);
        EXPECT_EQ(shown().size(), 1) << "the save reports its failure";
        t.commit();
    }
    // This runs after the commit and lists orders whose part number exists in no part; the list
    // must be empty.
    EXPECT_EQ(column(QStringLiteral("select SCODE from BupumOrder where SCODE not in (select SCODE from Bupum)")),
              QStringList{}) << "no purchase of a number no part has";
}

TEST_F(FMJubsuTest, ALoadedLineKeepsItsAmountAndAChangeWritesTheLineLoaded) {
    PurchaseLine l;
    l.day = kDay;
    l.supplierCode = QStringLiteral("2026-03-01-00003");
    l.supplier = QStringLiteral("두리상사");
    l.part = *ReadPart(conn(), QStringLiteral("A-1"));
    // The values are quantity, price and amount; 2500 is not 3 × 1000 = 3000, so the test can see
    // whether loading recomputes the amount.
    l.values = {3, 1000, 2500};   // the amount typed over
    const qint64 first = AddPurchase(conn(), l);
    l.part = *ReadPart(conn(), QStringLiteral("B-1"));
    l.values = {1, 30000, 30000};
    const qint64 second = AddPurchase(conn(), l);
    open();
    // Opening the day shows the first line; an amount of 2500 rather than 3000 means the loaded
    // amount was not recomputed from quantity and price.
    EXPECT_EQ(w->EdMaeip->value(), 2500) << "the amount goes in last";
    EXPECT_EQ(w->EdNum->value(), 3);
    EXPECT_EQ(w->CbHighClass->chosenText(), QStringLiteral("엔진"));

    // The list moves on; the fields still hold the first line, and that line is changed.
    w->GridJubsu->locateKey(QString::number(second));
    type(w->EdNum, QStringLiteral("4"));
    EXPECT_EQ(w->EdMaeip->value(), 4000);
    type(w->EdMaeip, QStringLiteral("3900"));
    click(w->Btn_Edit);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select ORDERID, SCODE, SNUM, SKEUM, CUSTNO from BupumOrder order by ORDERID")),
              (QStringList{QStringLiteral("%1|A-1|4|3900|2026-03-01-00003").arg(first),
                           QStringLiteral("%1|B-1|1|30000|2026-03-01-00003").arg(second)}));

    // Another date moves the line, and the list with it.
    qz::test::typeDate(w->DeWorkDay, kOtherDay);
    click(w->Btn_Edit);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("매입일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.")});
    EXPECT_EQ(app.scalar(QStringLiteral("select WORKDAY from BupumOrder where ORDERID=%1").arg(first)), kOtherDay);
    EXPECT_EQ(w->ListDay(), kOtherDay);
    EXPECT_EQ(w->GridJubsu->rowCount(), 1);
    EXPECT_EQ(w->GridJubsu->currentKey(), QString::number(first));

    // Deleting the day's last line leaves the fields empty.
    MessageBox::Script::clear();
    // The delete confirmation is answered yes in advance. One row is left because the second line
    // stays on kDay.
    script.queueYes();
    click(w->BtnDel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("지금 \"선택한 항목\"을 삭제 하시겠습니까?")});
    EXPECT_EQ(MessageBox::Script::shown().first().caption, QStringLiteral("삭제여부"));
    EXPECT_EQ(app.count(QStringLiteral("BupumOrder")), 1);
    EXPECT_TRUE(w->EdBupum->text().isEmpty());
    EXPECT_EQ(w->EdMaeip->value(), 0);
    MessageBox::Script::clear();
    script.queueYes();
    // The list for kOtherDay is now empty, so a second delete is refused with its own message.
    click(w->BtnDel);
    EXPECT_EQ(shown().last(), QStringLiteral("등록된 자료가 없이는 자료를 삭제 할 수 없습니다."));
    MessageBox::Script::clear();
    // With no line loaded the part name is empty, so Edit stops at the missing-name check.
    click(w->Btn_Edit);
    EXPECT_EQ(shown().last(), QStringLiteral("부품명이 누락 되었습니다.")) << "an empty list leaves the class as it was";
}

TEST_F(FMJubsuTest, ChecksStopTheSaveBeforeAnythingIsWritten) {
    open();
    // Empties the fields, resets the class to all and applies fill. It then clears earlier
    // messages and presses Save, so each case returns only the messages of its own save.
    const auto saveWith = [&](const std::function<void()> &fill) {
        click(w->BtnClear);
        chooseClass(w->CbHighClass, PartLine::AllClasses());
        fill();
        MessageBox::Script::clear();
        click(w->BtnSave);
        return shown();
    };
    // A pick with 오일 gives A-1, which proposes 두리상사; that is why the missing-supplier case clears
    // the field afterwards.
    const auto part = [&] { pick(w->Line()->partList(), QStringLiteral("오일")); };
    EXPECT_EQ(saveWith([] {}), QStringList{QStringLiteral("부품명이 누락 되었습니다.")});
    EXPECT_EQ(saveWith([&] {
                  part();
                  w->EdMaeipCom->clear();
              }),
              QStringList{QStringLiteral("매입처가 누락 되었습니다.")});
    EXPECT_EQ(saveWith([&] {
                  type(w->EdBupum, QStringLiteral("없는부품"));
                  type(w->EdMaeipCom, QStringLiteral("두리상사"));
              }),
              QStringList{PartNameNotRegistered()});
    EXPECT_EQ(saveWith([&] {
                  part();
                  type(w->EdMaeipCom, QStringLiteral("없는상사"));
              }),
              QStringList{SupplierMissingMessage()});
    // A part picked at a price whose product with the quantity typed passes the amount's column.
    makePart(QStringLiteral("C-1"), QStringLiteral("엔진"), QStringLiteral("대형 엔진"), QString(), 9999999999999);
    // The quantity of 2 is typed before the pick. The picked price of 9,999,999,999,999 times 2
    // passes the maximum amount named in the message, so Save refuses it. processEvents lets
    // checks queued by the pick run first.
    EXPECT_EQ(saveWith([&] {
                  type(w->EdNum, QStringLiteral("2"));
                  pick(w->Line()->partList(), QStringLiteral("대형"));
                  QCoreApplication::processEvents();
                  type(w->EdMaeipCom, QStringLiteral("두리상사"));
              }),
              QStringList{QStringLiteral("매입금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.")});
    // A quantity past its column is refused as it is typed, with the same message.
    click(w->BtnClear);
    MessageBox::Script::clear();
    // 3000000000 passes 2,147,483,647, so the last key is refused and the field keeps 300000000,
    // the nine digits typed before it, with focus left in place.
    type(w->EdNum, QStringLiteral("3000000000"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수량이 너무 큽니다. 2,147,483,647 이하로 입력하세요.")});
    EXPECT_TRUE(w->EdNum->hasFocus());
    EXPECT_EQ(w->EdNum->value(), 300000000);
    EXPECT_EQ(saveWith([&] { w->DeWorkDay->clearDate(); }), QStringList{QStringLiteral("날짜를 바르게 입력하세요")});
    // None of the refused saves above wrote a row.
    EXPECT_EQ(app.count(QStringLiteral("BupumOrder")), 0);
}

// Classes added or gone elsewhere are offered at once; the purchase line being typed
// keeps its class and its part, as a refill is no choice of another class.
TEST_F(FMJubsuTest, ClassesChangedElsewhereLeaveTheLineBeingTyped) {
    open();
    chooseClass(w->CbHighClass, QStringLiteral("엔진"));
    pick(w->Line()->partList(), QStringLiteral("필터"));
    type(w->EdNum, QStringLiteral("3"));
    const auto line = [this] {
        return QStringList{w->CbHighClass->chosenText(), w->EdBupum->text(), w->EdBupumNo->text(), w->EdSize->text(),
                           QString::number(w->EdNum->value()), QString::number(w->EdMaeip->value())};
    };
    const QStringList typed{QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("A-1"), QStringLiteral("F-10"),
                            QStringLiteral("3"), QStringLiteral("3600")};
    ASSERT_EQ(line(), typed);

    // settle() lets the change made outside the window reach it before the combo box is read
    // again.
    makeClass(QStringLiteral("냉각"));
    qz::test::settle();
    EXPECT_EQ(w->CbHighClass->items(),
              (QStringList{PartLine::AllClasses(), QStringLiteral("냉각"), QStringLiteral("엔진"), QStringLiteral("제동")}));
    EXPECT_EQ(line(), typed);
    EXPECT_TRUE(w->EdNum->hasFocus());

    // The class is deleted with plain SQL, outside the parts code, and the line being typed must
    // still be untouched with no message shown.
    exec(QStringLiteral("delete from BupumClass where BupumClass='제동'"));
    qz::test::settle();
    EXPECT_EQ(w->CbHighClass->items(), (QStringList{PartLine::AllClasses(), QStringLiteral("냉각"), QStringLiteral("엔진")}));
    EXPECT_EQ(line(), typed);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

// A quantity or price whose product passes the amount's column is refused as it is
// typed, with the amount's message, in the field typed into; the line keeps the
// figures and the amount that fit. A price the part picked brings is told at once.
TEST_F(FMJubsuTest, FiguresWhoseAmountWouldNotFitAreRefusedWhereTyped) {
    makePart(QStringLiteral("C-1"), QStringLiteral("엔진"), QStringLiteral("대형 엔진"), QString(), 5000000000000);
    open();
    const QString tooLarge = QStringLiteral("매입금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    const struct {
        const char *what;
        qz::ui::MoneyEdit *first;
        QString firstText;
        qz::ui::MoneyEdit *then;
        QString thenText;   // its last key is refused
        qint64 quantity, price, amount;
    } cases[] = {
        {"a quantity of 12 at 9,989,999,999,001", w->EdMaeipDan, QStringLiteral("9989999999001"), w->EdNum, QStringLiteral("12"), 1,
         9989999999001, 9989999999001},
        {"a price of 5,000,000,000,000 for 2", w->EdNum, QStringLiteral("2"), w->EdMaeipDan, QStringLiteral("5000000000000"), 2,
         500000000000, 1000000000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        click(w->BtnClear);
        chooseClass(w->CbHighClass, PartLine::AllClasses());
        pick(w->Line()->partList(), QStringLiteral("필터"));
        type(c.first, c.firstText);
        MessageBox::Script::clear();
        type(c.then, c.thenText);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(), QStringList{tooLarge});
        EXPECT_TRUE(c.then->hasFocus());
        EXPECT_EQ(w->EdNum->value(), c.quantity);
        EXPECT_EQ(w->EdMaeipDan->value(), c.price);
        EXPECT_EQ(w->EdMaeip->value(), c.amount);
    }

    // The part picked brings a price the quantity typed cannot take.
    click(w->BtnClear);
    chooseClass(w->CbHighClass, PartLine::AllClasses());
    // The quantity of 3 is typed before the pick. The picked price of 5,000,000,000,000 makes
    // 15,000,000,000,000, so the price is kept, the amount stays 0 and focus goes to the quantity.
    type(w->EdNum, QStringLiteral("3"));
    MessageBox::Script::clear();
    pick(w->Line()->partList(), QStringLiteral("대형"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{tooLarge});
    EXPECT_TRUE(w->EdNum->hasFocus());
    EXPECT_EQ(w->EdMaeipDan->value(), 5000000000000);
    EXPECT_EQ(w->EdMaeip->value(), 0);
    // A quantity that fits is taken, and its amount proposed.
    MessageBox::Script::clear();
    // Typing 1 gives 1 × 5,000,000,000,000, which fits, so that amount is proposed without a
    // message.
    type(w->EdNum, QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->EdMaeip->value(), 5000000000000);
    EXPECT_EQ(app.count(QStringLiteral("BupumOrder")), 0);
}

TEST_F(FMJubsuTest, AGradeBUserOnlyLooks) {
    // Under GradeB the window only lists lines: the four editing buttons stay disabled, and only
    // search works.
    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    for (QPushButton *b : {w->BtnSave, w->Btn_Edit, w->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->BtnSearch->isEnabled());
}

} // namespace
