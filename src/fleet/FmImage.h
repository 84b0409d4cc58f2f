#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;

// "사진 출력": one picture at its own size in a scroll box, with its width and height in
// pixels. Maximised; F12 or "종 료(F12)" closes it, and it is freed on closing.
class TFmImage : public QDialog {
    Q_OBJECT
public:
    explicit TFmImage(QWidget *parent = nullptr);
    ~TFmImage() override;

    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;   // "사진 가로 크기 : " + width
    QLabel *Label2 = nullptr;   // "사진 세로 크기 : " + height
    QPushButton *btnClose = nullptr;

    // False when the file cannot be read as a picture.
    bool LoadPicture(const QString &path);
};

extern QPointer<TFmImage> FmImage;
