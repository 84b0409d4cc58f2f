/*
 * Drives the fuel-filling window through its fixture as a user would, by typing into fields,
 * pressing keys and clicking buttons, then checks the field values, the messages shown and the
 * CarOil rows stored. Each test logs in, creates one car and opens the window for a day. The unit
 * price and litres fields hold tenths and the amount holds whole won, so typing into one of the
 * three recomputes another from the other two. The tests cover that recomputation, picking a
 * station, saving and reloading unchanged, pasting, range checks and saving under another day.
 */
#include "FleetFixture.h"

#include "fleet/FmCarOil.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/InputRefusal.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"

#include <QClipboard>

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

namespace {

const QString kCarOilCar = QStringLiteral("경기12가3456");

class FmCarOilTest : public qz::test::FleetFixture {
protected:
    // Runs before each test. The user number KIM and the car name 덤프 set up here appear in the
    // stored row that a later test checks.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kCarOilCar, QStringLiteral("덤프"));
    }
    // Keeps the opened window in w, which every test reads its fields through, so open must run
    // before w is used.
    TFmCarOil *open(const QString &day = kDay) { return w = openWindow<TFmCarOil>(day); }

    TFmCarOil *w = nullptr;
};

TEST_F(FmCarOilTest, OnlyTheFieldTheUserEditsRecomputesInWholeNumbers) {
    open();
    struct Step {
        const char *what;
        QWidget *field;
        const char *typed;
        qint64 price, amount, litres;   // tenths, won, tenths
    };
    // Each step applies on top of the state the step before left. Amount to litres divides and
    // rounds to a tenth: 50000 / 1650.5 = 30.29, giving 303. Litres to amount multiplies and
    // rounds: 2.3 × 1505 = 3461.5, giving 3462. A new unit price recomputes the litres from the
    // amount it keeps, so with amount 0 the litres drop to 0 even though 12 was typed.
    const Step steps[] = {
        {"unit price first: no amount yet", w->CeOilDanGa, "1650.5", 16505, 0, 0},
        {"the amount sets the litres", w->CeOilMoney, "50000", 16505, 50000, 303},
        {"the litres set the amount", w->CeOilLiter, "40", 16505, 66020, 400},
        {"a new unit price sets the litres", w->CeOilDanGa, "1505", 15050, 66020, 439},
        {"2.3 l at 1,505 won", w->CeOilLiter, "2.3", 15050, 3462, 23},
        {"unit price 0: the amount gives no litres", w->CeOilDanGa, "0", 0, 3462, 0},
        {"unit price 0: litres give no amount", w->CeOilLiter, "12", 0, 0, 120},
        {"a unit price with tenths", w->CeOilDanGa, "1650.9", 16509, 0, 0},
        {"its tenths count in the litres: 605.7, not 606.1", w->CeOilMoney, "1000000", 16509, 1000000, 6057},
    };
    for (const Step &s : steps) {
        type(s.field, QString::fromLatin1(s.typed));
        EXPECT_EQ(w->CeOilDanGa->value(), s.price) << s.what;
        EXPECT_EQ(w->CeOilMoney->value(), s.amount) << s.what;
        EXPECT_EQ(w->CeOilLiter->value(), s.litres) << s.what;
    }
    // Moving focus away ends the edit, after which the litres text shows its tenth after the
    // point.
    w->CeMile->setFocus();
    EXPECT_EQ(w->CeOilLiter->text(), QStringLiteral("605.7"));
}

