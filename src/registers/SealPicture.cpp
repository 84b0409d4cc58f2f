/*
 * Turns an image file into the bytes kept for a seal, shows stored bytes scaled in a box, and
 * remembers the last file chosen under Picture/FileName in TORSA.INI. TSealBox loads bytes with
 * setData and takes a user's choice with choose. Its open and remove buttons go through
 * SealDataToStore and the remembered file name.
 */
#include "registers/SealPicture.h"

#include "platform/os/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString torsaIni() { return TDM::SettingsFile(QStringLiteral("TORSA.INI")); }

QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // An empty array means the image could not be written in that format.
    if (!writer.write(image)) return {};
    return bytes;
}

} // namespace

QByteArray SealDataToStore(const QByteArray &fileBytes) {
    QBuffer buffer;
    buffer.setData(fileBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    QImage image = reader.read();
    // Unreadable or non-image bytes give an empty result, which BtnOpenClick reports.
    if (image.isNull()) return {};
    // JPEG and PNG files are stored byte for byte, and other readable formats are re-encoded.
    // Example: a BMP with alpha becomes PNG, and one without alpha becomes JPEG after conversion
    // to RGB32, since JPEG keeps no alpha.
    if (format == "jpeg" || format == "jpg" || format == "png") return fileBytes;
    if (image.hasAlphaChannel()) return encoded(image, "png");
    return encoded(image.convertToFormat(QImage::Format_RGB32), "jpeg");
}

QImage SealImage(const QByteArray &stored) {
    if (stored.isEmpty()) return {};
    return QImage::fromData(stored);
}

QString LastSealFile() {
    return qz::os::Profile::readString(torsaIni(), QStringLiteral("Picture"), QStringLiteral("FileName"));
}

void SetLastSealFile(const QString &file) {
    qz::os::Profile::writeString(torsaIni(), QStringLiteral("Picture"), QStringLiteral("FileName"), file);
}

TSealBox::TSealBox(const QString &removeButtonName, QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("SealBox"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    Image1->setMinimumSize(110, 110);
    BtnOpen = NamedButton(this, QStringLiteral("BtnOpen"), QStringLiteral("열기"));
    BtnRemove = NamedButton(this, removeButtonName, QStringLiteral("삭제"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnOpen);
    buttons->addWidget(BtnRemove);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("직  인"), this), 0, Qt::AlignHCenter);
    lay->addWidget(Image1, 1);
    lay->addLayout(buttons);

    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpenClick(); });
    connect(BtnRemove, &QPushButton::clicked, this, &TSealBox::BtnRemoveClick);
}

bool TSealBox::BtnOpenClick() {
    const QString file = qz::ui::FileDialog::openFile(
        this, QStringLiteral("직인 그림 열기"), LastSealFile(),
        QStringLiteral("그림 화일 (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff *.webp);;모든 화일 (*)"));
    if (file.isEmpty()) return false;
    QFile f(file);
    QByteArray stored;
    // A file that cannot be opened leaves stored empty and falls into the same message as a
    // non-image.
    if (f.open(QIODevice::ReadOnly)) stored = SealDataToStore(f.readAll());
    if (stored.isEmpty()) {
        qz::ui::MessageBox::information(this, QStringLiteral("선택하신 파일 ") + file
                                                  + QStringLiteral("은 올바른 이미지 파일이 아닙니다.") + QStringLiteral("\r"));
        return false;
    }
    choose(stored);
    // The file is remembered only after a successful choice, so the next dialog starts there.
    SetLastSealFile(file);
    return true;
}

void TSealBox::BtnRemoveClick() {
    choose({});
    SetLastSealFile(QString());
    emit removed();
}

void TSealBox::setData(const QByteArray &stored) {
    m_data = stored;
    m_chosen = false;
    showPicture();
}

void TSealBox::choose(const QByteArray &stored) {
    setData(stored);
    // This is set after setData, which clears it. Reversing the two would leave a user's choice
    // marked as not chosen.
    m_chosen = true;
}

void TSealBox::showPicture() {
    const QImage image = SealImage(m_data);
    if (image.isNull()) {
        Image1->setPixmap({});
        // No bytes leave the box blank, while bytes that do not decode show a note instead.
        Image1->setText(m_data.isEmpty() ? QString() : QStringLiteral("(그림을 표시할 수 없습니다)"));
        return;
    }
    Image1->setText(QString());
    Image1->setPixmap(QPixmap::fromImage(image).scaled(Image1->contentsRect().size(), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
}

void TSealBox::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // The picture is rescaled from the stored bytes on each resize, so it fits the new size
    // without enlarging an earlier scaled copy.
    showPicture();
}
