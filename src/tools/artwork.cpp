// Draws the program's own pictures, so that they can be made again or changed:
//   artwork SPLASH.png VESKTITLE.gif ICONFOLDER
// The splash picture (394 x 331) and the windows' icon (the title picture's crane on
// its background, icon-16.png ... icon-256.png in ICONFOLDER) are compiled into the
// program; the title picture goes into the program folder, where the main window's
// background reads it. Run it with QT_QPA_PLATFORM=offscreen; it needs the Nanum fonts.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

// A lattice-boom crane on a carrier, facing right, standing on `ground`. Its lines are
// `line` wide before scaling.
void drawCrane(QPainter &p, QPointF base, double scale, const QColor &colour, double line = 2.2) {
    p.save();
    p.translate(base);
    p.scale(scale, scale);
    p.setPen(QPen(colour, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    // Carrier and cab.
    p.drawRoundedRect(QRectF(-70, -22, 140, 16), 3, 3);
    p.drawRect(QRectF(-40, -40, 44, 18));
    p.drawRect(QRectF(30, -36, 22, 14));
    for (double x : {-55.0, -30.0, 25.0, 50.0}) p.drawEllipse(QPointF(x, -4), 7, 7);
    // Lattice boom from the turntable up to the right.
    p.setBrush(Qt::NoBrush);
    const QPointF foot(-10, -40), tip(150, -190);
    const QPointF normal(-0.683 * 7, -0.730 * 7);
    const QPointF a = foot + normal, b = foot - normal, c = tip + normal * 0.4, d = tip - normal * 0.4;
    p.drawLine(a, c);
    p.drawLine(b, d);
    for (int i = 0; i < 12; ++i) {
        const double t0 = i / 12.0, t1 = (i + 1) / 12.0;
        p.drawLine(a + (c - a) * t0, b + (d - b) * t1);
    }
    // Hoist rope and hook.
    p.setPen(QPen(colour, line * 0.55));
    p.drawLine(tip, QPointF(tip.x(), -60));
    p.setPen(QPen(colour, line, Qt::SolidLine, Qt::RoundCap));
    QPainterPath hook;
    hook.moveTo(tip.x(), -60);
    hook.lineTo(tip.x(), -52);
    hook.arcTo(QRectF(tip.x() - 8, -60, 12, 14), 0, -220);
    p.drawPath(hook);
    p.restore();
}

void text(QPainter &p, const char *family, int pixels, bool bold, const QColor &colour, const QRectF &box, int flags,
          const QString &line) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, line);
}

QImage drawSplash() {
    QImage img(394, 331, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 331);
    sky.setColorAt(0, QColor(6, 12, 30));
    sky.setColorAt(0.6, QColor(0, 0, 0));
    sky.setColorAt(1, QColor(20, 16, 8));
    p.fillRect(img.rect(), sky);
    // The name at the top; the middle stays dark for the yellow waiting text.
    text(p, "NanumSquare", 40, true, QColor(235, 240, 255), QRectF(0, 22, 394, 50), Qt::AlignCenter,
         QStringLiteral("QINT reze"));
    text(p, "NanumGothic", 14, false, QColor(140, 170, 220), QRectF(0, 72, 394, 22), Qt::AlignCenter,
         QStringLiteral("건설장비 · 기사 배차 관리"));
    p.setPen(QPen(QColor(230, 180, 30), 2));
    p.drawLine(QPointF(120, 102), QPointF(274, 102));
    // A crane at work along the bottom, and the ground line.
    drawCrane(p, QPointF(120, 312), 0.55, QColor(120, 100, 40));
    p.setPen(QPen(QColor(90, 75, 35), 2));
    p.drawLine(QPointF(0, 314), QPointF(394, 314));
    return img;
}

QImage drawTitle() {
    const QSize size(560, 300);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(44, 66, 120));
    bg.setColorAt(1, QColor(18, 30, 66));
    p.fillRect(img.rect(), bg);
    p.setPen(QPen(QColor(200, 210, 240), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6.5, 6.5, size.width() - 13, size.height() - 13));

    drawCrane(p, QPointF(400, 270), 0.95, QColor(235, 185, 40));
    p.setPen(QPen(QColor(235, 185, 40), 2));
    p.drawLine(QPointF(24, 272), QPointF(size.width() - 24, 272));

    text(p, "NanumSquare", 58, true, Qt::white, QRectF(34, 60, 360, 70), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("QINT reze"));
    text(p, "NanumGothic", 20, true, QColor(170, 195, 240), QRectF(38, 132, 360, 30), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("건설장비 · 기사 배차 관리"));
    text(p, "NanumGothic", 14, false, QColor(150, 165, 200), QRectF(38, 170, 360, 60), Qt::AlignLeft | Qt::AlignTop,
         QStringLiteral("일일 배차 · 수금 · 지급 · 거래명세서\n차량 · 정비 · 연료 · 부품"));
    return img;
}

