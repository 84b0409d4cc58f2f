#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Where backups go and when the monthly one is due: the settings of KELM.INI
// [VESK] and the folders under the backup folder. No database work here.
//
// Backup_DIR        root of every backup (a Windows path such as "C:\SVBACKUP" has
//                   no meaning here and counts as unset: the default is a folder
//                   under the user's home)
// AUTOBACKUP        "YES": the server PC offers the backup when the program closes
// AUTO_BACKUP_DAY   day of the month of the monthly backup (1 to 31)
// NEXT_BACKUP_DAY   the date from which the next monthly backup is due
// NOW_BACKUP_DAY, BACKUP_DATA   the last monthly backup (written, read by nobody)
namespace backupplan {

QString KelmIni();

QString DefaultRootFolder();
// The root as set, or the default; never a Windows path.
QString RootFolder();
bool WriteRootFolder(const QString &folder);

bool AutoBackupOn();
// AUTO_BACKUP_DAY as a day 1..31 (anything else reads as 1).
int MonthlyDay();
bool WriteMonthlyDay(int day);

// "일요일" ... "토요일": index 0 is Sunday, as the backup window lists them.
const QStringList &WeekdayNames();
// The index in WeekdayNames() of a date's weekday.
int WeekdayIndex(const QDate &date);
// "1월" ... "12월".
const QStringList &MonthItems();

// The folders under the root; a root that ends with a separator gives the same.
QString WeekdayFolder(const QString &root, int weekdayIndex);
QString MonthFolder(const QString &root, int year, int month);
QString DateFolder(const QString &root);

// yyMMdd + "TARVO.FBK" of the day the backup is made.
QString BackupFileName(const QDate &day);
// Whether a file name is one of the program's backups (yyMMddTARVO.FBK, any case);
// `day` receives its date.
bool IsBackupFileName(const QString &fileName, QDate *day = nullptr);

// The day `day` of the month of `inMonth`, or the month's last day when it has fewer.
QDate DayOfMonth(const QDate &inMonth, int day);
// A stored schedule date: "YYYY-MM-D" or "YYYY-MM-DD", the day clamped to the
// month's end. Invalid for anything else.
QDate ScheduleDate(const QString &stored);
// When the monthly backup is due: NEXT_BACKUP_DAY, else this month's monthly day.
QDate MonthlyDueDate(const QDate &today);
// The due date after a monthly backup made today: this month's monthly day, or
// the next month's when today is on or after it.
QDate NextMonthlyDate(const QDate &today, int day);
// Writes the schedule after a monthly backup succeeded (year and month item of
// the folder it went to). False when the settings file could not be written.
bool RecordMonthlyBackup(const QDate &today, int day, int year, int month);

} // namespace backupplan
