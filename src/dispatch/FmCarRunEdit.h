#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDispatchEntry;

// The single dispatch record editor ("배차 현황"): a modal twin of the daily
// window's entry panel for the one row whose ID the opener puts into Edit1.
//
// The statistics window opens it:
//   FmCarRunEdit = new TFmCarRunEdit(this);
//   FmCarRunEdit->Edit1->setText(QString::number(id));
//   FmCarRunEdit->exec();   // loads the row when shown; frees itself when closed
// A save reloads the daily window's list (when open) and closes the editor;
// closing, with or without a save, reopens the statistics window's grid.
class TFmCarRunEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFmCarRunEdit(QWidget *parent = nullptr);
    ~TFmCarRunEdit() override;

    QLineEdit *Edit1 = nullptr;   // hidden: the ID of the row to edit

    // Loads the row (when shown, and on F2).
    void BtnSearchClick();
    // "수정 저장(&A)".
    void BtnESaveClick();
    // The work time list refills "작업시간" through this when it closes.
    bool RefillJobTime();

    TDispatchEntry *Panel3 = nullptr;
    QComboBox *cbJobTime = nullptr;
    QPushButton *BtnESave = nullptr;
    QPushButton *BtnClose = nullptr;

    qz::db::Query QyCarMile;   // the loaded row
    qz::db::Query &QyTemp;
    bool ReconnectPending = false;

private:
    qint64 rowId() const;
};

extern QPointer<TFmCarRunEdit> FmCarRunEdit;
