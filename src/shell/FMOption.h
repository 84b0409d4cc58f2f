#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "옵션 설정": four yes/no settings of KELM.INI [VESK], each written the moment its
// box changes; vehicle management is also switched at once (the main window hears it
// on the change notifier). A
// setting that cannot be written leaves its box as it was, and the user is told.
class TFMOption : public QDialog {
    Q_OBJECT
public:
    explicit TFMOption(QWidget *parent = nullptr);
    ~TFMOption() override;

    QCheckBox *CbAutoBackup = nullptr;
    QCheckBox *CbMileManage = nullptr;   // never shown; nothing reads its key
    QCheckBox *CbCar = nullptr;
    QCheckBox *cbBigo = nullptr;
    QPushButton *Btn_Close = nullptr;

    void FormShow();
    void CbAutoBackupClick();
    void CbMileManageClick();
    void CbCarClick();
    void cbBigoClick();

private:
    // Writes the box's key; false (and the box back as it was) when that failed.
    bool writeBox(QCheckBox *box, const QString &key);
};
