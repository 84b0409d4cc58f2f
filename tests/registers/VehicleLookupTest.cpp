/*
 * Drives VehicleLookup as the cost windows use it: a form with number and name edits, the in-use
 * box and a next field, where Return in an edit opens a pick list of Car rows. SetUp seeds five
 * vehicles whose CarSayong is NULL, blank, 사용, 미사용 or spaces, owned by KIM or PARK. make rebuilds
 * the form for one Kind and moves focus to the next field on picked. offered reads back the list's
 * CARNO column. The tests cover filtering and order per Kind and grade, picking, the box's
 * setting, a failing connection and the hint's layout.
 */
#include "registers/VehicleLookup.h"

#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Kind = VehicleLookup::Kind;

// A form with the vehicle edits, the box and a next field, as the cost windows have them.
class VehicleLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // KIM owns three of the five seeded vehicles (a, b and d below), which is what a grade C
        // login is limited to.
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        const struct {
            const char16_t *carNo, *name;
            const char *inUse;   // nullptr: NULL
            const char *user;
        } cars[] = {
            {u"경기12가3456", u"크레인", nullptr, "KIM"}, {u"경기34나5678", u"덤프", "", "KIM"},
            {u"서울11다1111", u"굴삭기", "사용", "PARK"}, {u"서울22라2222", u"버스", "미사용", "KIM"},
            {u"O'Neil 1", u"지게차", "  ", "PARK"},
        };
        for (const auto &c : cars) {
            qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo, CarName, CarSayong, UserNo, Boss) "
                                                       "values (:N, :K, :U, :W, '대표')"));
            q.bind(QStringLiteral("N"), QString::fromUtf16(c.carNo)).bind(QStringLiteral("K"), QString::fromUtf16(c.name));
            q.bind(QStringLiteral("W"), QString::fromLatin1(c.user));
            // The Korean in-use texts are UTF-8 char literals, hence fromUtf8. nullptr goes to
            // bindNull, so the NULL case stays distinct from the blank "" case.
            if (c.inUse) q.bind(QStringLiteral("U"), QString::fromUtf8(c.inUse));
            else q.bindNull(QStringLiteral("U"));
            q.exec();
        }
    }
    void TearDown() override { delete form; }

    VehicleLookup *make(Kind kind) {
        // Every widget below is a child of form, so deleting the previous form also destroys the
        // previous lookup, box and edits; the member pointers refer only to the newest ones.
        delete form;
        form = new QWidget;
        form->resize(700, 500);
        auto *lay = new QVBoxLayout(form);
        carNo = new QLineEdit(form);
        carName = new QLineEdit(form);
        next = new QLineEdit(form);
        box = VehicleLookup::MakeInUseBox(form);
        for (QWidget *w : std::initializer_list<QWidget *>{box, carNo, carName, next}) lay->addWidget(w);
        // The lookup is parented to form, so TearDown's delete frees the last one made.
        auto *lookup = new VehicleLookup(kind, carNo, carName, box, form);
        QObject::connect(lookup, &VehicleLookup::picked, next, [this] { next->setFocus(); });
        form->show();
        QApplication::setActiveWindow(form);
        // The form has to be the active window, or setFocus and the key clicks would not reach the
        // edits.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return lookup;
    }

    // Enter in the edit with a text: the numbers the list offers, in its order.
    QStringList offered(VehicleLookup *lookup, QLineEdit *edit, const QString &typed) {
        edit->setFocus();
        // setText instead of typed keys, so Return is the first key the edit sees.
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
        // The list follows the edit typed into: the number edit opens numberList, the name edit
        // nameList.
        qz::ui::PickList *list = edit == carNo ? lookup->numberList() : lookup->nameList();
        QStringList numbers;
        // A list that did not open gives the marker "(closed)", which keeps it apart from one
        // opened with no rows (an empty list).
        if (!list->isOpen()) return {QStringLiteral("(closed)")};
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            numbers << list->grid()->model()->field(r, QStringLiteral("CARNO")).asText();
        return numbers;
    }

    qz::test::AppFixture app;
    qz::ui::MessageBox::Script script;
    QWidget *form = nullptr;
    QLineEdit *carNo = nullptr, *carName = nullptr, *next = nullptr;
    QCheckBox *box = nullptr;
};

