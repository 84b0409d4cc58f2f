/*
 * Drives KeyNav through Qt key events in real, shown windows, and checks where focus lands, which
 * signals fire and whether windows stay visible. The fixture builds a dialog with three line edits
 * followed by a default button. It makes the dialog the active window and focuses the first edit,
 * so key clicks act as they would for a user. Each test installs KeyNav on controls, sometimes
 * with Options that switch off Up or Down or add onEnter, onUp or onDown hooks whose true return
 * takes the key. Window-level tests cover Esc handlers, F12 closing and F2 search.
 */
#include "platform/ui/KeyNav.h"
#include "platform/ui/WindowKit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using qz::ui::KeyNav;

namespace {

// A small entry dialog: three edits in tab order and a default button, which Enter
// in an edit must not press.
class KeyNavTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(form.get());
        for (QLineEdit *&e : edits) {
            e = new QLineEdit;
            layout->addWidget(e);
        }
        ok = new QPushButton(QStringLiteral("확인"));
        // As the default button, it would be pressed by Enter reaching the dialog, which emits
        // accepted; the tests count accepted to show that KeyNav stops Enter first.
        ok->setDefault(true);
        layout->addWidget(ok);
        form->show();
        QApplication::setActiveWindow(form.get());
        // ASSERT here ends the test before its body if the window never becomes active, so the
        // focus checks cannot fail for an unrelated reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        edits[0]->setFocus();
        ASSERT_TRUE(edits[0]->hasFocus());
    }

    // Owns the dialog; the edits and the button are parented through its layout, so they are freed
    // with it after each test.
    std::unique_ptr<QDialog> form;
    QLineEdit *edits[3] = {};
    QPushButton *ok = nullptr;
};

