/*
 * Tests MdiTabBar, a tab strip kept in step with the windows of a QMdiArea and with top-level
 * dialogs. The fixture builds a shown main window with the MDI area as its central widget and the
 * bar in a toolbar. Each test opens forms in child windows and registers them with AddMdiTab. It
 * then drives one side and checks the other: activating, minimising or deleting windows and
 * reading the tabs, or clicking tabs and checking which window is active, restored or focused.
 * Tabs are keyed by the form widget rather than its QMdiSubWindow frame, so subOf is used to reach
 * the frame.
 */
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using qz::ui::MdiTabBar;

namespace {

// A frame like the program's: an MDI area with the tab bar above it.
class MdiTabBarTest : public ::testing::Test {
protected:
    // Activation signals and focus checks need a window the platform has really made active, so
    // the frame is shown and activated first; the assertion ends the test early if that never
    // happens.
    void SetUp() override {
        frame = std::make_unique<QMainWindow>();
        area = new QMdiArea;
        frame->setCentralWidget(area);
        // Once added, the bar belongs to the toolbar and the area to the frame, so both go when
        // the unique_ptr frees the frame; neither raw pointer is deleted separately.
        bar = new MdiTabBar;
        auto *tools = frame->addToolBar(QStringLiteral("tabs"));
        tools->addWidget(bar);
        frame->resize(900, 600);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // A work window as the program opens it: a form in a child window that frees itself on close.
    QWidget *openChild(const QString &title) {
        auto *form = new QWidget;
        form->setWindowTitle(title);
        // The line edit gives each form a child that can take the focus.
        new QLineEdit(form);
        QMdiSubWindow *sub = area->addSubWindow(form);
        // Closing the frame now deletes it and the form inside it; ATabDisappearsWithItsWindow
        // depends on this.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(300, 200);
        sub->show();
        return form;
    }

    // addSubWindow reparents the form into its QMdiSubWindow, so the parent is the frame; for a
    // form outside the area, such as a dialog, the cast yields null.
    static QMdiSubWindow *subOf(QWidget *form) { return qobject_cast<QMdiSubWindow *>(form->parentWidget()); }

    void clickTab(int index) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // Lets the activation queued by the click run before the caller checks the result.
        QApplication::processEvents();
    }

    std::unique_ptr<QMainWindow> frame;
    QMdiArea *area = nullptr;
    MdiTabBar *bar = nullptr;
};

TEST_F(MdiTabBarTest, AddingAWindowTwiceGivesOneTab) {
    QWidget *run = openChild(QStringLiteral("일일 배차 현황"));
    bar->AddMdiTab(run);
    // The second call is ignored, caption included, so the tab keeps the window title as both text
    // and tooltip.
    bar->AddMdiTab(run, QStringLiteral("other caption"));
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("일일 배차 현황"));
    EXPECT_EQ(bar->tabToolTip(0), QStringLiteral("일일 배차 현황"));
    EXPECT_EQ(bar->windowAt(0), run);
    EXPECT_EQ(bar->tabIndexOf(run), 0);

    QWidget *cars = openChild(QStringLiteral("차량 등록"));
    bar->AddMdiTab(cars, QStringLiteral("차량"));
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1), QStringLiteral("차량"));
    // Adding a tab also activates its window in the area.
    EXPECT_EQ(bar->currentIndex(), 1) << "the new tab is selected";
    EXPECT_EQ(area->activeSubWindow(), subOf(cars));
}

// A title change reaches only a tab added without a caption; a given caption stays fixed.
TEST_F(MdiTabBarTest, TabTextFollowsTheTitleOnlyWhenNoCaptionWasGiven) {
    QWidget *a = openChild(QStringLiteral("A"));
    QWidget *b = openChild(QStringLiteral("B"));
    bar->AddMdiTab(a);
    bar->AddMdiTab(b, QStringLiteral("fixed"));
    a->setWindowTitle(QStringLiteral("A2"));
    b->setWindowTitle(QStringLiteral("B2"));
    EXPECT_EQ(bar->tabText(0), QStringLiteral("A2"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("fixed"));
}

TEST_F(MdiTabBarTest, ATabDisappearsWithItsWindow) {
    QWidget *a = openChild(QStringLiteral("A"));
    QPointer<QWidget> b = openChild(QStringLiteral("B"));
    QWidget *c = openChild(QStringLiteral("C"));
    bar->AddMdiTab(a);
    bar->AddMdiTab(b);
    bar->AddMdiTab(c);

    // The deletion is deferred, so qWaitFor spins the event loop (up to 60 s) until the QPointer
    // reports the form gone.
    subOf(b)->close();  // the frame frees itself and its form
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.isNull(); }, 60000));
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->windowAt(0), a);
    EXPECT_EQ(bar->windowAt(1), c);

    // Deleting a form directly also drops its tab, and the later tab moves down from index 1 to 0.
    delete a;
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->windowAt(0), c);
    EXPECT_EQ(bar->tabIndexOf(c), 0);
}

TEST_F(MdiTabBarTest, ActivatingAWindowSelectsItsTab) {
    QWidget *a = openChild(QStringLiteral("A"));
    QWidget *b = openChild(QStringLiteral("B"));
    bar->AddMdiTab(a);
    bar->AddMdiTab(b);
    ASSERT_EQ(bar->currentIndex(), 1);

    area->setActiveSubWindow(subOf(a));
    EXPECT_EQ(bar->currentIndex(), 0);
    // With A active, the next window in the area is B, and the bar follows.
    area->activateNextSubWindow();
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(area->activeSubWindow(), subOf(b));
}

