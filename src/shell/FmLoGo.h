#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The splash shown while the database server is reached; it takes no input.
class TFmLoGo : public QWidget {
    Q_OBJECT
public:
    explicit TFmLoGo(QWidget *parent = nullptr);
    ~TFmLoGo() override;

    QLabel *Image1;      // the picture that fills the window
    QLabel *LbCompany;   // the waiting text, centred over it
};
