/*
 * Runs backups and restores of the database from one dialog. A backup writes a dated file into the
 * folder that kindFolder picks: the chosen month's folder for a monthly backup, otherwise the
 * folder of the weekday ticked in Rg_ToDay. A monthly backup moves its schedule only after it
 * succeeds. Each restore first asks for confirmation and requires the database to be on this PC.
 * It then restores from a folder's TARVO.FDB or newest dated backup, from a dated backup chosen by
 * dialog, or from a ZIP entry. Each path runs inside runRestore, which shows the busy panel and
 * turns any failure into a logged message. A file that replaces the database goes through
 * SwapInDatabase and then the start-up's upgrade steps.
 */
#include "shell/FmBackup.h"

#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "upgrade/SchemaUpgrade.h"
#include "shell/BackupPlan.h"
#include "shell/DatabaseRestore.h"
#include "shell/Startup.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "platform/db/DbError.h"
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using qz::ui::MessageBox;

namespace {

// Shown to the user and also returned in BackupResult.error, so a caller sees the same words.
const QString kNoSource = QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다.");
const QString kBackupDone = QStringLiteral("정상적으로 백업을 완료 하였습니다.");
const QString kRestoreDone = QStringLiteral("정상적으로 복구를 완료 하였습니다.");
const QString kBusy = QStringLiteral("자료를 처리 하는중.");

// Reads a file of the backup folder as the restore's source.
qz::db::services::Source fileSource(QFile &file) {
    // The source holds the QFile by reference, so the file must outlive every read; each caller
    // keeps it inside the same lambda that runs the restore. A read error becomes an exception
    // with the file's own error text, which runRestore reports.
    return [&file](char *buffer, qsizetype size) -> qsizetype {
        const qint64 n = file.read(buffer, size);
        if (n < 0) throw std::runtime_error(file.errorString().toStdString());
        return qsizetype(n);
    };
}

// A source that keeps the busy panel painted while it is read.
qz::db::services::Source counted(const qz::db::services::Source &source, qz::ui::Progress &progress) {
    // Every read, of whatever size, steps the progress once. The inner source is captured by value
    // and the progress by reference.
    return [source, &progress](char *buffer, qsizetype size) {
        const qsizetype n = source(buffer, size);
        progress.step();
        return n;
    };
}

// Uses the live connection's settings with only the database file changed, so a restored file is
// opened with the same engine parameters.
qz::db::ConnectionParams paramsFor(const QString &file) {
    qz::db::ConnectionParams p = TDM::ConnectionParamsFromSettings();
    p.database = file;
    return p;
}

// The folder of the live database file. Restored files are created here, beside the live file.
QString dataFolder() { return QFileInfo(TDM::DatabaseFile()).absolutePath(); }

} // namespace

