#pragma once

#include "app/WindowOpen.h"
#include "shell/DatabaseBackup.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qz::ui {
class DateEdit;
class ProgressPanel;
class RadioGroup;
} // namespace qz::ui

// "자료  백업/복구": the backups the program makes when it closes (weekday and
// monthly folders under the backup folder), and the restores of the menu entry.
// Opened from the menu it only restores, sets the backup folder and the monthly
// day; the shut-down drives its backup itself.
class TFmBackup : public QDialog {
    Q_OBJECT
public:
    // `args`: "status" is a line shown at the bottom (the menu's note); with it
    // the backup button is disabled, as the menu opens the window for restoring.
    explicit TFmBackup(const qz::app::WindowArgs &args, QWidget *parent = nullptr);
    ~TFmBackup() override;

    enum Kind { Weekday = 0, Monthly = 1, ByDate = 2 };
    enum Drive { ZipArchive = 0, HardDisk = 1 };

    QComboBox *DriveBox = nullptr;
    QLabel *MessageLB = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *LbStatus = nullptr;
    QLineEdit *EdDirectory = nullptr;
    QPushButton *BtnBackup = nullptr;   // "백업 폴더"
    QLineEdit *EdWonBon = nullptr;
    qz::ui::RadioGroup *Rg_Copy = nullptr;
    qz::ui::DateEdit *De_Today = nullptr;
    qz::ui::RadioGroup *Rg_ToDay = nullptr;
    QLineEdit *Ed_Day = nullptr;
    QLineEdit *Me_Year = nullptr;
    qz::ui::RadioGroup *Rg_Month = nullptr;
    QSpinBox *Ce_Day = nullptr;
    QPushButton *Btn_Backup = nullptr;
    QPushButton *Btn_Restore = nullptr;
    QPushButton *Btn_Close = nullptr;
    qz::ui::ProgressPanel *DisplayPL = nullptr;

    // The backup of the chosen kind (weekday or monthly) into its folder. Silent
    // leaves out the message of success; a failure is always said, with its log.
    BackupResult Btn_BackupClick(bool silent = false);
    void Btn_RestoreClick();
    void BtnBackupClick();
    void Ce_DayKeyPress();
    void De_TodayChange();
    void FormCreate();

    // The shut-down chooses the kind itself, whatever the settings let the user choose.
    void SelectKind(Kind kind);
    void DisableButtons();

protected:
    // Enter in the monthly day field stores it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString kindFolder() const;
    // Each kind of restore; false when it was refused or failed (the user was told).
    void restoreFromFolder(const QString &folder);
    void restoreByDate();
    void restoreFromZip();
    // Offers the checked file `restored` as the database to use from now on.
    void offerAsLiveDatabase(const QString &restored, BackupLog &log);
    bool restoreAllowed();
    QString logFile() const;
};
