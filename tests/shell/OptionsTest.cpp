/*
 * Drives the options window against a program folder of its own and checks what it writes to the
 * VESK section of KELM.INI. Each box is written as YES or NO the moment it is clicked, and only
 * the exact word YES reads as ticked. The vehicle-management box is also told through the
 * application's notifier, and a main window, when one exists, reshapes its menus and buttons on
 * hearing it. A file that cannot be written puts the box back and tells the user, through the
 * scripted message box that records each box.
 */
#include "platform/os/Profile.h"
#include "platform/ui/MessageBox.h"
#include "app/VehicleManagement.h"
#include "shell/FMOption.h"
#include "shell/FmMain.h"
#include "support/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using qz::os::Profile;
using qz::ui::MessageBox;

namespace {

// main stays null in the tests that open the options window alone. Both QPointers go null when Qt
// deletes the widget itself.
class Options : public ::testing::Test {
protected:
    // Deleting a null QPointer's data does nothing, so a window that was never made, or was
    // already closed and deleted, is harmless here.
    void TearDown() override {
        delete option.data();
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString kelmFile() { return folder.file(QStringLiteral("KELM.INI")); }
    QString read(const char *key) { return Profile::readString(kelmFile(), QStringLiteral("VESK"), QString::fromLatin1(key)); }
    // Lists the keys present in the section, to tell a key never written from one written empty.
    QStringList keys() { return Profile::readSection(kelmFile(), QStringLiteral("VESK")); }
    // The window is parented to the main window if there is one, else it is top-level. Opening
    // alone writes the ticked defaults checked below.
    TFMOption *open() {
        option = new TFMOption(main);
        option->show();
        return option;
    }

    qz::test::ProgramFolder folder;
    MessageBox::Script script;
    QPointer<TFmMain> main;
    QPointer<TFMOption> option;
};

} // namespace

// Without KELM.INI the defaults show, and the ticked ones are written as "YES".
TEST_F(Options, DefaultsWithoutASettingsFile) {
    folder.removeFile(QStringLiteral("KELM.INI"));
    TFMOption *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("옵션 설정"));
    EXPECT_TRUE(w->CbAutoBackup->isChecked());
    EXPECT_TRUE(w->CbMileManage->isChecked());
    // This box is ticked by default but hidden, and its key is still written.
    EXPECT_FALSE(w->CbMileManage->isVisible());
    EXPECT_FALSE(w->CbCar->isChecked());
    EXPECT_FALSE(w->cbBigo->isChecked());
    EXPECT_EQ(read("AUTOBACKUP"), QStringLiteral("YES"));
    EXPECT_EQ(read("MILEAGEMANAGE"), QStringLiteral("YES"));
    // Unticked defaults are not written at all.
    EXPECT_FALSE(keys().contains(QStringLiteral("CARMANAGE")));
    EXPECT_FALSE(keys().contains(QStringLiteral("BIGOSHOW")));