TEST_F(KeyNavTest, EnterMovesToTheNextControlAndNeverReachesTheEdit) {
    for (QLineEdit *e : edits) KeyNav::install(e);
    // returnPressed staying at zero shows that KeyNav takes Enter before the line edit handles it.
    QSignalSpy returned(edits[0], &QLineEdit::returnPressed);
    QSignalSpy accepted(form.get(), &QDialog::accepted);

    QTest::keyClicks(edits[0], QStringLiteral("abc"));
    QTest::keyClick(edits[0], Qt::Key_Return);
    EXPECT_TRUE(edits[1]->hasFocus());
    EXPECT_EQ(edits[0]->text(), QStringLiteral("abc"));
    // Keypad Enter arrives as Key_Enter with KeypadModifier, a different key from Return, and must
    // move focus the same way.
    QTest::keyClick(edits[1], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(edits[2]->hasFocus());

    EXPECT_EQ(returned.count(), 0);
    EXPECT_EQ(accepted.count(), 0) << "the default button was pressed";
    EXPECT_TRUE(form->isVisible());
}

TEST_F(KeyNavTest, DownMovesForwardAndUpMovesBack) {
    for (QLineEdit *e : edits) KeyNav::install(e);
    QTest::keyClick(edits[0], Qt::Key_Down);
    EXPECT_TRUE(edits[1]->hasFocus());
    QTest::keyClick(edits[1], Qt::Key_Down);
    EXPECT_TRUE(edits[2]->hasFocus());
    QTest::keyClick(edits[2], Qt::Key_Up);
    EXPECT_TRUE(edits[1]->hasFocus());
    QTest::keyClick(edits[1], Qt::Key_Up);
    EXPECT_TRUE(edits[0]->hasFocus());
}

TEST_F(KeyNavTest, OptionsTurnUpAndDownOff) {
    KeyNav::Options noUp;
    noUp.upMovesBack = false;
    KeyNav::Options noDown;
    noDown.downMovesForward = false;
    // edits[0] keeps the defaults, edits[1] loses Up and edits[2] loses Down, so each check below
    // exercises one switch.
    KeyNav::install(edits[0]);
    KeyNav::install(edits[1], noUp);
    KeyNav::install(edits[2], noDown);

    QTest::keyClick(edits[0], Qt::Key_Return);
    ASSERT_TRUE(edits[1]->hasFocus());
    QTest::keyClick(edits[1], Qt::Key_Up);
    EXPECT_TRUE(edits[1]->hasFocus()) << "Up is off in the ID field";
    QTest::keyClick(edits[1], Qt::Key_Down);
    ASSERT_TRUE(edits[2]->hasFocus());
    // Down is off in the last edit, so focus stays there instead of moving on; Up in that edit
    // still moves back.
    QTest::keyClick(edits[2], Qt::Key_Down);
    EXPECT_TRUE(edits[2]->hasFocus());
    QTest::keyClick(edits[2], Qt::Key_Up);
    EXPECT_TRUE(edits[1]->hasFocus());
}

TEST_F(KeyNavTest, OnEnterTakesEnterOnlyWhenItSaysSo) {
    int logins = 0;
    KeyNav::install(edits[0]);
    KeyNav::Options password;
    // Returns true, taking Enter, only when both fields hold non-blank text; false leaves KeyNav's
    // usual move to the next control.
    password.onEnter = [&] {
        if (edits[0]->text().trimmed().isEmpty() || edits[1]->text().trimmed().isEmpty()) return false;
        ++logins;
        return true;
    };
    KeyNav::install(edits[1], password);
    QSignalSpy returned(edits[1], &QLineEdit::returnPressed);

    edits[1]->setFocus();
    QTest::keyClicks(edits[1], QStringLiteral("pw"));
    QTest::keyClick(edits[1], Qt::Key_Return);
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(edits[2]->hasFocus()) << "with the ID empty, Enter moves on";

    // keyClicks sends straight to edits[0], so focus stays on edits[2] until it is set back below.
    QTest::keyClicks(edits[0], QStringLiteral("admin"));
    edits[1]->setFocus();
    QTest::keyClick(edits[1], Qt::Key_Return);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(edits[1]->hasFocus());
    EXPECT_EQ(returned.count(), 0);
}

TEST_F(KeyNavTest, UpAndDownHooksTakeTheKeyOnlyWhenTheySaySo) {
    bool listOpen = false;
    int intoList = 0;
    KeyNav::Options lookup;
    // One lambda serves both keys, so intoList counts Up and Down alike: the two presses below
    // make 2, and focus stays on edits[1].
    lookup.onUp = lookup.onDown = [&] {
        if (!listOpen) return false;
        ++intoList;
        return true;
    };
    KeyNav::install(edits[1], lookup);
    KeyNav::Options idField;
    idField.upMovesBack = false;
    // Here Up does not move back, and while listOpen is false the hook does not take it either, so
    // the key reaches the line edit, which leaves focus in place.
    idField.onUp = [&] { return listOpen; };
    KeyNav::install(edits[0], idField);

    edits[1]->setFocus();
    QTest::keyClick(edits[1], Qt::Key_Down);
    EXPECT_TRUE(edits[2]->hasFocus()) << "a declining hook leaves the usual move";
    edits[1]->setFocus();
    listOpen = true;
    QTest::keyClick(edits[1], Qt::Key_Down);
    QTest::keyClick(edits[1], Qt::Key_Up);
    EXPECT_TRUE(edits[1]->hasFocus());
    EXPECT_EQ(intoList, 2);

    // With moving switched off, a declining hook leaves the key to the control.
    listOpen = false;
    edits[0]->setFocus();
    QTest::keyClick(edits[0], Qt::Key_Up);
    EXPECT_TRUE(edits[0]->hasFocus());
}

TEST_F(KeyNavTest, EscRunsEveryHandlerOfTheWindowAndElseClosesADialog) {
    std::vector<int> ran;
    bool firstOpen = true;
    // std::exchange returns true on the first Esc and false after that, so this handler reports
    // closing something only once.
    KeyNav::addEscapeHandler(form.get(), [&] {
        ran.push_back(1);
        return std::exchange(firstOpen, false);
    });
    KeyNav::addEscapeHandler(form.get(), [&] {
        ran.push_back(2);
        return false;
    });
    // Both handlers run, in the order they were added, even though the first returns true, as ran
    // being {1, 2} shows.
    QTest::keyClick(edits[0], Qt::Key_Escape);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(form->isVisible()) << "something was closed, so the dialog stays";

    // Now both handlers return false, so Esc falls through to the dialog's own handling, which
    // hides it.
    QTest::keyClick(edits[0], Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "nothing left to close: Esc closes the dialog as usual";
    EXPECT_FALSE(KeyNav::escape(nullptr));
}

TEST_F(KeyNavTest, EditableComboBoxMovesOnAlthoughItsLineEditGetsTheKeys) {
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({QStringLiteral("가"), QStringLiteral("나")});
    // Inserted at index 1, the combo sits after edits[0] in the layout; the setTabOrder calls also
    // put it between edits[0] and edits[1] in tab order.
    static_cast<QVBoxLayout *>(form->layout())->insertWidget(1, combo);
    QWidget::setTabOrder(edits[0], combo);
    QWidget::setTabOrder(combo, edits[1]);
    KeyNav::install(combo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->isVisible(); }));  // shown by the layout later

    combo->setFocus();
    // An editable combo hands focus to its inner line edit, so the keys below go to that child and
    // not to the widget KeyNav was installed on.
    ASSERT_TRUE(combo->lineEdit()->hasFocus());
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(edits[1]->hasFocus());
    EXPECT_EQ(combo->count(), 2) << "Enter must not add the text as an item";
}

