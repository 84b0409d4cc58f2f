/*
 * Shows one picture file at its own size in a maximised dialog, with its pixel width and height
 * above it. The constructor lays out the labels, the close button and the scroll box, then hands
 * the path to LoadPicture. LoadPicture reads the file through photos::ReadPicture, puts it in
 * Image1 and sizes that label to the picture, so the scroll area scrolls any part that does not
 * fit.
 */
#include "fleet/FmImage.h"

#include "data/fleet/PhotoFiles.h"
#include "platform/ui/KeyNav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFmImage::TFmImage(const QString &path, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FmImage"));
    setWindowTitle(QStringLiteral("사진 출력"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    btnClose = new QPushButton(QStringLiteral("종 료(F12)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    top->addWidget(Label1);
    top->addSpacing(20);
    top->addWidget(Label2);
    top->addStretch();
    top->addWidget(btnClose);
    lay->addLayout(top);
    ScrollBox1 = new QScrollArea(this);
    // The picture stands in the middle of the box while it is smaller than the box.
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel(ScrollBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    lay->addWidget(ScrollBox1, 1);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installCloseOnF12(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    LoadPicture(path);
}

TFmImage::~TFmImage() = default;

// When the image comes back null, the pixmap is cleared and both labels read 0, since a null
// QImage has width and height 0; only the return value tells the caller that the read failed.
bool TFmImage::LoadPicture(const QString &path) {
    const QImage image = photos::ReadPicture(path);
    Image1->setPixmap(QPixmap::fromImage(image));
    // Sizing the label to its pixmap gives the scroll area a widget larger than its viewport,
    // which is what lets a big photo scroll.
    Image1->adjustSize();
    Label1->setText(QStringLiteral("사진 가로 크기 : %1").arg(image.width()));
    Label2->setText(QStringLiteral("사진 세로 크기 : %1").arg(image.height()));
    return !image.isNull();
}
