#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;

// The single dispatch record editor ("배차 현황"): a modal twin of the daily
// window's entry panel for the one row whose ID the opener puts into Edit1.
class TFmCarRunEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFmCarRunEdit(QWidget *parent = nullptr);
    ~TFmCarRunEdit() override;

    QLineEdit *Edit1 = nullptr;   // hidden: the ID of the row to edit
};

extern QPointer<TFmCarRunEdit> FmCarRunEdit;
