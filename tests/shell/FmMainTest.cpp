/*
 * Tests the main frame that CreateMainWindow builds after a login. The tests cover its hidden
 * creation, the exit button's place under the vehicle-management switch, the background picture's
 * layout and painting, F12 and the exit question, the reuse of open MDI work windows and their
 * tabs, and the handling of a lost connection. makeMain writes the switch and then creates the
 * frame, and showMain sizes, shows and exposes it. MessageBox::Script records each box shown and
 * answers questions queued in advance, so a test queues yes or no before acting and reads
 * shownTexts afterwards. Connection tests drop DM->AdoConnR and, for a permanent loss, point the
 * data path at a folder that does not exist.
 */
#include "platform/ui/MdiTabBar.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WindowFront.h"
#include "accounts/FmCarSupply.h"
#include "dispatch/FmCarRun.h"
#include "fleet/FmBoHeom.h"
#include "fleet/FmCarFee.h"
#include "fleet/FmCarFix.h"
#include "fleet/FmCarOil.h"
#include "fleet/InsuranceContractPanel.h"
#include "registers/FmAddConsul.h"
#include "registers/FmCarAdd.h"
#include "app/DM.h"
#include "shell/FmMain.h"
#include "shell/Startup.h"
#include "accounts/FmCarSupply.h"
#include "app/VehicleManagement.h"
#include "app/ConnectionProbe.h"
#include "support/Committed.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/Opened.h"
#include "support/SamePicture.h"
#include "support/TempDb.h"
#include "support/MainEntry.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// The exact text of the frame's close question; tests compare recorded boxes against it to tell
// this question apart from any other box.
const QString kExitQuestion = QStringLiteral("정말로 종료 하시겠습니까?");
// The text ProbeConnection shows when the connection cannot be reopened; the probe test expects it
// as the only box shown.
const QString kConnectionLost = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");


// The frame as the start-up leaves it after a login, over a fresh database.
class FmMainTest : public ::testing::Test {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI")); }

    // The frame is deleted and deferred deletes are flushed before the check, so windows closed
    // with deleteLater are gone and any question they asked was already counted.
    void TearDown() override {
        delete qz::test::opened<TFmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    // The switch is written before CreateMainWindow runs, because the frame reads it while
    // building; the default "NO" places the exit button after RxSpeedButton7.
    TFmMain *makeMain(const QString &carManage = QStringLiteral("NO")) {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), carManage);
        main = CreateMainWindow();
        return main;
    }

    // A fatal ASSERT inside this void helper returns only from the helper, so the calling test
    // carries on even if the window was never exposed.
    void showMain() {
        main->resize(1024, 700);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // Drops the connection and makes sure it cannot come back.
    void loseConnectionForGood() {
        // With DATAPATH pointing at a missing NOWHERE folder under the fixture's directory, any
        // reconnect fails; the probe test looks for "NOWHERE" in the log to see that the failure
        // came from this path.
        app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
        // Disconnecting alone is not enough, because ProbeConnection quietly reopens a dropped
        // connection, as the first half of that test shows.
        DM->AdoConnR.disconnect();
    }

    // The daily and cost windows search today's rows.
    qz::os::FixedToday day{QDate(2026, 4, 30)};
    // Members are built in declaration order and destroyed in reverse, so the fixed day is in
    // force for the whole lifetime of the fixture and the frame.
    qz::test::AppFixture app;
    MessageBox::Script script;
    // A QPointer reads null once the frame is freed, which lets ExitConfirmation show that closing
    // only hides it.
    QPointer<TFmMain> main;
};

TEST_F(FmMainTest, CreatedHiddenWithCaptionKeepAliveAndFrameParts) {
    makeMain();
    EXPECT_EQ(qz::test::opened<TFmMain>().data(), main.data());
    EXPECT_FALSE(main->isVisible());   // the start-up shows it after the login
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("eQINT reze (")));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(")")));
    EXPECT_TRUE(main->Timer1->isActive());
    // 600000 ms is ten minutes between ticks of Timer1, whose handler Timer1Timer is the
    // keep-alive query tested at the end.
    EXPECT_EQ(main->Timer1->interval(), 600000);
    EXPECT_EQ(main->SpeedBar1->height(), 45);
    EXPECT_EQ(main->CoolBar1->height(), 23);
    EXPECT_EQ(main->MDITab->count(), 0);
}

