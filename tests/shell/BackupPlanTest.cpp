/*
 * Checks the backup plan's date and path helpers and its KELM.INI settings. Folder paths are built
 * under a root whatever separator it ends with, and weekdays count from Sunday as 0. Backup names
 * follow yyMMddTARVO.FBK and are parsed back strictly. Stored dates clamp a day past the month's
 * end to its last day. The settings test runs in a fresh program folder, so each default is seen
 * before any key is set.
 */
#include "shell/BackupPlan.h"

#include "platform/os/Profile.h"
#include "support/AppFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace backupplan;

TEST(BackupPlan, FoldersUnderTheRootWhateverItEndsWith) {
    // The same root plain, with a trailing slash and with a trailing backslash must give identical
    // folders.
    for (const QString &root : {QStringLiteral("/srv/bak"), QStringLiteral("/srv/bak/"), QStringLiteral("/srv/bak\\")}) {
        SCOPED_TRACE(root.toStdString());
        EXPECT_EQ(WeekdayFolder(root, 0), QStringLiteral("/srv/bak/요일/일요일"));
        EXPECT_EQ(WeekdayFolder(root, 6), QStringLiteral("/srv/bak/요일/토요일"));
        EXPECT_EQ(MonthFolder(root, 2025, 3), QStringLiteral("/srv/bak/연도/2025/3월"));
        EXPECT_EQ(MonthFolder(root, 2025, 12), QStringLiteral("/srv/bak/연도/2025/12월"));
        EXPECT_EQ(DateFolder(root), QStringLiteral("/srv/bak/일자"));
    }
    EXPECT_EQ(WeekdayIndex(QDate(2025, 3, 2)), 0);   // a Sunday
    EXPECT_EQ(WeekdayIndex(QDate(2025, 3, 8)), 6);   // a Saturday
    // Two-digit year, month and day, then TARVO.FBK: 2025-03-08 gives 250308TARVO.FBK.
    EXPECT_EQ(BackupFileName(QDate(2025, 3, 8)), QStringLiteral("250308TARVO.FBK"));
}

TEST(BackupPlan, BackupFileNames) {
    struct Case {
        const char *name;
        bool ok;
        QDate day;
    };
    // Only six digits plus TARVO.FBK pass, in either case; a month of 13 or day of 99, five
    // digits, a prefix, an extra suffix, another extension or a path part are refused.
    const Case cases[] = {
        {"250308TARVO.FBK", true, QDate(2025, 3, 8)}, {"250308tarvo.fbk", true, QDate(2025, 3, 8)},
        {"251399TARVO.FBK", false, {}},               {"25030TARVO.FBK", false, {}},
        {"x250308TARVO.FBK", false, {}},              {"250308TARVO.FBK.bak", false, {}},
        {"250308TARVO.FDB", false, {}},               {"../250308TARVO.FBK", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDate day;
        EXPECT_EQ(IsBackupFileName(QString::fromLatin1(c.name), &day), c.ok);
        // The parsed day is checked only when the name is accepted.
        if (c.ok) {
            EXPECT_EQ(day, c.day);
        }
    }
}

// The stored keys are read as dates; a monthly day past the month's end is its last day.
TEST(BackupPlan, ScheduleDates) {
    struct Case {
        const char *stored;
        QDate date;
    };
    // One-digit fields and surrounding spaces are read, slashes are not. 2025-02-31 becomes
    // February 28, and 2024-02-30 becomes February 29 in the leap year.
    const Case cases[] = {
        {"2025-03-1", QDate(2025, 3, 1)},   {"2025-03-01", QDate(2025, 3, 1)}, {" 2025-3-15 ", QDate(2025, 3, 15)},
        {"2025-02-31", QDate(2025, 2, 28)}, {"2024-02-30", QDate(2024, 2, 29)}, {"2025-04-31", QDate(2025, 4, 30)},
        {"2025-13-1", QDate()},             {"2025-03", QDate()},              {"", QDate()},
        {"2025/03/01", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ScheduleDate(QString::fromLatin1(c.stored)), c.date);
    }
    struct Next {
        QDate today;
        int day;
        QDate next;
    };
    // The next date is strictly after today: on the 15th with day 15 it is next month. Day 31
    // gives February 28, then March 31, since the clamp applies per month.
    const Next next[] = {
        {QDate(2025, 3, 10), 15, QDate(2025, 3, 15)}, {QDate(2025, 3, 15), 15, QDate(2025, 4, 15)},
        {QDate(2025, 3, 20), 15, QDate(2025, 4, 15)}, {QDate(2025, 1, 31), 31, QDate(2025, 2, 28)},
        {QDate(2025, 2, 28), 31, QDate(2025, 3, 31)}, {QDate(2025, 12, 1), 1, QDate(2026, 1, 1)},
    };
    for (const Next &n : next) {
        SCOPED_TRACE(n.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(NextMonthlyDate(n.today, n.day), n.next);
    }
}

TEST(BackupPlan, SettingsWithTheirDefaults) {
    qz::test::ProgramFolder folder;
    // Without keys the root is SVBACKUP under home, auto backup is on and the day is 1, so March
    // 2025 is due on March 1.
    EXPECT_EQ(RootFolder(), QDir::homePath() + QStringLiteral("/SVBACKUP"));
    EXPECT_TRUE(AutoBackupOn());
    EXPECT_EQ(MonthlyDay(), 1);
    EXPECT_EQ(MonthlyDueDate(QDate(2025, 3, 20)), QDate(2025, 3, 1));

    // A folder of the older system means nothing here.
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("Backup_DIR"), QStringLiteral("C:\\SVBACKUP"));
    // An old Backup_DIR value is ignored; only what WriteRootFolder stores is read back.
    EXPECT_EQ(RootFolder(), DefaultRootFolder());
    ASSERT_TRUE(WriteRootFolder(folder.file(QStringLiteral("BAK"))));
    EXPECT_EQ(RootFolder(), folder.file(QStringLiteral("BAK")));

    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("yes"));
    // Lowercase "yes" reads as off.
    EXPECT_FALSE(AutoBackupOn());
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTO_BACKUP_DAY"), QStringLiteral("31"));
    EXPECT_EQ(MonthlyDay(), 31);
    EXPECT_EQ(MonthlyDueDate(QDate(2025, 2, 10)), QDate(2025, 2, 28));
    folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTO_BACKUP_DAY"), QStringLiteral("40"));
    // 40 is out of range and falls back to 1.
    EXPECT_EQ(MonthlyDay(), 1);

    // The done date, the next date clamped to February 28 and the month tag with an unpadded month
    // are written.
    ASSERT_TRUE(RecordMonthlyBackup(QDate(2025, 1, 31), 31, 2025, 1));
    const QString kelm = folder.file(QStringLiteral("KELM.INI"));
    using qz::os::Profile;
    EXPECT_EQ(Profile::readString(kelm, QStringLiteral("VESK"), QStringLiteral("NOW_BACKUP_DAY")), QStringLiteral("2025-01-31"));
    EXPECT_EQ(Profile::readString(kelm, QStringLiteral("VESK"), QStringLiteral("NEXT_BACKUP_DAY")), QStringLiteral("2025-02-28"));
    EXPECT_EQ(Profile::readString(kelm, QStringLiteral("VESK"), QStringLiteral("BACKUP_DATA")), QStringLiteral("2025-1월"));
    EXPECT_EQ(MonthlyDueDate(QDate(2025, 2, 1)), QDate(2025, 2, 28));
}