// args may carry a "status" text. A non-empty one is shown in LbStatus and disables the backup
// button after FormCreate.
TFmBackup::TFmBackup(const qz::app::WindowArgs &args, QWidget *parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmBackup"));
    setWindowTitle(QStringLiteral("자료  백업/복구"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    DriveBox = NamedCombo(this, QStringLiteral("DriveBox"));
    // A ZIP archive chosen with a file dialog stands in for the diskette drive.
    DriveBox->addItems({QStringLiteral("압축(ZIP) 화일"), QStringLiteral("하드 디스크")});
    MessageLB = new QLabel(this);
    MessageLB->setObjectName(QStringLiteral("MessageLB"));
    MessageLB->setAlignment(Qt::AlignCenter);
    Label4 = new QLabel(QStringLiteral("서버 프로그램 종료시 백업 설정/해제: 기초자료-옵션 설정-서버 PC 프로그램 종료시 자동 백업 하기 선택/해제"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setWordWrap(true);

    EdDirectory = new QLineEdit(this);
    EdDirectory->setObjectName(QStringLiteral("EdDirectory"));
    EdDirectory->setReadOnly(true);
    BtnBackup = NamedButton(this, QStringLiteral("BtnBackup"), QStringLiteral("백업 폴더"));
    EdWonBon = new QLineEdit(this);
    EdWonBon->setObjectName(QStringLiteral("EdWonBon"));
    EdWonBon->setReadOnly(true);

    Rg_Copy = new qz::ui::RadioGroup(QStringLiteral("하드디스크 백업/복구 옵션"),
                                     {QStringLiteral("요일 백업/복구"), QStringLiteral("월별 백업/복구"), QStringLiteral("일자 백업/복구")},
                                     3, this);
    Rg_Copy->setObjectName(QStringLiteral("Rg_Copy"));
    // Starts on the by-date kind, which makes a restore ask for one dated backup file.
    Rg_Copy->setItemIndex(ByDate);

    auto *dayBox = new QGroupBox(QStringLiteral("요일/일자  백업/복구"), this);
    De_Today = new qz::ui::DateEdit(dayBox);
    De_Today->setObjectName(QStringLiteral("De_Today"));
    Rg_ToDay = new qz::ui::RadioGroup(QString(), backupplan::WeekdayNames(), 7, dayBox);
    Rg_ToDay->setObjectName(QStringLiteral("Rg_ToDay"));
    Ed_Day = new QLineEdit(dayBox);
    Ed_Day->setObjectName(QStringLiteral("Ed_Day"));
    Ed_Day->setReadOnly(true);
    auto *dayLay = new QGridLayout(dayBox);
    dayLay->addWidget(new QLabel(QStringLiteral("금일 날짜"), dayBox), 0, 0);
    dayLay->addWidget(De_Today, 0, 1);
    dayLay->addWidget(Ed_Day, 0, 2);
    dayLay->addWidget(Rg_ToDay, 1, 0, 1, 3);

    auto *monthBox = new QGroupBox(QStringLiteral("월별 백업/복구"), this);
    Me_Year = new QLineEdit(monthBox);
    Me_Year->setObjectName(QStringLiteral("Me_Year"));
    // Four required digits. Btn_BackupClick still checks the 1900..9999 range for a monthly
    // backup.
    Me_Year->setInputMask(QStringLiteral("9999"));
    Rg_Month = new qz::ui::RadioGroup(QString(), backupplan::MonthItems(), 6, monthBox);
    Rg_Month->setObjectName(QStringLiteral("Rg_Month"));
    Ce_Day = new QSpinBox(monthBox);
    Ce_Day->setObjectName(QStringLiteral("Ce_Day"));
    // The day of the month for the monthly backup, from 1 to 31.
    Ce_Day->setRange(1, 31);
    auto *monthLay = new QGridLayout(monthBox);
    monthLay->addWidget(new QLabel(QStringLiteral("작업연도"), monthBox), 0, 0);
    monthLay->addWidget(Me_Year, 0, 1);
    monthLay->addWidget(new QLabel(QStringLiteral("매월 자동 백업일"), monthBox), 0, 2);
    monthLay->addWidget(Ce_Day, 0, 3);
    monthLay->addWidget(new QLabel(QStringLiteral("일"), monthBox), 0, 4);
    monthLay->addWidget(Rg_Month, 1, 0, 1, 5);

    Btn_Backup = NamedButton(this, QStringLiteral("Btn_Backup"), QStringLiteral("자료 백업"));
    Btn_Restore = NamedButton(this, QStringLiteral("Btn_Restore"), QStringLiteral("자료 복구"));
    Btn_Close = NamedButton(this, QStringLiteral("Btn_Close"), QStringLiteral("종료(F12)"));
    LbStatus = new QLabel(args.value(QStringLiteral("status")).toString(), this);
    LbStatus->setObjectName(QStringLiteral("LbStatus"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("저장/복구  경로"), this), 0, 0);
    grid->addWidget(DriveBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("백업 폴더"), this), 1, 0);
    grid->addWidget(EdDirectory, 1, 1);
    grid->addWidget(BtnBackup, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("원본 폴더"), this), 2, 0);
    grid->addWidget(EdWonBon, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LbStatus, 1);
    for (QPushButton *b : {Btn_Backup, Btn_Restore, Btn_Close}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(MessageLB);
    lay->addWidget(Label4);
    lay->addLayout(grid);
    lay->addWidget(Rg_Copy);
    lay->addWidget(dayBox);
    lay->addWidget(monthBox);
    lay->addLayout(buttons);
    resize(692, 455);

    DisplayPL = new qz::ui::ProgressPanel(this, QStringLiteral("DisplayPL"));

    // Called through a lambda so that clicked's bool argument does not land in Btn_BackupClick's
    // silent parameter.
    connect(Btn_Backup, &QPushButton::clicked, this, [this] { Btn_BackupClick(); });
    connect(Btn_Restore, &QPushButton::clicked, this, &TFmBackup::Btn_RestoreClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TFmBackup::close);
    connect(BtnBackup, &QPushButton::clicked, this, &TFmBackup::BtnBackupClick);
    connect(De_Today, &qz::ui::DateEdit::dateChanged, this, &TFmBackup::De_TodayChange);
    // The filter catches Return and Enter in the day box; see eventFilter.
    Ce_Day->installEventFilter(this);
    qz::ui::KeyNav::installCloseOnF12(this);

    FormCreate();
    // From the menu the window only restores: backups are made when the program closes.
    if (!LbStatus->text().isEmpty()) Btn_Backup->setEnabled(false);
}

TFmBackup::~TFmBackup() = default;

// Loads the saved plan into the widgets and sets the year, month and date to today. It ends with
// De_TodayChange, so the weekday radio and text follow today whether or not setDate emitted a
// change.
void TFmBackup::FormCreate() {
    EdWonBon->setText(dataFolder() + QLatin1Char('/'));
    if (backupplan::AutoBackupOn()) {
        // Only the shut-down makes weekday and monthly backups then.
        Rg_Copy->item(Weekday)->setEnabled(false);
        Rg_Copy->item(Monthly)->setEnabled(false);
    }
    Ce_Day->setValue(backupplan::MonthlyDay());
    EdDirectory->setText(backupplan::RootFolder());
    MessageLB->setText(QStringLiteral("\r*. 압축 화일로 복구할 때는 TARVO.FDB 나 yyMMddTARVO.FBK 가 든 ZIP 화일을 고르세요."));
    DriveBox->setCurrentIndex(HardDisk);
    const QDate today = qz::os::today();
    Me_Year->setText(QString::number(today.year()));
    // Rg_Month is zero-based, so today's month 1 selects item 0.
    Rg_Month->setItemIndex(today.month() - 1);
    De_Today->setDate(today);
    De_TodayChange();
}

// Sets the hard-disk route and the kind, the two inputs that kindFolder and the restore route
// read.
void TFmBackup::SelectKind(Kind kind) {
    DriveBox->setCurrentIndex(HardDisk);
    Rg_Copy->setItemIndex(kind);
}

void TFmBackup::DisableButtons() {
    for (QPushButton *b : {Btn_Backup, Btn_Restore, Btn_Close}) b->setEnabled(false);
}

// An invalid date leaves the weekday radio and text as they were.
void TFmBackup::De_TodayChange() {
    const QDate d = De_Today->date();
    if (!d.isValid()) return;
    Rg_ToDay->setItemIndex(backupplan::WeekdayIndex(d));
    Ed_Day->setText(backupplan::WeekdayNames().value(backupplan::WeekdayIndex(d)));
}

// A cancelled dialog returns an empty folder and changes nothing. After a successful write, the
// shown folder is read back from the settings rather than taken from the dialog.
void TFmBackup::BtnBackupClick() {
    const QString folder =
        qz::ui::FileDialog::chooseFolder(this, QStringLiteral("백업 시킬 폴더 위치를 선택하세요?"), EdDirectory->text());
    if (folder.isEmpty()) return;
    if (!backupplan::WriteRootFolder(folder)) {
        MessageBox::error(this, QStringLiteral("설정 화일(KELM.INI)에 백업 폴더를 저장하지 못했습니다. 백업 폴더는 바뀌지 않았습니다."));
        return;
    }
    EdDirectory->setText(backupplan::RootFolder());
}

// On a failed write the spin box goes back to the stored day, so it shows what the settings hold.
void TFmBackup::Ce_DayKeyPress() {
    if (!backupplan::WriteMonthlyDay(Ce_Day->value())) {
        MessageBox::error(this, QStringLiteral("설정 화일(KELM.INI)에 매월 자동 백업일을 저장하지 못했습니다."));
        Ce_Day->setValue(backupplan::MonthlyDay());
    }
}

// Return or Enter in the day box first commits the typed text with interpretText, so value() is
// the number typed, and then stores it. The key is consumed, so the dialog's default button does
// not fire. Every other event goes on as usual.
bool TFmBackup::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Ce_Day && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Ce_Day->interpretText();
            Ce_DayKeyPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// For a monthly backup, the month index is shifted by one, so item 0 gives month 1. Every other
// kind, including by-date, uses the folder of the weekday ticked in Rg_ToDay.
QString TFmBackup::kindFolder() const {
    const QString root = backupplan::RootFolder();
    if (Rg_Copy->itemIndex() == Monthly)
        return backupplan::MonthFolder(root, Me_Year->text().trimmed().toInt(), Rg_Month->itemIndex() + 1);
    return backupplan::WeekdayFolder(root, Rg_ToDay->itemIndex());
}

// The log file sits in the backup root folder, whichever kind of folder is in use.
QString TFmBackup::logFile() const { return QDir(backupplan::RootFolder()).filePath(QStringLiteral("RESTORE.LOG")); }

// Returns the result so a caller can act on it. With silent set, only the success message is left
// out; errors are still shown. A missing database file, or a monthly backup with a bad year or
// month, stops before any work; an empty year field reads as 0 and is refused.
BackupResult TFmBackup::Btn_BackupClick(bool silent) {
    BackupResult result;
    if (!QFileInfo::exists(TDM::DatabaseFile())) {
        result.error = kNoSource;
        MessageBox::information(this, kNoSource);
        return result;
    }
    const int kind = Rg_Copy->itemIndex();
    const int year = Me_Year->text().trimmed().toInt();
    if (kind == Monthly && (year < 1900 || year > 9999 || Rg_Month->itemIndex() < 0)) {
        result.error = QStringLiteral("작업연도와 월을 바르게 입력하세요.");
        MessageBox::information(this, result.error);
        return result;
    }
    const QDate today = qz::os::today();
    {
        // The progress lives only in this block, so the busy panel is gone before any message
        // appears. A 0..0 range makes the bar an endless busy indicator, and the callback ignores
        // the byte count and only steps.
        qz::ui::Progress progress(DisplayPL, kBusy, 0);
        DisplayPL->bar()->setRange(0, 0);
        result = BackupDatabase(TDM::ConnectionParamsFromSettings(), kindFolder(), backupplan::BackupFileName(today),
                                [&](qint64) { progress.step(); });
    }
    if (!result.ok) {
        MessageBox::error(this, QStringLiteral("백업 중에 오류가 발생하여 백업하지 못했습니다. 이전 백업 화일은 그대로 있습니다.\r\r")
                                    + result.error + QStringLiteral("\r\r기록 화일: ") + result.log);
        return result;
    }
    // The schedule moves only once this month's backup is really there.
    if (kind == Monthly
        && !backupplan::RecordMonthlyBackup(today, Ce_Day->value(), year, Rg_Month->itemIndex() + 1))
        MessageBox::error(this, QStringLiteral("백업은 되었으나 다음 월별 백업일을 설정 화일(KELM.INI)에 저장하지 못했습니다."));
    if (!silent) MessageBox::information(this, kBackupDone);
    return result;
}

// Uses the server name from the settings. A client PC is told where a restore can be run and gets
// false.
bool TFmBackup::restoreAllowed() {
    if (!DatabaseIsOnThisPc(TDM::ReadServerName())) {
        MessageBox::information(this, QStringLiteral("자료 복구는 자료가 있는 PC(서버 PC 또는 단독 PC)에서만 할 수 있습니다."));
        return false;
    }
    return true;
}

// Confirmation comes before the PC check. The ZIP route is taken whatever kind is chosen. On the
// hard disk, the by-date kind picks a file by dialog, and the other kinds restore from kindFolder.
void TFmBackup::Btn_RestoreClick() {
    if (!MessageBox::question(this, QStringLiteral("정말로 자료를 복구 하시겠습니까?"), QStringLiteral("복구 확인"))) return;
    if (!restoreAllowed()) return;
    if (DriveBox->currentIndex() == ZipArchive) {
        restoreFromZip();
        return;
    }
    if (Rg_Copy->itemIndex() == ByDate) restoreByDate();
    else restoreFromFolder(kindFolder());
}

namespace {

// Records why a restore did not happen: the user's message, then the engine's or
// the system's own words, which only the log keeps.
void logFailure(BackupLog &log, const QString &message, const QString &detail) {
    // Carriage returns in the message become spaces, so each failure stays on one log line.
    log.line(QStringLiteral("복구 실패: ") + QString(message).replace(u'\r', u' '));
    log.detail(detail);
}

// The restore's work behind the busy panel; a refusal is said with its log.
template <class Work>
bool runRestore(QWidget *window, qz::ui::ProgressPanel *panel, BackupLog &log, const Work &work) {
    // The progress is created inside the try, so it is gone before any catch shows a message.
    // RestoreRefused shows its own text. ProgressStopped is only logged. Any other exception shows
    // the generic copy-error text and logs the exception's words. Returns true only when work
    // returned normally.
    try {
        qz::ui::Progress progress(panel, kBusy, 0);
        panel->bar()->setRange(0, 0);
        work(progress);
        return true;
    } catch (const RestoreRefused &e) {
        logFailure(log, e.message(), e.detail());
        MessageBox::error(window, e.message() + QStringLiteral("\r\r기록 화일: ") + log.path());
    } catch (const qz::ui::ProgressStopped &) {
        // The program is ending: nothing was swapped in.
        log.line(QStringLiteral("복구 중단: 프로그램 종료"));
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("화일 복사시 오류가 발생 하였습니다.");
        logFailure(log, message, qz::db::errorText(e));
        MessageBox::error(window, message + QStringLiteral("\r\r기록 화일: ") + log.path());
    }
    return false;
}

// Swaps in a file restored only to be swapped in; when the swap is refused that
// file is of no further use and would only fill the data folder, one whole copy
// of the database per attempt.
QString swapInOrDiscard(const QString &restored, BackupLog &log) {
    // On any exception the freshly named file is removed and the exception passes on to
    // runRestore. restoreByDate does not use this and keeps its file instead.
    try {
        return SwapInDatabase(DM->AdoConnR, restored, log);
    } catch (...) {
        QFile::remove(restored);
        throw;
    }
}

// A restored database may be older than the program: it goes through the upgrade
// steps the start-up runs, before any window reads it. A connection that did not
// open again after the swap leaves that to the next start.
void bringUpToDate(QWidget *window) {
    // Skipped when the connection is down or marked lost, as after a swap whose reopen failed.
    if (DM->AdoConnR.isConnected() && !DM->AdoConnR.isLost()) ShowUpgradeResult(window, UpgradeDatabase(DM->AdoConnR));
}

// A file of the backup folder opened for reading, or the refusal that says which.
void openSource(QFile &in) {
    // The refusal names the file, and the system's reason goes into the detail, which only the log
    // keeps.
    if (!in.open(QIODevice::ReadOnly))
        throw RestoreRefused(QStringLiteral("화일을 열 수 없습니다: ") + in.fileName(), in.errorString());
}

} // namespace

// Scans the folder in name order. TARVO.FDB, in any letter case, is a whole copy and wins over any
// backup. Among dated backups the latest date wins, and because of >=, the later name wins on
// equal dates. A missing folder yields no files and the message below.
void TFmBackup::restoreFromFolder(const QString &folder) {
    const QDir dir(folder);
    QString databaseCopy, backup;
    QDate newest;
    const QStringList files = dir.exists() ? dir.entryList(QDir::Files, QDir::Name) : QStringList();
    for (const QString &f : files) {
        QDate day;
        if (f.compare(QLatin1String("TARVO.FDB"), Qt::CaseInsensitive) == 0) databaseCopy = dir.filePath(f);
        else if (backupplan::IsBackupFileName(f, &day) && (!newest.isValid() || day >= newest)) {
            newest = day;
            backup = dir.filePath(f);
        }
    }
    if (databaseCopy.isEmpty() && backup.isEmpty()) {
        MessageBox::information(this, QStringLiteral("백업 폴더 안에 TARVO.FDB 백업 화일이 없어서 복구를 진행할 수 없습니다."));
        return;
    }
    BackupLog log(logFile());
    QString aside;
    const bool done = runRestore(this, DisplayPL, log, [&](qz::ui::Progress &progress) {
        // Checked before any file is made, so a database in use is refused without anything being
        // written.
        RefuseWhileOthersAttached(DM->AdoConnR);
        const QString source = databaseCopy.isEmpty() ? backup : databaseCopy;
        log.line(QStringLiteral("복구할 화일: ") + source);
        QFile in(source);
        openSource(in);
        const qz::db::ConnectionParams target =
            paramsFor(UnusedFileName(dataFolder(), QStringLiteral("tarvo-restored-"), QStringLiteral(".fdb")));
        if (databaseCopy.isEmpty()) RestoreBackupToFile(target, counted(fileSource(in), progress), log);
        else CopyDatabaseToFile(target, counted(fileSource(in), progress), TDM::DatabaseFile(), log);
        // Reached only after the new file was written and checked. aside receives the name the old
        // database was kept under.
        aside = swapInOrDiscard(target.database, log);
    });
    if (!done) return;
    MessageBox::information(this, kRestoreDone + QStringLiteral("\r\r복구 전의 자료는 다음 화일로 보관하였습니다.\r") + aside);
    bringUpToDate(this);
}

// The chosen file must be named as a dated backup. The restored file takes the name's first six
// characters, so yyMMddTARVO.FBK becomes yyMMddTARVO.FDB in the data folder.
void TFmBackup::restoreByDate() {
    const QString chosen = qz::ui::FileDialog::openFile(this, QStringLiteral("복구할 백업 화일"),
                                                        backupplan::DateFolder(backupplan::RootFolder()) + QLatin1Char('/'),
                                                        QStringLiteral("FireBird (*.FBK *.fbk)"));
    if (chosen.isEmpty()) return;
    const QString name = QFileInfo(chosen).fileName();
    if (!backupplan::IsBackupFileName(name)) {
        MessageBox::information(this, QStringLiteral("복구할 수 있는 백업 화일은 이름이 yyMMddTARVO.FBK 인 화일입니다."));
        return;
    }
    const QString restored = QDir(dataFolder()).filePath(name.left(6) + QStringLiteral("TARVO.FDB"));
    BackupLog log(logFile());
    const bool done = runRestore(this, DisplayPL, log, [&](qz::ui::Progress &progress) {
        // The new file is offered as the database to use: while another PC holds the
        // database that could only be refused after the whole restore.
        RefuseWhileOthersAttached(DM->AdoConnR);
        log.line(QStringLiteral("복구할 화일: ") + chosen);
        QFile in(chosen);
        openSource(in);
        // A file that an earlier restore of the date left when its swap was refused is
        // replaced; any other file of the name stays, and the restore is refused.
        RestoreBackupToFile(paramsFor(restored), counted(fileSource(in), progress), log, true);
    });
    if (!done) return;
    MessageBox::information(this, kRestoreDone + QStringLiteral("\r\r복구한 자료: ") + restored);
    // The swap is offered only after the restore succeeded and was reported; until then the live
    // database is untouched.
    offerAsLiveDatabase(restored, log);
}

// If the user answers No, the restored file stays in the data folder without a mark.
void TFmBackup::offerAsLiveDatabase(const QString &restored, BackupLog &log) {
    if (!MessageBox::question(this,
                              QStringLiteral("복구한 자료(") + QFileInfo(restored).fileName()
                                  + QStringLiteral(")를 지금부터 사용할 자료로 바꾸시겠습니까?\r\r지금 사용하는 자료는 다른 이름으로 보관됩니다."),
                              QStringLiteral("복구 확인"), true))
        return;
    QString aside;
    const bool done = runRestore(this, DisplayPL, log, [&](qz::ui::Progress &) {
        // SwapInDatabase is called directly rather than through swapInOrDiscard, so a refused swap
        // keeps the file for the marking below.
        aside = SwapInDatabase(DM->AdoConnR, restored, log);
    });
    if (done) {
        MessageBox::information(this, QStringLiteral("복구한 자료로 바꾸었습니다.\r\r이전 자료는 다음 화일로 보관하였습니다.\r") + aside);
        bringUpToDate(this);
        return;
    }
    // Kept as it is, and known as this program's own: the next restore of the date
    // replaces it instead of being refused for the name.
    if (QFileInfo::exists(restored)) {
        MarkRefusedRestore(restored);
        log.line(QStringLiteral("바꾸지 못한 복구 자료를 남겨 둡니다(같은 일자를 다시 복구하면 새로 만듭니다): ") + restored);
    }
}

// The entry is looked up before the attachment check, so an archive with nothing usable is refused
// first. The entry is read only within WithZipEntry's scope, and the swap comes after that scope
// has ended.
void TFmBackup::restoreFromZip() {
    const QString zip = qz::ui::FileDialog::openFile(this, QStringLiteral("복구할 압축 화일"), QDir::homePath() + QLatin1Char('/'),
                                                     QStringLiteral("ZIP (*.zip *.ZIP)"));
    if (zip.isEmpty()) return;
    BackupLog log(logFile());
    QString aside;
    const bool done = runRestore(this, DisplayPL, log, [&](qz::ui::Progress &progress) {
        const ZipRestoreEntry entry = FindZipRestoreEntry(zip);
        // An empty entry name means the archive holds neither a database copy nor a dated backup.
        if (entry.entry.isEmpty())
            throw RestoreRefused(QStringLiteral("압축 화일 안에 TARVO.FDB 나 yyMMddTARVO.FBK 화일이 없어서 복구를 진행할 수 없습니다."));
        RefuseWhileOthersAttached(DM->AdoConnR);
        log.line(QStringLiteral("복구할 화일: ") + zip + QStringLiteral(" / ") + entry.entry);
        const qz::db::ConnectionParams target =
            paramsFor(UnusedFileName(dataFolder(), QStringLiteral("tarvo-restored-"), QStringLiteral(".fdb")));
        WithZipEntry(zip, entry.entry, [&](const qz::db::services::Source &read) {
            if (entry.isBackup) RestoreBackupToFile(target, counted(read, progress), log);
            else CopyDatabaseToFile(target, counted(read, progress), TDM::DatabaseFile(), log);
        });
        aside = swapInOrDiscard(target.database, log);
    });
    if (!done) return;
    MessageBox::information(this, kRestoreDone + QStringLiteral("\r\r복구 전의 자료는 다음 화일로 보관하였습니다.\r") + aside);
    bringUpToDate(this);
}