TEST_F(FmCarOilTest, AStoredFillingShowsAndSavesUnchanged) {
    makeCode(QStringLiteral("CarOilCom"), QStringLiteral("DOCUMENT"), QStringLiteral("행복주유소"));
    open();
    type(w->EdCarNo, kCarOilCar);
    type(w->EdCarOil, QStringLiteral("경유"));
    type(w->CeOilDanGa, QStringLiteral("1650.5"));
    type(w->CeOilMoney, QStringLiteral("50000"));
    type(w->EdCarOilCom, QStringLiteral("행복"));
    // Enter in the station field opens the pick list for the typed part. Enter in the list's grid
    // takes the row and moves focus on to the mileage field.
    QTest::keyClick(w->EdCarOilCom, Qt::Key_Return);
    ASSERT_TRUE(w->StationList->isOpen());
    QTest::keyClick(w->StationList->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdCarOilCom->text(), QStringLiteral("행복주유소"));
    ASSERT_TRUE(w->CeMile->hasFocus());
    qz::test::typeText(w->CeMile, QStringLiteral("88000"));
    // Enter in the mileage goes to the add button; Enter there adds once.
    QTest::keyClick(w->CeMile, Qt::Key_Return);
    ASSERT_TRUE(w->btnASave->hasFocus());
    QTest::keyClick(w->btnASave, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(app.count(QStringLiteral("CarOil")), 1) << "a second Enter does not add the row again";
    // 30.3 litres is 50000 / 1650.5 rounded to a tenth. The unit price is stored with its tenth
    // and no grouping comma, unlike the grid text checked below.
    QString stored = QStringLiteral("%1|%2|덤프|경유|1650.5|50000|30.3|행복주유소|88000|KIM").arg(kDay, kCarOilCar);
    const QString sql = QStringLiteral("select WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, "
                                       "CARMILE, USERNO from CarOil");
    EXPECT_EQ(column(sql), QStringList{stored}) << column(sql).join(u'/').toStdString();
    EXPECT_EQ(w->GridCarOil->model()->displayText(0, 3), QStringLiteral("1,650.5"));
    EXPECT_EQ(w->GridCarOil->model()->displayText(0, 5), QStringLiteral("30.3"));

    // A row whose figures do not agree (filled as 30 l): loaded again, nothing is
    // recomputed, and a save keeps every figure.
    exec(QStringLiteral("update CarOil set OILLITER=30"));
    stored.replace(QStringLiteral("|30.3|"), QStringLiteral("|30|"));
    // Clearing and then searching reloads the day from the database, so loadRow reads the changed
    // row and not the figures left over from the add.
    click(w->BtnClear);
    click(w->BtnSearch);
    loadRow(w->GridCarOil, scalarOf("select OILID from CarOil").toLongLong());
    EXPECT_EQ(w->CeOilDanGa->value(), 16505);
    EXPECT_EQ(w->CeOilMoney->value(), 50000);
    EXPECT_EQ(w->CeOilLiter->value(), 300);
    click(w->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(sql), QStringList{stored});
}

// The next filling after one added: the fields keep its figures. A unit price pasted
// with letters in it is refused and answered as a typed letter is, the price shown
// stays and nothing is recomputed; the price pasted right is the one saved.
TEST_F(FmCarOilTest, APastedUnitPriceIsTakenOnlyWhole) {
    open();
    type(w->EdCarNo, kCarOilCar);
    type(w->EdCarOil, QStringLiteral("경유"));
    type(w->CeOilDanGa, QStringLiteral("1650"));
    type(w->CeOilMoney, QStringLiteral("33000"));
    // This first row leaves the fields at 1650 and 33000, so the litres stand at 20.0, held as 200
    // tenths.
    click(w->btnASave);
    ASSERT_EQ(app.count(QStringLiteral("CarOil")), 1) << shown().join(u'|').toStdString();

    // Enter in the fuel name selects the price for the paste.
    w->EdCarOil->setFocus();
    QTest::keyClick(w->EdCarOil, Qt::Key_Return);
    ASSERT_TRUE(w->CeOilDanGa->hasFocus());
    const int refusedBefore = qz::ui::refusedInputs();
    QApplication::clipboard()->setText(QStringLiteral("1a7b0"));
    // The whole paste is refused, so the count grows by exactly one and the price and litres keep
    // their values.
    QTest::keyClick(w->CeOilDanGa, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(qz::ui::refusedInputs() - refusedBefore, 1) << "told as a typed letter is";
    EXPECT_EQ(w->CeOilDanGa->value(), 16500);
    EXPECT_EQ(w->CeOilLiter->value(), 200);

    // Selecting all makes the paste replace the price instead of inserting into it. The grouping
    // comma is accepted, and 33000 / 1720.5 = 19.18 gives 192 tenths.
    w->CeOilDanGa->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1,720.5"));
    QTest::keyClick(w->CeOilDanGa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(qz::ui::refusedInputs() - refusedBefore, 1);
    EXPECT_EQ(w->CeOilDanGa->value(), 17205);
    EXPECT_EQ(w->CeOilLiter->value(), 192) << "the pasted price recomputes as a typed one";
    MessageBox::Script::clear();
    click(w->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select OILDANGA from CarOil order by OILID")),
              (QStringList{QStringLiteral("1650"), QStringLiteral("1720.5")}));
}

TEST_F(FmCarOilTest, BadFiguresAndTextsAreRefused) {
    open();
    type(w->EdCarNo, kCarOilCar);
    // The fuel name's column holds 20 bytes: ten syllables.
    type(w->EdCarOil, QStringLiteral("가나다라마바사아자차카"));
    // The eleventh syllable is already cut off while typing, before any save.
    EXPECT_EQ(w->EdCarOil->text(), QStringLiteral("가나다라마바사아자차"));
    struct Case {
        const char *what;
        QWidget *field;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {"absurd litres", w->CeOilLiter, QStringLiteral("100000"), QStringLiteral("주유량을 바르게 입력하세요. (0 ~ 99,999.9ℓ)")},
        {"absurd unit price", w->CeOilDanGa, QStringLiteral("123456.7"), QStringLiteral("연료단가를 바르게 입력하세요. (0 ~ 99,999.9원)")},
        {"mileage out of range", w->CeMile, QStringLiteral("12345678"), QStringLiteral("마일리지는 0부터 9,999,999까지 입력할 수 있습니다.")},
    };
    // Each bad value is typed and the add is refused with its message, with focus returned to that
    // field. Resetting the field to 0 makes sure the next case fails only on its own field.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        type(c.field, c.typed);
        // Clearing the message script first means shown() holds only the message from this add.
        MessageBox::Script::clear();
        click(w->btnASave);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_TRUE(c.field->hasFocus());
        type(c.field, QStringLiteral("0"));
    }
    EXPECT_EQ(app.count(QStringLiteral("CarOil")), 0);
    // A minus cannot be typed at all.
    type(w->CeOilLiter, QStringLiteral("-5"));
    // The minus is dropped, leaving 5 litres, held as 50 tenths.
    EXPECT_EQ(w->CeOilLiter->value(), 50);
}

TEST_F(FmCarOilTest, SavingUnderAnotherDaySaysSoAfterwardsAndAnEmptyDayClearsTheFields) {
    open();
    type(w->EdCarNo, kCarOilCar);
    type(w->CeOilMoney, QStringLiteral("10000"));
    qz::test::typeDate(w->DeWorkDay, kOtherDay);
    click(w->btnASave);
    // The save still goes through. Afterwards the window loads the day the row was saved under,
    // which LoadedDay and the single grid row confirm.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("연료보충일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.")});
    EXPECT_EQ(scalarOf("select WORKDAY from CarOil"), kOtherDay);
    EXPECT_EQ(w->LoadedDay(), kOtherDay);
    EXPECT_EQ(w->GridCarOil->rowCount(), 1);

    // Searching the first day, which has no rows, empties the grid and clears the fields,
    // resetting the sequence number to 0.
    qz::test::typeDate(w->DeWorkDay, kDay);
    click(w->BtnSearch);
    EXPECT_EQ(w->GridCarOil->rowCount(), 0);
    EXPECT_TRUE(w->EdCarNo->text().isEmpty());
    EXPECT_EQ(w->CeOilMoney->value(), 0);
    EXPECT_EQ(w->edSeqNo->text(), QStringLiteral("0"));
}

} // namespace
