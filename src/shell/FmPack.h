#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QStatusBar;

// "자료 검사/압축": checks and compacts the older program's Jet database TARVO.MDB
// of the data folder. Its menu entry is never shown. The Jet engine does not
// exist on this system: the window makes its file checks and says so.
class TFmPack : public QDialog {
    Q_OBJECT
public:
    explicit TFmPack(QWidget *parent = nullptr);
    ~TFmPack() override;

    QLabel *Note = nullptr;
    QPushButton *btnExe = nullptr;
    QPushButton *BtnClose = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    void btnExeClick();
    void FormShow();
};