TEST_F(MdiTabBarTest, ClickingATabBringsItsWindowForward) {
    QWidget *a = openChild(QStringLiteral("A"));
    QWidget *b = openChild(QStringLiteral("B"));
    bar->AddMdiTab(a);
    bar->AddMdiTab(b);

    clickTab(0);
    EXPECT_EQ(area->activeSubWindow(), subOf(a));
    EXPECT_EQ(bar->currentIndex(), 0);

    // The selected tab's window was put behind another one by other means.
    area->setActiveSubWindow(subOf(b));
    // B is the active window and its tab is current; clicking that tab must restore the window,
    // not only keep it selected.
    subOf(b)->showMinimized();
    clickTab(1);
    EXPECT_FALSE(subOf(b)->isMinimized()) << "a minimised window is restored";
    EXPECT_EQ(area->activeSubWindow(), subOf(b));
}

TEST_F(MdiTabBarTest, AddingAMinimisedWindowRestoresIt) {
    QWidget *a = openChild(QStringLiteral("A"));
    QWidget *b = openChild(QStringLiteral("B"));
    bar->AddMdiTab(b);
    subOf(a)->showMinimized();
    ASSERT_TRUE(subOf(a)->isMinimized());

    // Registering a minimised window restores it, activates it and makes its tab current.
    bar->AddMdiTab(a);
    EXPECT_FALSE(subOf(a)->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), subOf(a));
    EXPECT_EQ(bar->currentIndex(), bar->tabIndexOf(a));
}

TEST_F(MdiTabBarTest, DialogsOutsideTheAreaHaveTabsToo) {
    QWidget *a = openChild(QStringLiteral("A"));
    bar->AddMdiTab(a);
    // The dialog is parented to the frame but not placed in the area; its tab follows activation
    // of the dialog as a top-level window.
    auto dialog = std::make_unique<QDialog>(frame.get());
    dialog->setWindowTitle(QStringLiteral("관리자 등록"));
    dialog->show();
    bar->AddMdiTab(dialog.get());
    ASSERT_EQ(bar->count(), 2);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_EQ(bar->currentIndex(), 1);

    // The child's tab brings the frame back in front of the dialog.
    clickTab(0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_EQ(area->activeSubWindow(), subOf(a));

    // The dialog activated by other means selects its tab.
    QApplication::setActiveWindow(dialog.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_EQ(bar->currentIndex(), 1);

    // Resetting deletes the dialog, and its tab goes with it.
    dialog.reset();
    EXPECT_EQ(bar->count(), 1);
}

// A form that puts the focus on its first field whenever it is shown, as some windows do.
class FirstFieldOnShow : public QWidget {
protected:
    void showEvent(QShowEvent *event) override {
        QWidget::showEvent(event);
        // Taking the focus on every show would lose the caret the user left elsewhere, which the
        // last test checks is put back.
        findChild<QLineEdit *>(QStringLiteral("e0"))->setFocus();
    }
};

// Work windows open maximised in the workspace, and the one brought forward takes the
// maximised place: Qt shows the one left normal again, hiding it for that moment, and
// the one coming back maximised. Back to a window, the cursor is where it was left.
TEST_F(MdiTabBarTest, BackToAMaximisedWindowTheCursorIsWhereItWasLeft) {
    // The same scenario runs once with a plain form and once with a form that grabs focus when
    // shown.
    for (const bool firstOnShow : {false, true}) {
        SCOPED_TRACE(firstOnShow ? "a form that focuses its first field when shown" : "a plain form");
        const auto open = [&](const QString &title) {
            QWidget *form = firstOnShow ? new FirstFieldOnShow : new QWidget;
            form->setWindowTitle(title);
            auto *fields = new QVBoxLayout(form);
            for (int i = 0; i < 3; ++i) {
                auto *e = new QLineEdit(form);
                e->setObjectName(QStringLiteral("e%1").arg(i));
                fields->addWidget(e);
            }
            qz::ui::addToWorkspace(area, form)->showMaximized();
            bar->AddMdiTab(form);
            return form;
        };
        QPointer<QWidget> a = open(QStringLiteral("A"));
        QPointer<QWidget> b = open(QStringLiteral("B"));

        clickTab(0);
        auto *middle = a->findChild<QLineEdit *>(QStringLiteral("e1"));
        QTest::mouseClick(middle, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), middle);
        // After "abc" and one Left, the caret sits at 3 − 1 = 2, the position checked after
        // switching back.
        QTest::keyClicks(middle, QStringLiteral("abc"));
        QTest::keyClick(middle, Qt::Key_Left);

        clickTab(1);
        EXPECT_TRUE(b->isAncestorOf(QApplication::focusWidget()));
        clickTab(0);
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName().toStdString() : "none", "e1");
        EXPECT_EQ(focus, middle);
        EXPECT_EQ(middle->text(), QStringLiteral("abc"));
        EXPECT_EQ(middle->cursorPosition(), 2);
        EXPECT_TRUE(subOf(a)->isMaximized());

        // Deleting the frames deletes their forms; the QPointers confirm that the next pass starts
        // with an empty area.
        delete subOf(a);
        delete subOf(b);
        ASSERT_TRUE(a.isNull() && b.isNull());
    }
}

} // namespace
