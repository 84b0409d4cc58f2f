#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// "사진 출력": the picture file its opener names at its own size in a scroll box, with its
// width and height in pixels. Maximised; F12 or "종 료(F12)" closes it, and it is freed on closing.
class TFmImage : public QDialog {
    Q_OBJECT
public:
    explicit TFmImage(const QString &path, QWidget *parent = nullptr);
    ~TFmImage() override;

    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;   // "사진 가로 크기 : " + width
    QLabel *Label2 = nullptr;   // "사진 세로 크기 : " + height
    QPushButton *btnClose = nullptr;

    // False when the file cannot be read as a picture.
    bool LoadPicture(const QString &path);
};