TEST(KeyNavWindowKeys, F12ClosesTheWindowItBelongsTo) {
    QWidget window;
    auto *edit = new QLineEdit(&window);
    // Installed on the window while the key is sent to the child edit, so the F12 handling must
    // see keys that come from the window's children.
    KeyNav::installCloseOnF12(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F12);
    EXPECT_FALSE(window.isVisible());
}

TEST(KeyNavWindowKeys, F12InAnMdiChildClosesOnlyThatChild) {
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    QPointer<QWidget> forms[2];
    for (QPointer<QWidget> &f : forms) {
        f = new QWidget;
        new QLineEdit(f);
        KeyNav::installCloseOnF12(f);
        QMdiSubWindow *sub = area->addSubWindow(f);
        // With WA_DeleteOnClose, closing the subwindow deletes it along with the form it holds,
        // and the QPointer then turns null.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    }
    frame.resize(800, 600);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // addSubWindow wraps each form in a QMdiSubWindow that becomes its parent, so the cast finds
    // the frame to activate.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(forms[1]->parentWidget()));
    auto *edit = forms[1]->findChild<QLineEdit *>();
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_F12);
    // Deletion on close is deferred to the event loop, so the test waits for the pointer to clear
    // instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return forms[1].isNull(); }, 60000)) << "the child and its frame are freed";
    EXPECT_FALSE(forms[0].isNull());
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(frame.isVisible());
}

TEST(KeyNavWindowKeys, F2RunsTheSearch) {
    QWidget window;
    auto *edit = new QLineEdit(&window);
    int searches = 0;
    // One F2 must run the callback exactly once and leave the window open.
    KeyNav::installSearchOnF2(&window, [&] { ++searches; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(window.isVisible());
}

} // namespace

TEST_F(KeyNavTest, EnterOnAWindowsButtonPressesItOnceAndAButtonsOwnEnterComesFirst) {
    for (QLineEdit *e : edits) KeyNav::install(e);
    QPushButton *search = NamedButton(form.get(), QStringLiteral("BtnSearch"), QStringLiteral("검 색(F2)"));
    QPushButton *add = NamedButton(form.get(), QStringLiteral("btnASave"), QStringLiteral("추가저장(&S)"));
    form->layout()->addWidget(search);
    form->layout()->addWidget(add);
    search->show();
    add->show();
    // Places the search button after the last edit in tab order, so Enter there moves focus to it.
    QWidget::setTabOrder(edits[2], search);
    QSignalSpy searched(search, &QPushButton::clicked);
    QSignalSpy added(add, &QPushButton::clicked);
    QSignalSpy accepted(form.get(), &QDialog::accepted);

    // Enter in the last edit moves on to the button, and presses nothing.
    edits[2]->setFocus();
    QTest::keyClick(edits[2], Qt::Key_Return);
    ASSERT_TRUE(search->hasFocus());
    EXPECT_EQ(searched.count(), 0);
    // On a focused button, Return and keypad Enter each press it once, taking the count to 2.
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(searched.count(), 2);
    // Held down, the key presses once; with Ctrl it is not the button's.
    QTest::sendKeyEvent(QTest::KeyAction::Press, search, Qt::Key_Return, QString(), Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(search, &repeat);
    QTest::keyClick(search, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(searched.count(), 3);
    // Once the button is disabled, Enter neither clicks it nor falls through to the dialog's
    // default button.
    search->setEnabled(false);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(searched.count(), 3) << "a disabled button is not pressed";
    EXPECT_EQ(accepted.count(), 0) << "the dialog's default button stays unpressed";

    // A window that gives Enter on its button a meaning of its own keeps it.
    int own = 0;
    KeyNav::Options addKeys;
    addKeys.onEnter = [&] {
        ++own;
        return true;
    };
    // With onEnter on the button itself returning true, the hook runs instead of the click, so own
    // becomes 1 and added stays 0.
    KeyNav::install(add, addKeys);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(added.count(), 0);
}
