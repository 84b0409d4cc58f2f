/*
 * Checks what closing the main window does once the exit question is answered Yes, with today's
 * date fixed. A stand-alone PC closes its connection and makes a weekday backup without asking. A
 * client PC, or a server PC with automatic backup off or declined, just closes. A server PC asks,
 * backs up into the weekday folder and, when the monthly day is due, into the month's folder, then
 * moves the schedule kept in KELM.INI. Missing data or an open window keeps the program running.
 */
#include "platform/db/Connection.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "shell/BackupPlan.h"
#include "shell/FmMain.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// These texts are compared in the order the boxes appear while closing.
const QString kExit = QStringLiteral("정말로 종료 하시겠습니까?");
const QString kAsk = QStringLiteral("자동으로 백업 처리 하시겠습니까?");
const QString kDone = QStringLiteral("정상적으로 백업을 완료 하였습니다.");
const QString kMonthly = QStringLiteral("자동적으로 월별 단위 백업을 진행합니다.");
const QString kWindowsOpen =
    QStringLiteral("주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r먼저 작업하고 있는 창을 닫아주세요.");

class ShutDown : public ::testing::Test {
protected:
    // The backup root lies under the program folder and is written to KELM.INI before the main
    // window is made.
    void SetUp() override {
        root = app.file(QStringLiteral("BACKUP"));
        setKelm(QStringLiteral("Backup_DIR"), root);
        main = new TFmMain;
        main->show();
    }
    void TearDown() override {
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Any question the test did not queue an answer for fails here.
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    void setKelm(const QString &key, const QString &value) {
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), key, value);
    }
    QString kelm(const QString &key) {
        return qz::os::Profile::readString(app.file(QStringLiteral("KELM.INI")), QStringLiteral("VESK"), key);
    }
    void setServer(const QString &name) {
        app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), name);
    }
    // The exit confirmation answered Yes; true when the window closed.
    bool closeMain() {
        MessageBox::Script::queueYes();
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A close that is refused leaves the window visible.
        return !main->isVisible();
    }
    QString todaysFile() const { return backupplan::BackupFileName(qz::os::today()); }
    QString weekdayFolder() const {
        return backupplan::WeekdayFolder(root, backupplan::WeekdayIndex(qz::os::today()));
    }
    QString monthFolder() const {
        const QDate t = qz::os::today();
        return backupplan::MonthFolder(root, t.year(), t.month());
    }

    // The server PC: the program reaches its database through the server on this PC.
    bool throughServer(const QString &password) {
        // These flags give read, write and execute to owner, user, group and others on the program
        // folder and its DATA folder.
        QFile::setPermissions(app.dir(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(app.file(QStringLiteral("DATA")), QFileDevice::Permissions(0x7777));
        // The server name and password are set between disconnect and connect so the new
        // connection picks them up. The result is true when it now goes through LOCALHOST.
        DM->AdoConnR.disconnect();
        setServer(QStringLiteral("LOCALHOST"));
        app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DBPASSWORD"), password);
        DM->AdoConnR.connect();
        return DM->AdoConnR.params().host == QLatin1String("LOCALHOST");
    }

    // A day in the middle of a month; a test that needs another day fixes its own.
    qz::os::FixedToday day{QDate(2026, 9, 16)};
    qz::test::AppFixture app;
    MessageBox::Script script;
    QString root;
    QPointer<TFmMain> main;
};

} // namespace

// A stand-alone PC closes the connection and waits for a silent weekday backup.
TEST_F(ShutDown, StandAloneMakesASilentWeekdayBackup) {
    // No server name is set, so this PC is stand-alone and only the exit question is asked.
    ASSERT_TRUE(closeMain());
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kExit});
    EXPECT_FALSE(DM->AdoConnR.isConnected());
    EXPECT_TRUE(QFileInfo(weekdayFolder() + QLatin1Char('/') + todaysFile()).size() > 0);
}

TEST_F(ShutDown, StandAloneWithoutItsDatabaseStaysOpen) {
    // DATAPATH points at a missing folder, so the backup cannot start, closing is refused and no
    // backup folder is made.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("NONE/")));
    EXPECT_FALSE(closeMain());
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{kExit, QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다.")}));
    EXPECT_FALSE(QDir(root).exists());
}

TEST_F(ShutDown, ClientPcAndServerPcWithoutBackupJustClose) {
    struct Case {
        const char *what;
        QString server;
        QString autoBackup;
        bool answerNo;
    };
    const Case cases[] = {
        {"client PC", QStringLiteral("127.0.0.2"), QStringLiteral("YES"), false},
        {"server PC, automatic backup off", QStringLiteral("localhost"), QStringLiteral("NO"), false},
        {"server PC, answered No", QStringLiteral(" LocalHost "), QStringLiteral("YES"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setServer(c.server);
        setKelm(QStringLiteral("AUTOBACKUP"), c.autoBackup);
        // The window is shown again, as the previous case closed it.
        main->show();
        MessageBox::Script::clear();
        // The answers are Yes to the exit question, then No to the backup question.
        if (c.answerNo) {
            MessageBox::Script::queueYes();
            MessageBox::Script::queueNo();
            main->close();
            EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kExit, kAsk}));
            // No is the default answer of that question.
            EXPECT_EQ(MessageBox::Script::shown()[1].kind, MessageBox::Kind::Question);
        } else {
            EXPECT_TRUE(closeMain());
            EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kExit});
        }
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(QDir(root).exists());
    }
}

