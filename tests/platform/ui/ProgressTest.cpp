/*
 * Tests Progress, which shows a ProgressPanel for as long as it is in scope. The fixture builds an
 * 800 by 600 window holding a grid and a named panel. Each test creates a Progress over them and
 * checks four things: visibility tied to the scope, centring, and freezing the grid; how often the
 * bar repaints; cancel and swallowed input; and rollback when a guarded save is cancelled.
 */
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "KitDb.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using qz::test::KitDb;
using qz::ui::MessageBox;
using qz::ui::Progress;
using qz::ui::ProgressPanel;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    // The window is shown here so the panel's isVisible checks mean something, and the panel is
    // its child so its centre can be compared with the window's rect.
    ProgressTest() {
        window.resize(800, 600);
        grid = new QTableView(&window);
        panel = new ProgressPanel(&window, QStringLiteral("PlDisplay_2"));
        window.show();
    }

    QWidget window;
    QTableView *grid = nullptr;
    ProgressPanel *panel = nullptr;
    // Held for each test's life; the last test reads shownTexts to confirm that a cancel reports
    // nothing.
    MessageBox::Script script;
};

} // namespace

TEST_F(ProgressTest, ShowsForItsScopeCentredWithTheGridFrozen) {
    EXPECT_FALSE(panel->isVisible());
    {
        // With frozen set, the grid's updates stay off while the progress lives and come back when
        // the scope ends, as the checks on the grid show.
        Progress progress(panel, QStringLiteral("선택한 자료를 삭제하는 중입니다. 잠시 대기하세요."), 3, {.frozen = grid});
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->label()->text(), QStringLiteral("선택한 자료를 삭제하는 중입니다. 잠시 대기하세요."));
        EXPECT_EQ(panel->bar()->maximum(), 3);
        EXPECT_FALSE(panel->cancelButton()->isVisible());
        EXPECT_FALSE(grid->updatesEnabled());
        // In the middle of its window.
        EXPECT_NEAR(panel->geometry().center().x(), window.rect().center().x(), 2);
        EXPECT_NEAR(panel->geometry().center().y(), window.rect().center().y(), 2);
        progress.step();
        progress.step();
        // done counts the steps taken: two steps out of a maximum of 3 gives 2.
        EXPECT_EQ(progress.done(), 2);
    }
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(grid->updatesEnabled());

    // end() before the scope's end (a message box follows); the end of the scope then does nothing.
    {
        Progress progress(panel, QStringLiteral("복사"), 1, {.frozen = grid});
        // Ending early hides the panel and unfreezes the grid, so the destructor must not hide the
        // panel again.
        progress.end();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(grid->updatesEnabled());
        panel->show();   // shown again by someone else: not hidden a second time
    }
    EXPECT_TRUE(panel->isVisible());
    panel->hide();

    // A temporary panel of its own, gone with the scope.
    QPointer<ProgressPanel> own;
    {
        // Given the window rather than a panel, Progress makes its own child named "Progress"; the
        // QPointer goes null once the scope destroys it.
        Progress progress(&window, QStringLiteral("자료를 처리중.  잠시 대기하세요."), 10);
        own = window.findChild<ProgressPanel *>(QStringLiteral("Progress"));
        ASSERT_TRUE(own);
        EXPECT_TRUE(own->isVisible());
    }
    EXPECT_TRUE(own.isNull());
}

TEST_F(ProgressTest, TheBarCatchesUpAFewTimesASecondOnly) {
    // A 60000 ms interval never passes during the loop, so 5000 steps leave the bar at 0; an
    // interval of 0 repaints on every step, so 40 steps give 40.
    Progress progress(panel, QStringLiteral("처리"), 10000, {.repaintMs = 60000});
    for (int i = 0; i < 5000; ++i) progress.step();
    EXPECT_EQ(panel->bar()->value(), 0) << "no repaint within the interval";

    Progress often(panel, QStringLiteral("처리"), 100, {.repaintMs = 0});
    for (int i = 0; i < 40; ++i) often.step();
    EXPECT_EQ(panel->bar()->value(), 40);
}

TEST_F(ProgressTest, CancelStopsAtTheNextStepAndOtherInputWaits) {
    QPushButton other(QStringLiteral("다른 버튼"), &window);
    other.show();
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });

    // The click on the other button is swallowed while the panel shows. After the cancel click,
    // the next step throws ProgressStopped. Once end() runs, the window takes clicks again.
    Progress progress(panel, QStringLiteral("처리"), 100, {.cancellable = true, .repaintMs = 0});
    EXPECT_TRUE(panel->cancelButton()->isVisible());
    progress.step();
    // A click elsewhere in the window is swallowed while the panel shows.
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_NO_THROW(progress.step());
    EXPECT_EQ(otherClicks, 0);
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_THROW(progress.step(), qz::ui::ProgressStopped);
    progress.end();
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1) << "the window takes input again";
}

TEST_F(ProgressTest, ACancelledGuardedActionIsRolledBackAndReportsNothing) {
    KitDb db;
    int cleaned = 0;
    // Esc at id 2 cancels, and the following step throws out of run. run then returns false,
    // onFailure runs once, both added rows are rolled back, and no message is shown.
    const bool ok = qz::ui::Guarded::save(&window, db.conn()).onFailure([&] { ++cleaned; }).run([&] {
        Progress progress(panel, QStringLiteral("처리"), 3, {.cancellable = true, .repaintMs = 0});
        for (int id = 1; id <= 3; ++id) {
            db.add({id, QStringLiteral("행")});
            if (id == 2) QTest::keyClick(&window, Qt::Key_Escape);   // Esc presses cancel
            progress.step();
        }
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(cleaned, 1);
    EXPECT_EQ(db.count(), 0);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
    EXPECT_FALSE(panel->isVisible());
}