TEST_F(FmMainTest, ExitButtonFollowsTheVehicleManagementSwitch) {
    struct Case {
        const char *what;
        QString carManage;
        bool on;
    };
    // Only an exact upper-case "YES" turns the switch on; lower case and a missing key both leave
    // it off.
    const Case cases[] = {
        {"YES", QStringLiteral("YES"), true},
        {"NO", QStringLiteral("NO"), false},
        {"lower case counts as off", QStringLiteral("yes"), false},
        {"missing key", QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The missing-key case removes the INI file and calls CreateMainWindow directly, because
        // makeMain would write the file back.
        if (c.carManage.isEmpty()) {
            app.removeFile(QStringLiteral("KELM.INI"));
            main = CreateMainWindow();
        } else {
            makeMain(c.carManage);
        }
        EXPECT_EQ(main->VehicleManagementOn(), c.on);
        const QToolButton *anchor = c.on ? main->sbCarFind : main->RxSpeedButton7;
        // The exit button sits 2 px after sbCarFind when the switch is on and 3 px after
        // RxSpeedButton7 when it is off, which puts it at x 1055 or 665.
        EXPECT_EQ(main->RxSpClose->x(), anchor->x() + anchor->width() + (c.on ? 2 : 3));
        EXPECT_EQ(main->RxSpClose->x(), c.on ? 1055 : 665);

        // The options window switches it at once.
        main->ApplyVehicleManagement(!c.on);
        // ApplyVehicleManagement moves the button on the live frame without re-creating it, so the
        // two positions swap.
        EXPECT_EQ(main->VehicleManagementOn(), !c.on);
        EXPECT_EQ(main->RxSpClose->x(), c.on ? 665 : 1055);
        // Each case's frame is freed before the next one is created, so opened<TFmMain> only ever
        // finds the current frame.
        delete main;
    }
}

TEST_F(FmMainTest, BackgroundLayout) {
    struct Case {
        const char *what;
        QSize client, picture;
        QPoint origin;
        QList<QRect> bands;
    };
    // Origin is (client - picture) / 2 with integer division: (200-51)/2 = 74 and (100-30)/2 = 35.
    // The bands are the top strip of height 35, a left strip of width 74, a right strip starting
    // at 74+51 = 125 with width 75, and a bottom strip starting at 65. A larger picture gives
    // (100-151)/2 = -25, truncated toward zero, and leaves no band.
    const Case cases[] = {
        {"picture inside the area: four bands", QSize(200, 100), QSize(51, 30), QPoint(74, 35),
         {QRect(0, 0, 200, 35), QRect(0, 35, 74, 30), QRect(125, 35, 75, 30), QRect(0, 65, 200, 35)}},
        {"picture larger than the area: negative offsets, no band", QSize(100, 80), QSize(151, 121), QPoint(-25, -20), {}},
        {"wider but lower: bands above and below only", QSize(100, 100), QSize(150, 20), QPoint(-25, 40),
         {QRect(0, 0, 100, 40), QRect(0, 60, 100, 40)}},
        {"same size: no band", QSize(80, 60), QSize(80, 60), QPoint(0, 0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // ComputeBackground is checked on its own, without a frame, since it only maps the two
        // sizes to an origin and the strips to fill.
        const BackgroundLayout lay = ComputeBackground(c.client, c.picture);
        EXPECT_EQ(lay.origin, c.origin);
        EXPECT_EQ(lay.bands, c.bands);
    }
}

TEST_F(FmMainTest, BackgroundPictureIsCentredOnTheFrameColourOrLeftOut) {
    // A 1 x 1 red GIF.
    const QByteArray gif = QByteArray::fromHex("474946383961010001008000" "00ff0000000000"
                                               "2c00000000010001000002024401003b");
    makeMain();
    showMain();
    // The viewport is grabbed anew on each call, so each check sees the painting as it stands
    // after the latest file change.
    const auto pixel = [this](QPoint at) { return main->MdiArea->viewport()->grab().toImage().pixelColor(at); };
    const QSize area = main->MdiArea->viewport()->size();
    // (size-1)/2 matches the origin of a 1 x 1 picture: for a width of 1000, both the origin and
    // the centre are (1000-1)/2 = 499.
    const QPoint centre((area.width() - 1) / 2, (area.height() - 1) / 2);

    // The background before any picture file exists; it must differ from the frame grey
    // (155,155,155), so that the grey seen later can only come from a picture being present.
    const QColor standard = pixel(QPoint(2, 2));
    EXPECT_FALSE(qz::test::sameColour(standard, QColor(155, 155, 155)));

    {
        // The QFile is closed when the block ends, which flushes the write before the next grab
        // reads the file.
        QFile f(app.file(QStringLiteral("VESKTITLE.gif")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gif);
    }
    // Read at the next paint, no restart needed.
    EXPECT_TRUE(qz::test::sameColour(pixel(centre), QColor(255, 0, 0)));
    // Points near the corners fall in the strips around the picture and so take the frame grey.
    EXPECT_TRUE(qz::test::sameColour(pixel(QPoint(2, 2)), QColor(155, 155, 155)));
    EXPECT_TRUE(qz::test::sameColour(pixel(QPoint(area.width() - 2, area.height() - 2)), QColor(155, 155, 155)));

    {
        QFile f(app.file(QStringLiteral("VESKTITLE.gif")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A file that is not a valid GIF brings back the standard background everywhere, including
        // the centre.
        f.write("not a picture");
    }
    EXPECT_TRUE(qz::test::sameColour(pixel(QPoint(2, 2)), standard));
    EXPECT_TRUE(qz::test::sameColour(pixel(centre), standard));
}

// The title picture the program comes with (scripts/run puts it into the program
// folder): a GIF, drawn centred with the frame's colour around it.
TEST_F(FmMainTest, TheProgramsOwnTitlePictureIsShownCentred) {
    // QZ_TITLE_PICTURE gives the path of the shipped picture; loading it first provides the
    // reference size and pixels.
    const QString shipped = QStringLiteral(QZ_TITLE_PICTURE);
    QImage picture;
    ASSERT_TRUE(picture.load(shipped, "GIF"));
    ASSERT_TRUE(QFile::copy(shipped, app.file(QStringLiteral("VESKTITLE.gif"))));
    makeMain();
    showMain();
    const QImage shown = main->MdiArea->viewport()->grab().toImage();
    const BackgroundLayout lay = ComputeBackground(shown.size(), picture.size());
    // If the picture were larger than the viewport, the origin would be negative and the sampled
    // points could fall outside the grab.
    ASSERT_GE(lay.origin.x(), 0);   // smaller than the workspace of a 1024 x 700 frame
    ASSERT_GE(lay.origin.y(), 0);
    for (const QPoint at : {QPoint(10, 10), QPoint(picture.width() / 2, picture.height() / 2),
                            QPoint(picture.width() - 10, picture.height() - 10)})
        EXPECT_TRUE(qz::test::sameColour(shown.pixelColor(lay.origin + at), picture.pixelColor(at))) << at.x() << ", " << at.y();
    EXPECT_TRUE(qz::test::sameColour(shown.pixelColor(2, 2), QColor(155, 155, 155)));
}

TEST_F(FmMainTest, F12WithAChildOpenDoesNothingInTheFrame) {
    makeMain();
    showMain();
    // Entry "N6" opens the daily dispatch window (TFmCarRun), a child of the frame.
    qz::test::chooseEntry(main, QStringLiteral("N6"));
    ASSERT_TRUE(main->ChildWindowsOpen());
    // Focus goes back to the frame so that F12 reaches it; with a child open, the frame must not
    // ask its question.
    main->activateWindow();
    main->setFocus();
    QTest::keyClick(main->windowHandle(), Qt::Key_F12);
    EXPECT_FALSE(MessageBox::Script::shownTexts().contains(kExitQuestion));
    EXPECT_TRUE(main->isVisible());
}

TEST_F(FmMainTest, F12WithOnlyTheFrameAsksTheExitQuestion) {
    makeMain();
    showMain();
    // Answering no keeps the frame visible, and exactly one box must have been shown.
    MessageBox::Script::queueNo();
    QTest::keyClick(main->windowHandle(), Qt::Key_F12);
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown().first().text, kExitQuestion);
    EXPECT_TRUE(main->isVisible());

    // Another window of the program is up (a dialog over the frame): F12 leaves the frame alone.
    MessageBox::Script::clear();
    // A dialog parented to the frame counts as another window that is up, so F12 stays silent.
    QDialog other(main);
    other.show();
    QTest::keyClick(main->windowHandle(), Qt::Key_F12);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST_F(FmMainTest, ExitConfirmation) {
    makeMain();
    showMain();

    MessageBox::Script::queueNo();
    // close() returns false when the question is refused.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    const MessageBox::Shown asked = MessageBox::Script::shown().first();
    EXPECT_EQ(asked.kind, MessageBox::Kind::Question);
    EXPECT_EQ(asked.text, kExitQuestion);
    EXPECT_EQ(asked.caption, QStringLiteral("종료확인"));

    // The exit button asks the same question.
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // The exit button goes through the same close path; answering yes hides the frame.
    QTest::mouseClick(main->RxSpClose, Qt::LeftButton);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kExitQuestion});
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main.isNull());   // closed, not freed: the start-up frees it after the loop
}

// "SbCarRun" is a second entry to the same window: it restores the minimised sub-window rather
// than adding a second tab or sub-window.
TEST_F(FmMainTest, OpeningAMinimisedWindowRestoresItWithoutASecondTab) {
    makeMain();
    showMain();
    qz::test::chooseEntry(main, QStringLiteral("N6"));
    QPointer<TFmCarRun> run = qz::test::opened<TFmCarRun>();
    ASSERT_FALSE(run.isNull());
    QMdiSubWindow *sub = qz::ui::mdiSubWindowOf(run);
    ASSERT_NE(sub, nullptr);
    sub->showMinimized();
    ASSERT_TRUE(sub->isMinimized());

    qz::test::chooseEntry(main, QStringLiteral("SbCarRun"));
    EXPECT_EQ(qz::test::opened<TFmCarRun>().data(), run.data());
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(main->MDITab->count(), 1);
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
}

TEST_F(FmMainTest, OpeningAnOpenWindowBringsItForwardWithItsOneTab) {
    makeMain();
    showMain();
    qz::test::chooseEntry(main, QStringLiteral("N6"));
    QPointer<TFmCarRun> run = qz::test::opened<TFmCarRun>();
    // Entry "N46" opens TFmCarSupply, which becomes the active sub-window, so reopening "N6" must
    // bring the dispatch window forward.
    qz::test::chooseEntry(main, QStringLiteral("N46"));
    QPointer<TFmCarSupply> acc = qz::test::opened<TFmCarSupply>();
    ASSERT_FALSE(acc.isNull());
    ASSERT_EQ(main->MdiArea->activeSubWindow(), qz::ui::mdiSubWindowOf(acc));

    qz::test::chooseEntry(main, QStringLiteral("N6"));
    EXPECT_EQ(qz::test::opened<TFmCarRun>().data(), run.data());
    EXPECT_EQ(main->MdiArea->activeSubWindow(), qz::ui::mdiSubWindowOf(run));
    // Two tabs and not three: choosing an open window reuses its existing tab.
    EXPECT_EQ(main->MDITab->count(), 2);
    EXPECT_EQ(main->MDITab->currentIndex(), main->MDITab->tabIndexOf(run));
}

TEST_F(FmMainTest, ClosingAWorkWindowFreesItAndItsTab) {
    makeMain();
    showMain();
    qz::test::chooseEntry(main, QStringLiteral("N6"));
    QPointer<TFmCarRun> run = qz::test::opened<TFmCarRun>();
    QPointer<QMdiSubWindow> sub = qz::ui::mdiSubWindowOf(run);
    QTest::mouseClick(run->BtnClose, Qt::LeftButton);
    // The close goes through deleteLater, so deferred deletes are flushed before the window and
    // its tab are checked to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qz::test::opened<TFmCarRun>().isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(main->MDITab->count(), 0);
    EXPECT_FALSE(main->ChildWindowsOpen());

    // And it opens anew.
    qz::test::chooseEntry(main, QStringLiteral("N6"));
    EXPECT_FALSE(qz::test::opened<TFmCarRun>().isNull());
    EXPECT_EQ(main->MDITab->count(), 1);
}

// A window whose search had to reopen the lost connection: every other open window
// that lists rows reads them again (the repair and fuel windows too), as it stands.
TEST_F(FmMainTest, AReopenedConnectionRefreshesEveryOtherWindow) {
    // The date is formatted as yyyy-MM-dd to fill the {today} placeholder in the SQL literals.
    const QString today = qz::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    // What another PC saved while the link was down: no commit of this program tells it.
    qz::db::Connection otherPc;
    // A second connection to the same embedded database file; its inserts raise no commit in this
    // program, so only a fresh read can show them.
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    const auto onOtherPc = [&](QString sql) { otherPc.executeRaw(qz::db::kStatementKey, sql.replace(QStringLiteral("{today}"), today)); };
    struct Window {
        const char *name;
        std::function<int()> shown;   // rows or the contract key the window shows
    };
    // Insurance reports LoadedKey rather than a row count: 0 after a search that found no
    // contract, and above 0 once the contract with ADDNO 7 is read.
    const Window windows[] = {
        {"vehicle register", [] { return qz::test::opened<TFmCarAdd>()->GridCar->rowCount(); }},
        {"operator register", [] { return qz::test::opened<TFmAddConsul>()->Grid_Consul->rowCount(); }},
        {"daily dispatch", [] { return qz::test::opened<TFmCarRun>()->GridCarFix->rowCount(); }},
        {"other expenses", [] { return qz::test::opened<TFmCarFee>()->GridCarFix->rowCount(); }},
        {"repairs", [] { return qz::test::opened<TFmCarFix>()->GridCarFix->rowCount(); }},
        {"fuel", [] { return qz::test::opened<TFmCarOil>()->GridCarOil->rowCount(); }},
        {"insurance", [] { return int(qz::test::opened<TFmBoHeom>()->LoadedKey()); }},
    };
    const struct {
        const char *by;   // the window whose search reopens the connection
        std::function<void()> search;
        const char *unseen;   // a row of its list another PC adds after that search
    } cases[] = {
        {"daily dispatch", [] { qz::test::opened<TFmCarRun>()->BtnSearchClick(); },
         "insert into CarMile (StartDay, EnterName, UserNo) values ('{today}', '민국건설', 'KIM')"},
        {"insurance", [] { qz::test::opened<TFmBoHeom>()->BtnSearchClick(); }, nullptr},
        {"repairs", [] { qz::test::opened<TFmCarFix>()->BtnSearchClick(); },
         "insert into CarFix (WORKDAY, CARNO, USERNO) values ('{today}', 'R1', 'LEE')"},
    };
    // The frame is built with the switch on and shown before the cases open their windows.
    makeMain(QStringLiteral("YES"));
    showMain();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.by);
        // All seven windows are opened again in every case, because the previous case closed them
        // all.
        qz::test::chooseEntry(main, QStringLiteral("RxSbCarAdd"));
        qz::test::chooseEntry(main, QStringLiteral("SbOil"));
        qz::test::chooseEntry(main, QStringLiteral("N6"));
        qz::test::chooseEntry(main, QStringLiteral("sbCarFee"));
        qz::test::chooseEntry(main, QStringLiteral("N9"));
        qz::test::chooseEntry(main, QStringLiteral("N8"));
        qz::test::chooseEntry(main, QStringLiteral("N13"));
        // The insurance window searched a vehicle and date that had no contract yet.
        qz::test::opened<TFmBoHeom>()->Contract->EdCarNo->setText(QStringLiteral("R1"));
        // Searching vehicle R1 before it or its contract exist leaves the insurance key at 0,
        // which the ASSERT below relies on.
        qz::test::opened<TFmBoHeom>()->BtnSearchClick();
        qz::test::settle();
        std::vector<int> before;
        for (const Window &w : windows) before.push_back(w.shown());
        ASSERT_EQ(before.back(), 0);

        onOtherPc(QStringLiteral("insert into Car (CARNO) values ('R1')"));
        onOtherPc(QStringLiteral("insert into CONSULTANT (NAME, SCODE) values ('다른기사', '901')"));
        onOtherPc(QStringLiteral("insert into CarMile (StartDay, EnterName, UserNo) values ('{today}', '대한건설', 'KIM')"));
        for (const char *table : {"CarFee", "CarFix", "CarOil"})
            onOtherPc(QStringLiteral("insert into %1 (WORKDAY, CARNO, USERNO) values ('{today}', 'R1', 'KIM')")
                          .arg(QLatin1String(table)));
        onOtherPc(QStringLiteral("insert into BoHeom (ADDNO, CARNO, GYEYAKDATE) values (7, 'R1', '{today}')"));
        // Dropping the connection just before the case's search makes that search the one that
        // reopens it.
        DM->AdoConnR.disconnect();   // the next search opens it again
        c.search();
        // Reopening must be quiet: no box of any kind.
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
        // The window that reopened read its list by its own search: another read of it
        // would show what another PC adds now.
        const Window *by = nullptr;
        for (const Window &w : windows)
            if (QLatin1String(w.name) == QLatin1String(c.by)) by = &w;
        ASSERT_NE(by, nullptr);
        // The count is taken before the unseen row is added; if the reopening window read its list
        // a second time, it would rise above this count, which the last check catches. Insurance
        // has no unseen row, so for it that check only confirms the key is unchanged.
        const int found = by->shown();
        if (c.unseen) onOtherPc(QString::fromUtf8(c.unseen));
        // settle lets the other windows' refreshes run before their counts are read.
        qz::test::settle();
        for (size_t i = 0; i < std::size(windows); ++i) {
            SCOPED_TRACE(windows[i].name);
            // Every window, including the one that reopened the connection, shows more than before
            // because of the rows added while the link was down.
            EXPECT_GT(windows[i].shown(), before[i]);
        }
        EXPECT_EQ(by->shown(), found) << "no second read of the window that reopened";

        // Deleting the rows of these tables and closing all windows undoes what the case added, so
        // the next case begins from the same state.
        for (const char *table : {"Car", "CONSULTANT", "CarMile", "CarFee", "CarFix", "CarOil", "BoHeom"})
            otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("delete from %1").arg(QLatin1String(table)));
        main->MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(qz::test::opened<TFmCarRun>().isNull());
    }
}

