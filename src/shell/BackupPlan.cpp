/*
 * Reads and writes the backup settings kept in one section of KELM.INI, and builds the folder and
 * file names that backups use. The small read and write helpers send every key through the same
 * file and section. RootFolder, MonthlyDay and ScheduleDate turn missing or out-of-range values
 * into usable ones. DayOfMonth clamps a day to the month's length. MonthlyDueDate, NextMonthlyDate
 * and RecordMonthlyBackup build on it, so a monthly day of 31 still lands inside shorter months.
 */
#include "shell/BackupPlan.h"

#include "platform/os/Profile.h"
#include "app/DM.h"

#include <QDir>
#include <QRegularExpression>

using qz::os::Profile;

namespace backupplan {

namespace {

// Every key this file reads or writes lives in this one section.
const QString kSection = QStringLiteral("VESK");

QString read(const char *key, const QString &def = {}) {
    return Profile::readString(KelmIni(), kSection, QString::fromLatin1(key), def);
}

bool write(const char *key, const QString &value) {
    return Profile::writeString(KelmIni(), kSection, QString::fromLatin1(key), value);
}

// "C:\..." or "\\server\..." were folders of another system.
bool isWindowsPath(const QString &path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // Catches drive letters such as "D:", and any path with a leading backslash, including
    // "\\server" paths.
    return drive.match(path).hasMatch() || path.startsWith(QLatin1Char('\\'));
}

QString join(const QString &root, const QString &rest) {
    QString r = root;
    while (r.size() > 1 && (r.endsWith(QLatin1Char('/')) || r.endsWith(QLatin1Char('\\')))) r.chop(1);
    return r + QLatin1Char('/') + rest;
}

} // namespace

QString KelmIni() { return TDM::SettingsFile(QStringLiteral("KELM.INI")); }

QString DefaultRootFolder() { return QDir::homePath() + QStringLiteral("/SVBACKUP"); }

QString RootFolder() {
    const QString set = read("Backup_DIR").trimmed();
    if (set.isEmpty() || isWindowsPath(set)) return DefaultRootFolder();
    return set;
}

bool WriteRootFolder(const QString &folder) { return write("Backup_DIR", folder); }

bool AutoBackupOn() { return read("AUTOBACKUP", QStringLiteral("YES")) == QLatin1String("YES"); }

int MonthlyDay() {
    bool ok = false;
    const int day = read("AUTO_BACKUP_DAY", QStringLiteral("1")).trimmed().toInt(&ok);
    // Text that is not a number, 0, or anything above 31 reads as day 1. Day 1 is also the default
    // when the key is missing.
    return ok && day >= 1 && day <= 31 ? day : 1;
}

bool WriteMonthlyDay(int day) { return write("AUTO_BACKUP_DAY", QString::number(day)); }

const QStringList &WeekdayNames() {
    static const QStringList names = {QStringLiteral("일요일"), QStringLiteral("월요일"), QStringLiteral("화요일"),
                                      QStringLiteral("수요일"), QStringLiteral("목요일"), QStringLiteral("금요일"),
                                      QStringLiteral("토요일")};
    return names;
}

// Qt gives Sunday as 7, and 7 % 7 is 0, which matches index 0 in WeekdayNames. Monday's 1 stays 1.
int WeekdayIndex(const QDate &date) { return date.dayOfWeek() % 7; }   // Qt: Monday 1 .. Sunday 7

const QStringList &MonthItems() {
    // Built once, on the first call, by the immediately invoked lambda. Every caller gets the same
    // list by reference.
    static const QStringList items = [] {
        QStringList l;
        for (int m = 1; m <= 12; ++m) l << QString::number(m) + QStringLiteral("월");
        return l;
    }();
    return items;
}

QString WeekdayFolder(const QString &root, int weekdayIndex) {
    // value() gives an empty name for an index outside 0..6, so the path then ends at the
    // separator.
    return join(root, QStringLiteral("요일/") + WeekdayNames().value(weekdayIndex));
}

QString MonthFolder(const QString &root, int year, int month) {
    // month is 1-based and MonthItems is 0-based, hence month - 1. Year 2024 and month 3 give
    // root/연도/2024/3월.
    return join(root, QStringLiteral("연도/") + QString::number(year) + QLatin1Char('/') + MonthItems().value(month - 1));
}

QString DateFolder(const QString &root) { return join(root, QStringLiteral("일자")); }

// The day 2024-03-05 gives "240305TARVO.FBK".
QString BackupFileName(const QDate &day) { return day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("TARVO.FBK"); }

bool IsBackupFileName(const QString &fileName, QDate *day) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{6})TARVO\\.FBK$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch()) return false;
    // Two-digit years are this century's.
    const QDate d = QDate::fromString(QStringLiteral("20") + m.captured(1), QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) return false;
    if (day) *day = d;
    return true;
}

QDate DayOfMonth(const QDate &inMonth, int day) {
    const QDate first(inMonth.year(), inMonth.month(), 1);
    // Day 31 in February 2024 gives the 29th. Day 0 or less gives the 1st.
    return QDate(first.year(), first.month(), std::clamp(day, 1, first.daysInMonth()));
}

QDate ScheduleDate(const QString &stored) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(stored.trimmed());
    if (!m.hasMatch()) return {};
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    // Day 31 passes here even for a 30-day month, and DayOfMonth then clamps it. So "2024-04-31"
    // reads as April 30.
    if (month < 1 || month > 12 || day < 1 || day > 31) return {};
    return DayOfMonth(QDate(m.captured(1).toInt(), month, 1), day);
}

QDate MonthlyDueDate(const QDate &today) {
    const QDate stored = ScheduleDate(read("NEXT_BACKUP_DAY"));
    // With no valid stored date, the backup is due on this month's monthly day, even when that day
    // has already passed.
    return stored.isValid() ? stored : DayOfMonth(today, MonthlyDay());
}

QDate NextMonthlyDate(const QDate &today, int day) {
    const QDate thisMonth = DayOfMonth(today, day);
    // The comparison is strict, so a backup made on the monthly day itself schedules next month.
    // Today 2024-01-15 with day 15 gives 2024-02-15; with day 20 it gives 2024-01-20.
    if (today < thisMonth) return thisMonth;
    return DayOfMonth(today.addMonths(1), day);
}

bool RecordMonthlyBackup(const QDate &today, int day, int year, int month) {
    const QString text = QStringLiteral("yyyy-MM-dd");
    bool ok = write("NOW_BACKUP_DAY", today.toString(text));
    // Each write is tried even after an earlier one failed. ok ends false if any write failed.
    ok = write("NEXT_BACKUP_DAY", NextMonthlyDate(today, day).toString(text)) && ok;
    ok = write("BACKUP_DATA", QString::number(year) + QLatin1Char('-') + MonthItems().value(month - 1)) && ok;
    return ok;
}

} // namespace backupplan
