#pragma once

#include <QImage>
#include <QSizeF>

namespace qz::report {

// How a picture's pixels meet what the page already shows under them.
enum class ImageBlend : unsigned char {
    Opaque,             // the picture covers its box
    WhiteTransparent,   // white (and the near-white of a scan) lets what is under it show
    Multiply,           // as ink: dark marks under it stay dark, white changes nothing
};

// The size a picture has at its own resolution, in millimetres (96 dpi when it names none).
QSizeF naturalSizeMm(const QImage &image);

// The picture with its white and near-white pixels made transparent.
QImage whiteAsTransparent(const QImage &image);

// The picture as ink for devices that cannot multiply (PDF, printers): over white paper it
// shows exactly the picture, and its light parts let what is under them show through.
QImage asInk(const QImage &image);

} // namespace qz::report