// The windows' icon: the title picture's crane and ground line on its blue, in a
// rounded square. Small sizes draw the lines heavier, so that the boom stays visible.
QImage drawIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 256.0;
    QLinearGradient bg(0, 0, 0, size);
    bg.setColorAt(0, QColor(44, 66, 120));
    bg.setColorAt(1, QColor(18, 30, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0, 0, size, size), 36 * s, 36 * s);
    const QColor yellow(235, 185, 40);
    // The crane spans x -77..158 and y -190..3 around its base.
    const double scale = 0.95 * s;
    const double line = std::max(2.2, 1.3 / scale);
    drawCrane(p, QPointF(size / 2.0 - 40 * scale, size - 38 * s), scale, yellow, line);
    p.setPen(QPen(yellow, std::max(1.0, 4 * s)));
    p.drawLine(QPointF(18 * s, size - 34 * s), QPointF(size - 18 * s, size - 34 * s));
    return img;
}

const int kIconSizes[] = {16, 32, 48, 256};

// Median cut down to at most 256 colours.
QList<QRgb> palette(const QImage &img) {
    std::vector<QRgb> pixels;
    pixels.reserve(size_t(img.width()) * size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) pixels.push_back(img.pixel(x, y) | 0xff000000u);
    struct Box {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, pixels.size()}};
    const auto channel = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    while (boxes.size() < 256) {
        // Split the box with the widest channel range.
        int best = -1, bestRange = 0, bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) {
                    lo = std::min(lo, channel(pixels[k], ch));
                    hi = std::max(hi, channel(pixels[k], ch));
                }
                if (hi - lo > bestRange) {
                    bestRange = hi - lo;
                    best = int(i);
                    bestChannel = ch;
                }
            }
        }
        if (best < 0) break;
        Box &b = boxes[size_t(best)];
        std::sort(pixels.begin() + long(b.begin), pixels.begin() + long(b.end),
                  [&](QRgb x, QRgb y) { return channel(x, bestChannel) < channel(y, bestChannel); });
        const size_t mid = (b.begin + b.end) / 2;
        boxes.push_back({mid, b.end});
        b.end = mid;
    }
    QList<QRgb> table;
    for (const Box &b : boxes) {
        long r = 0, g = 0, bl = 0;
        for (size_t k = b.begin; k < b.end; ++k) {
            r += qRed(pixels[k]);
            g += qGreen(pixels[k]);
            bl += qBlue(pixels[k]);
        }
        const long n = long(b.end - b.begin);
        table.append(qRgb(int(r / n), int(g / n), int(bl / n)));
    }
    return table;
}

// GIF89a with one image and a global colour table, LZW coded.
QByteArray gif(const QImage &indexed) {
    QByteArray out("GIF89a");
    const auto word = [&](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    word(indexed.width());
    word(indexed.height());
    out.append(char(0xF7));   // global table of 256 entries, 8 bits a channel
    out.append(char(0));
    out.append(char(0));
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2C));
    word(0);
    word(0);
    word(indexed.width());
    word(indexed.height());
    out.append(char(0));
    out.append(char(8));   // minimum code size

    QByteArray codes;
    quint32 bits = 0;
    int nbits = 0;
    int keySize = 9;
    const auto put = [&](int key) {
        bits |= quint32(key) << nbits;
        nbits += keySize;
        while (nbits >= 8) {
            codes.append(char(bits & 0xff));
            bits >>= 8;
            nbits -= 8;
        }
    };
    std::vector<std::array<short, 256>> next;   // next[key][pixel]: the longer string's key, or 0
    const auto reset = [&] {
        next.assign(4096, {});
        keySize = 9;
    };
    reset();
    int keys = 258;
    put(256);
    int node = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = line[x];
            if (node < 0) {
                node = pixel;
                continue;
            }
            if (const short k = next[size_t(node)][size_t(pixel)]) {
                node = k;
                continue;
            }
            put(node);
            if (keys < 0x1000) {
                if (keys == (1 << keySize)) ++keySize;
                next[size_t(node)][size_t(pixel)] = short(keys++);
            } else {
                put(256);
                reset();
                keys = 258;
            }
            node = pixel;
        }
    }
    put(node);
    put(257);
    if (nbits > 0) codes.append(char(bits & 0xff));
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: artwork SPLASH.png VESKTITLE.gif ICONFOLDER\n");
        return 2;
    }
    if (!drawSplash().save(QString::fromLocal8Bit(argv[1]), "PNG")) return 1;
    const QDir icons(QString::fromLocal8Bit(argv[3]));
    for (const int size : kIconSizes)
        if (!drawIcon(size).save(icons.filePath(QStringLiteral("icon-%1.png").arg(size)), "PNG")) return 1;
    const QImage title = drawTitle();
    const QImage indexed = title.convertToFormat(QImage::Format_Indexed8, palette(title), Qt::DiffuseDither);
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(gif(indexed)) < 0) return 1;
    f.close();
    // Read back: what the main window will load.
    QImage check;
    if (!check.load(QString::fromLocal8Bit(argv[2]), "GIF") || check.size() != title.size()) return 1;
    for (int y = 0; y < check.height(); ++y)
        for (int x = 0; x < check.width(); ++x)
            if ((check.pixel(x, y) | 0xff000000u) != (indexed.pixel(x, y) | 0xff000000u)) {
                std::fprintf(stderr, "the GIF does not read back at %d,%d\n", x, y);
                return 1;
            }
    return 0;
}