// A connection that can be reopened comes back with no box; one that cannot gives a single box and
// a logged reason.
TEST_F(FmMainTest, ProbeConnectionReconnectsOnceOrSaysSo) {
    makeMain();
    // A dropped connection that can be reopened: quietly reopened.
    DM->AdoConnR.disconnect();
    EXPECT_TRUE(qz::app::ProbeConnection(main));
    EXPECT_TRUE(DM->AdoConnR.isConnected());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    loseConnectionForGood();
    {
        // The message says the connection is away; why it could not be reopened is logged.
        qz::test::LogCapture log;
        EXPECT_FALSE(qz::app::ProbeConnection(main));
        EXPECT_TRUE(qz::test::LogCapture::text().contains(QStringLiteral("reconnect: ")) &&
                    qz::test::LogCapture::text().contains(QStringLiteral("NOWHERE")))
            << qz::test::LogCapture::text().toStdString();
    }
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kConnectionLost});
    EXPECT_FALSE(DM->AdoConnR.isConnected());
}

TEST_F(FmMainTest, KeepAliveSwallowsErrorsWithTheConnectionDown) {
    makeMain();
    // The handler is called directly instead of waiting ten minutes; the first call runs on a live
    // connection.
    main->Timer1Timer();   // on a live connection: runs its query
    loseConnectionForGood();
    // With the connection lost for good, the keep-alive raises no error, shows no box and does not
    // reconnect.
    EXPECT_NO_THROW(main->Timer1Timer());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    EXPECT_FALSE(DM->AdoConnR.isConnected());   // the keep-alive never reconnects
}

} // namespace