TEST_F(ShutDown, ServerPcWithAWindowOpenStaysOpen) {
    setServer(QStringLiteral("LOCALHOST"));
    // An open sub window blocks the server PC's backup, so closing is refused.
    main->MdiArea->addSubWindow(new QWidget)->show();
    EXPECT_FALSE(closeMain());
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kExit, kWindowsOpen}));
    EXPECT_TRUE(main->isVisible());
}

// On the monthly day the server PC makes both backups and moves the schedule.
TEST_F(ShutDown, ServerPcOnTheMonthlyDayMakesBothBackups) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    ASSERT_TRUE(throughServer(password));
    // The monthly day is today's day, 16, and the next backup is due today.
    setKelm(QStringLiteral("AUTO_BACKUP_DAY"), QStringLiteral("16"));
    setKelm(QStringLiteral("NEXT_BACKUP_DAY"), QStringLiteral("2026-09-16"));
    MessageBox::Script::queueYes();   // the backup question, after the exit's
    ASSERT_TRUE(closeMain());
    // The boxes are: exit, backup question, weekday backup done, monthly notice, monthly backup
    // done.
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kExit, kAsk, kDone, kMonthly, kDone}));
    // The file name is the day as yymmdd followed by TARVO.FBK; 2026-09-16 is a Wednesday.
    EXPECT_GT(QFileInfo(root + QStringLiteral("/요일/수요일/260916TARVO.FBK")).size(), 0);
    EXPECT_GT(QFileInfo(root + QStringLiteral("/연도/2026/9월/260916TARVO.FBK")).size(), 0);
    // The next date moves one month on, from 16 September to 16 October, and today is recorded as
    // the last one done.
    EXPECT_EQ(kelm(QStringLiteral("NEXT_BACKUP_DAY")), QStringLiteral("2026-10-16"));
    EXPECT_EQ(kelm(QStringLiteral("NOW_BACKUP_DAY")), QStringLiteral("2026-09-16"));
    // The backup file is the program's user's, written while the server held the database.
    EXPECT_EQ(QFileInfo(monthFolder() + QLatin1Char('/') + todaysFile()).ownerId(), QFileInfo(app.dir()).ownerId());
}

// A monthly day past the month's end falls on its last day; the next one is that day of the next month.
TEST_F(ShutDown, ServerPcOnAMonthsLastDayMakesTheMonthlyBackupOfALaterDay) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    // A later day is fixed here for this test alone, over the fixture's 16th.
    const qz::os::FixedToday lastDay(QDate(2026, 9, 30));
    ASSERT_TRUE(throughServer(password));
    // Day 31 is past September's 30, so the monthly backup runs on the 30th even with no
    // NEXT_BACKUP_DAY set, and the next one is 31 October.
    setKelm(QStringLiteral("AUTO_BACKUP_DAY"), QStringLiteral("31"));
    MessageBox::Script::queueYes();
    ASSERT_TRUE(closeMain());
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kExit, kAsk, kDone, kMonthly, kDone}));
    EXPECT_GT(QFileInfo(root + QStringLiteral("/요일/수요일/260930TARVO.FBK")).size(), 0);
    EXPECT_GT(QFileInfo(root + QStringLiteral("/연도/2026/9월/260930TARVO.FBK")).size(), 0);
    EXPECT_EQ(kelm(QStringLiteral("NEXT_BACKUP_DAY")), QStringLiteral("2026-10-31"));
    EXPECT_EQ(kelm(QStringLiteral("NOW_BACKUP_DAY")), QStringLiteral("2026-09-30"));
}

TEST_F(ShutDown, ServerPcBeforeTheMonthlyDayMakesOnlyTheWeekdayBackup) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    ASSERT_TRUE(throughServer(password));
    // Day 17 comes after the fixed 16th, so the monthly backup is not due and neither schedule key
    // is written.
    setKelm(QStringLiteral("AUTO_BACKUP_DAY"), QStringLiteral("17"));
    MessageBox::Script::queueYes();
    ASSERT_TRUE(closeMain());
    EXPECT_EQ(MessageBox::Script::shownTexts(), (QStringList{kExit, kAsk, kDone}));
    EXPECT_GT(QFileInfo(weekdayFolder() + QLatin1Char('/') + todaysFile()).size(), 0);
    EXPECT_FALSE(QDir(monthFolder()).exists());
    EXPECT_TRUE(kelm(QStringLiteral("NEXT_BACKUP_DAY")).isEmpty());
    EXPECT_TRUE(kelm(QStringLiteral("NOW_BACKUP_DAY")).isEmpty());
}

// A monthly backup that failed is tried again at the next closing: its schedule stays.
TEST_F(ShutDown, AFailedMonthlyBackupKeepsItsSchedule) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    ASSERT_TRUE(throughServer(password));
    // A due date three days before today still counts as due.
    const QString due = QStringLiteral("2026-09-13");
    setKelm(QStringLiteral("NEXT_BACKUP_DAY"), due);
    ASSERT_TRUE(QDir().mkpath(root));
    // A file named like the year folder makes creating the month folder fail.
    QFile blocker(root + QStringLiteral("/연도"));   // where the year folders would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageBox::Script::queueYes();
    ASSERT_TRUE(closeMain());
    const QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 5) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.mid(0, 4), (QStringList{kExit, kAsk, kDone, kMonthly}));
    EXPECT_TRUE(shown[4].startsWith(QStringLiteral("백업 중에 오류가 발생하여 백업하지 못했습니다.")));
    EXPECT_TRUE(shown[4].contains(QStringLiteral("기록 화일: ")));
    // On failure the due date stays and no done date is written.
    EXPECT_EQ(kelm(QStringLiteral("NEXT_BACKUP_DAY")), due);
    EXPECT_TRUE(kelm(QStringLiteral("NOW_BACKUP_DAY")).isEmpty());
}
