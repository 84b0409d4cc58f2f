#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace qz::test {

// A scanned seal as firms store it: a red ring with a bar on paper that is not quite white.
inline QByteArray jpegSeal(int pixels, int dpi = 96) {
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(QColor(252, 251, 249));
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&image);
    p.setPen(QPen(QColor(205, 25, 35), pixels / 14.0));
    p.drawEllipse(QRectF(pixels * 0.08, pixels * 0.08, pixels * 0.84, pixels * 0.84));
    p.drawLine(QPointF(pixels * 0.3, pixels * 0.5), QPointF(pixels * 0.7, pixels * 0.5));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace qz::test
