#include "platform/report/Pictures.h"

#include <algorithm>
#include <cmath>

namespace qz::report {

namespace {

// A scan's paper is rarely pure white: JPEG noise and the scanner's tint stay below this.
constexpr int kWhiteFrom = 235;

} // namespace

QSizeF naturalSizeMm(const QImage &image) {
    // Picture files give whole dots per inch, which QImage keeps as whole dots per metre:
    // the inch is taken back where the metre came from one.
    const auto mmPer = [](int dotsPerMeter) {
        if (dotsPerMeter <= 0) return 25.4 / 96;
        const double dpi = dotsPerMeter * 0.0254;
        return std::abs(dpi - std::round(dpi)) < 0.02 ? 25.4 / std::round(dpi) : 1000.0 / dotsPerMeter;
    };
    return QSizeF(image.width() * mmPer(image.dotsPerMeterX()), image.height() * mmPer(image.dotsPerMeterY()));
}

QImage whiteAsTransparent(const QImage &image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            if (std::min({qRed(c), qGreen(c), qBlue(c)}) >= kWhiteFrom) line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return out;
}

QImage asInk(const QImage &image) {
    // Over white, colour c drawn with coverage a gives c_ink * a + 255 * (1 - a). Taking a from
    // the darkest channel m as (255 - m) / 255 gives premultiplied ink of c - m: no white at all.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = in[x];
            // A transparent pixel of the picture is white paper.
            const int a = qAlpha(c);
            const auto onWhite = [a](int v) { return (v * a + 255 * (255 - a)) / 255; };
            const int r = onWhite(qRed(c)), g = onWhite(qGreen(c)), b = onWhite(qBlue(c));
            const int m = std::min({r, g, b});
            line[x] = qRgba(r - m, g - m, b - m, 255 - m);
        }
    }
    return out;
}

} // namespace qz::report