TEST_F(VehicleLookupTest, InUseOwnerAndOrderAsEachKindHasThem) {
    struct Case {
        const char *what;
        Kind kind;
        QString grade;
        bool inUseOnly;
        bool byName;
        QStringList numbers;
    };
    const QString a = QStringLiteral("경기12가3456"), b = QStringLiteral("경기34나5678"), c = QStringLiteral("서울11다1111"),
                  d = QStringLiteral("서울22라2222"), e = QStringLiteral("O'Neil 1");
    // Numbers sort with "O'Neil 1" before the Hangul ones. Names sort 굴삭기, 덤프, 버스, 지게차, 크레인,
    // giving c, b, d, e, a. With the box checked only d (미사용) drops out, so NULL, blank and spaces
    // all count as in use.
    const Case cases[] = {
        {"in use: NULL, blank and 사용", Kind::CostEntry, QStringLiteral("HI"), true, false, {e, a, b, c}},
        {"box cleared: every vehicle", Kind::CostEntry, QStringLiteral("HI"), false, false, {e, a, b, c, d}},
        {"by name, in name order", Kind::CostEntry, QStringLiteral("HI"), false, true, {c, b, d, e, a}},
        {"grade C: his own vehicles", Kind::CostEntry, GradeC(), false, false, {a, b, d}},
        {"the report selector ignores the box", Kind::CostReport, GradeC(), true, false, {a, b, d}},
        {"the movements list filters nothing", Kind::PartMovements, GradeC(), true, false, {e, a, b, c, d}},
        {"the deduction statement: in use, every owner", Kind::Deduction, GradeC(), true, false, {e, a, b, c}},
        {"the payment items: in use, every owner", Kind::Payments, GradeC(), true, false, {e, a, b, c}},
        {"the payment items by name", Kind::Payments, GradeC(), false, true, {c, b, d, e, a}},
        {"the owner ledger: grade A sees all", Kind::OwnerLedger, GradeA(), true, false, {e, a, b, c, d}},
        {"the owner ledger: grade C his own", Kind::OwnerLedger, GradeC(), true, false, {a, b, d}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The login state as a login with that grade leaves it.
        CurrentUserGrade = k.grade;
        // SeeAllUsers is set beside the grade, false only for grade C, the one grade limited to
        // its own vehicles.
        SeeAllUsers = k.grade != GradeC();
        VehicleLookup *lookup = make(k.kind);
        // The box is set after make, since a new box starts from the saved setting.
        box->setChecked(k.inUseOnly);
        // An empty text is entered, so the list offers every row its filter allows.
        EXPECT_EQ(offered(lookup, k.byName ? carName : carNo, QString()), k.numbers);
    }
}

TEST_F(VehicleLookupTest, PickingFillsBothEditsAndMovesOn) {
    VehicleLookup *lookup = make(Kind::CostEntry);
    // showHint only sets the placeholder, drawn in grey (192, 192, 192), and leaves the edit's
    // text empty.
    lookup->showHint();
    EXPECT_EQ(carNo->placeholderText(), VehicleLookup::HintText());
    EXPECT_TRUE(carNo->text().isEmpty()) << "the hint is never the edit's text";
    EXPECT_EQ(carNo->palette().color(QPalette::PlaceholderText), QColor(192, 192, 192));

    // Down with the list closed moves on, and any key takes the hint away.
    carNo->setFocus();
    // With no list open, Down moves focus to the name edit, and the key press also clears the
    // hint.
    QTest::keyClick(carNo, Qt::Key_Down);
    EXPECT_TRUE(carName->hasFocus());
    EXPECT_FALSE(lookup->hintShown());

    // An apostrophe is just a character; a name search finds by the name.
    EXPECT_EQ(offered(lookup, carNo, QStringLiteral("O'Nei")), QStringList{QStringLiteral("O'Neil 1")});
    QSignalSpy picked(lookup, &VehicleLookup::picked);
    // Return on the open list takes its current row into both edits and emits picked once; make's
    // connection then moves focus to next.
    QTest::keyClick(lookup->numberList()->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(carNo->text(), QStringLiteral("O'Neil 1"));
    EXPECT_EQ(carName->text(), QStringLiteral("지게차"));
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(picked.count(), 1);

    // A search in the name edit matches 덤프, so the list offers b's number.
    EXPECT_EQ(offered(lookup, carName, QStringLiteral("덤")), QStringList{QStringLiteral("경기34나5678")});
    // Nothing matches: the list still opens, empty; Esc closes it and goes back.
    EXPECT_EQ(offered(lookup, carNo, QStringLiteral("없는번호")), QStringList{});
    QTest::keyClick(lookup->numberList()->grid()->view(), Qt::Key_Escape);
    EXPECT_FALSE(lookup->isOpen());
    EXPECT_TRUE(carNo->hasFocus());
    // No message box appeared during any of these steps.
    EXPECT_TRUE(qz::ui::MessageBox::Script::shown().isEmpty());
}

TEST_F(VehicleLookupTest, TheBoxIsSharedThroughTheSettingsAndAFailureIsReported) {
    // With KELM.INI removed, the VESK/MISAYOUG key is missing, and the box starts checked.
    const QString kelm = TDM::SettingsFile(QStringLiteral("KELM.INI"));
    app.removeFile(QStringLiteral("KELM.INI"));
    make(Kind::CostEntry);
    EXPECT_TRUE(box->isChecked()) << "a missing key means YES";
    // The click lands 6 pixels in, on the box's indicator; unchecking writes NO to the settings
    // file at once.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(qz::os::Profile::readString(kelm, QStringLiteral("VESK"), QStringLiteral("MISAYOUG")), QStringLiteral("NO"));
    // A second form reads the saved NO back, so its box starts unchecked.
    VehicleLookup *lookup = make(Kind::CostEntry);
    EXPECT_FALSE(box->isChecked()) << "the next window starts as the last one was left";

    // A connection that cannot come back (a closed one is reopened first).
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    // DATAPATH now points at a folder that does not exist and the connection is dropped, so the
    // reopen fails: the list stays closed and FailMessage is the only box shown.
    DM->AdoConnR.disconnect();
    EXPECT_EQ(offered(lookup, carNo, QString()), QStringList{QStringLiteral("(closed)")});
    EXPECT_EQ(qz::ui::MessageBox::Script::shownTexts(), QStringList{VehicleLookup::FailMessage()});
}

// The owner ledger's window (지급관리) puts a two-line hint under the number list:
// in the program's font, under the open list, both lines show whole.
TEST_F(VehicleLookupTest, ATwoLineHintUnderTheListShowsBothLinesWhole) {
    VehicleLookup *lookup = make(Kind::OwnerLedger);
    form->setFont(qz::ui::Fonts::gulimChe(12));
    lookup->numberList()->setHint(QStringLiteral("이  동  : 좌우 방향키\r\n선  택  : 더블클릭, 엔터키,     취 소: Esc키"));
    // "경기" matches a and b, so the list is open with two rows when the hint is measured.
    ASSERT_EQ(offered(lookup, carNo, QStringLiteral("경기")).size(), 2);
    const QLabel *hint = lookup->numberList()->hint();
    const QWidget *list = lookup->numberList()->grid();
    ASSERT_TRUE(hint->isVisible());
    // A QRect's bottom is inclusive, so a top at bottom() + 1 means the hint touches the list with
    // no gap and no overlap.
    EXPECT_EQ(hint->geometry().top(), list->geometry().bottom() + 1) << "right under the list";
    EXPECT_LE(hint->geometry().bottom(), form->height() - 1);

    // A framed label indents its text by half an "x" from the left.
    const QFontMetrics fm(hint->font());
    const QRect room = hint->contentsRect().adjusted(hint->margin() + fm.horizontalAdvance(u'x') / 2, hint->margin(),
                                                     -hint->margin(), -hint->margin());
    // needed is the text laid out inside room. Containment means neither line is clipped, and a
    // height of at least two line spacings means the \r\n broke it into two lines.
    const QRect needed = fm.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, hint->text());
    EXPECT_GE(needed.height(), 2 * fm.lineSpacing()) << "two lines";
    EXPECT_TRUE(room.contains(needed)) << needed.width() << "x" << needed.height() << " in " << room.width() << "x"
                                       << room.height();
}

TEST_F(VehicleLookupTest, OnlyRegisteredVehiclesHaveANameInTheRegister) {
    // The number is trimmed before the lookup. A prefix such as "경기12가" gives nullopt, so only a
    // whole registered number finds a name.
    EXPECT_EQ(RegisteredVehicleName(app.conn(), QStringLiteral(" 경기12가3456 ")), QStringLiteral("크레인"));
    EXPECT_EQ(RegisteredVehicleName(app.conn(), QStringLiteral("경기12가")), std::nullopt);
}

} // namespace
