#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPushButton;

// "옵션 설정": four yes/no settings of KELM.INI [VESK], each written the moment its
// box changes; vehicle management also switches the main window at once. A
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

extern QPointer<TFMOption> FMOption;
