#pragma once

// Painted pixels compared as the eye sees them. Qt blends, scales and converts between
// plain and premultiplied alpha with the vector unit of the CPU it runs on, and the
// rounding of a half differs between them (SSE, AVX2, AVX-512): a channel may come out
// one unit apart from another machine's, or from a buffer that lies otherwise in memory.
// One unit per channel is nothing anyone can see; two units are a difference.
//
// A failure names how many pixels differ and the first of them, never the pictures
// themselves (GoogleTest would print every byte of both).

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qz::test {

inline constexpr int kChannelTolerance = 1;

// Whether two pixels (plain or premultiplied alike) match within the tolerance in every
// channel, alpha included.
inline bool sameRgb(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kChannelTolerance && std::abs(qGreen(a) - qGreen(b)) <= kChannelTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kChannelTolerance && std::abs(qAlpha(a) - qAlpha(b)) <= kChannelTolerance;
}

inline QString rgbText(QRgb c) { return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0')); }

// A painted pixel against the colour it should show.
inline ::testing::AssertionResult sameColour(const QColor &got, const QColor &expected) {
    if (sameRgb(got.rgba(), expected.rgba())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(rgbText(got.rgba())) << " where "
                                         << qPrintable(rgbText(expected.rgba())) << " was expected";
}

// Two pictures, pixel by pixel, as they are drawn: in premultiplied alpha, so that a
// nearly transparent pixel is not magnified by taking its alpha back out.
inline ::testing::AssertionResult samePicture(const QImage &got, const QImage &expected) {
    if (got.size() != expected.size())
        return ::testing::AssertionFailure() << "the picture is " << got.width() << " x " << got.height() << ", not "
                                             << expected.width() << " x " << expected.height();
    const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 differing = 0;
    int firstX = -1, firstY = -1;
    QRgb firstGot = 0, firstExpected = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (sameRgb(la[x], lb[x])) continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
                firstGot = la[x];
                firstExpected = lb[x];
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " of " << qint64(a.width()) * a.height()
           << " pixels differ by more than one unit in a channel; the first at (" << firstX << ", " << firstY << "): "
           << qPrintable(rgbText(firstGot)) << " where " << qPrintable(rgbText(firstExpected)) << " was expected (premultiplied)";
}

} // namespace qz::test