    // Each click is written at once.
    QTest::mouseClick(w->cbBigo, Qt::LeftButton);
    EXPECT_EQ(read("BIGOSHOW"), QStringLiteral("YES"));
    QTest::mouseClick(w->CbAutoBackup, Qt::LeftButton);
    EXPECT_EQ(read("AUTOBACKUP"), QStringLiteral("NO"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->cbBigo->setFocus();
    // F12 closes the window. Flushing deferred deletes afterwards lets a deleted window show as a
    // null QPointer.
    QTest::keyClick(w->cbBigo, Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(option.isNull() || !option->isVisible());
}

TEST_F(Options, OnlyTheExactWordCounts) {
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("yes"));
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("BIGOSHOW"), QStringLiteral("YES"));
    TFMOption *w = open();
    // Lowercase yes reads as unticked, and opening leaves the stored word as it was.
    EXPECT_FALSE(w->CbAutoBackup->isChecked());
    EXPECT_TRUE(w->cbBigo->isChecked());
    EXPECT_EQ(read("AUTOBACKUP"), QStringLiteral("yes"));
}

// Vehicle management switches the main window's entries before the window closes.
TEST_F(Options, VehicleManagementSwitchesTheMainWindowAtOnce) {
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    main = new TFmMain;
    main->resize(1400, 700);
    main->show();
    ASSERT_TRUE(main->VehicleManagementOn());
    QSignalSpy heard(&qz::app::vehicleManagementNotifier(),
                     &qz::app::VehicleManagementNotifier::vehicleManagementChanged);
    TFMOption *w = open();
    ASSERT_TRUE(w->CbCar->isChecked());
    QTest::mouseClick(w->CbCar, Qt::LeftButton);
    EXPECT_EQ(read("CARMANAGE"), QStringLiteral("NO"));
    // With the option off, the fix button, the parts menu and action N3 hide, and the close button
    // moves to 3 px after RxSpeedButton7.
    EXPECT_FALSE(main->VehicleManagementOn());
    EXPECT_TRUE(main->SbFix->isHidden());
    EXPECT_FALSE(main->MnParts->menuAction()->isVisible());
    EXPECT_FALSE(main->findChild<QAction *>(QStringLiteral("N3"))->isVisible());
    EXPECT_EQ(main->RxSpClose->x(), main->RxSpeedButton7->x() + main->RxSpeedButton7->width() + 3);
    // The change is told exactly once, carrying false.
    ASSERT_EQ(heard.count(), 1);
    EXPECT_FALSE(heard.last().at(0).toBool());
    EXPECT_FALSE(qz::app::VehicleManagementOn());

    QTest::mouseClick(w->CbCar, Qt::LeftButton);
    EXPECT_EQ(read("CARMANAGE"), QStringLiteral("YES"));
    EXPECT_TRUE(main->VehicleManagementOn());
    EXPECT_TRUE(main->MnExpiry->menuAction()->isVisible());
    // With the option back on, the close button sits 2 px after sbCarFind.
    EXPECT_EQ(main->RxSpClose->x(), main->sbCarFind->x() + main->sbCarFind->width() + 2);
}

// The main window only shows the switch it hears: it does not set it, so nothing is
// told again from inside the telling.
TEST_F(Options, TheMainWindowShowsTheSwitchItHearsWithoutTellingItAgain) {
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    main = new TFmMain;
    main->show();
    ASSERT_TRUE(qz::app::VehicleManagementOn());
    QSignalSpy heard(&qz::app::vehicleManagementNotifier(),
                     &qz::app::VehicleManagementNotifier::vehicleManagementChanged);
    // This is told from outside, as if the option had changed. The main window follows, the spy's
    // single count is this emit alone, and the stored setting stays on.
    emit qz::app::vehicleManagementNotifier().vehicleManagementChanged(false);
    EXPECT_FALSE(main->VehicleManagementOn());
    EXPECT_EQ(heard.count(), 1);
    EXPECT_TRUE(qz::app::VehicleManagementOn()) << "the setting stays as whoever sets it left it";
}

// A settings file that cannot be written: the box goes back and the user is told;
// the main window stays as it was.
TEST_F(Options, ASettingThatCannotBeWrittenLeavesItsBox) {
    main = new TFmMain;
    main->show();
    ASSERT_FALSE(main->VehicleManagementOn());
    folder.removeFile(QStringLiteral("KELM.INI"));
    ASSERT_TRUE(QDir(folder.dir()).mkdir(QStringLiteral("KELM.INI")));   // a folder where the file would be
    TFMOption *w = open();
    // Opening shows no box even though the defaults cannot be written.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    QTest::mouseClick(w->CbCar, Qt::LeftButton);
    // The click is undone and the main window is not told.
    EXPECT_FALSE(w->CbCar->isChecked());
    EXPECT_FALSE(main->VehicleManagementOn());
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts()[0].startsWith(QStringLiteral("설정 화일(KELM.INI)에 저장하지 못해서 설정을 바꾸지 않았습니다.")));
    // The record is cleared so the next count covers the second click alone.
    MessageBox::Script::clear();
    QTest::mouseClick(w->CbAutoBackup, Qt::LeftButton);
    // AUTOBACKUP is ticked by default; unticking it fails the same way, so it goes back to ticked.
    EXPECT_TRUE(w->CbAutoBackup->isChecked());
    EXPECT_EQ(MessageBox::Script::shownTexts().size(), 1);
}
