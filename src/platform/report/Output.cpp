#include "platform/report/Output.h"

#include "platform/report/Pictures.h"
#include "platform/os/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImageWriter>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <deque>
#include <filesystem>

namespace qz::report {

namespace {

QRectF toDots(const QRectF &r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

QPen penFor(const PageItem &item, double dotsPerMm) {
    // A hairline on a screen-sized picture still shows as one dot.
    QPen pen(item.color, std::max(item.penWidth * dotsPerMm, 1.0), item.penStyle, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

// A line of text shaped once for the device: its advance and, word by word, the glyphs to draw.
// Words are drawn apart so that PDF readers find the gaps even in fonts whose space glyph the
// PDF writer maps to no character.
struct ShapedLine {
    double advance = 0;
    double ascent = 0;
    QList<QGlyphRun> words;   // positioned from the line's top-left corner
};

// Metrics of one font on the device being painted. Shaped lines are kept: forms print the
// same dates, names and amounts row after row, and shaping is most of the cost of a text.
struct FontMetrics {
    QFont font;
    QFontMetricsF fm;
    const QPaintDevice *device;
    QHash<QString, ShapedLine> lines;

    const ShapedLine &shaped(const QString &text) {
        auto it = lines.constFind(text);
        if (it != lines.constEnd()) return *it;
        QTextLayout shaper(text, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        shaper.setTextOption(option);
        shaper.beginLayout();
        QTextLine line = shaper.createLine();
        shaper.endLayout();
        ShapedLine out;
        if (line.isValid()) {
            out.advance = line.horizontalAdvance();
            out.ascent = line.ascent();
            qsizetype start = 0;
            while (start < text.size()) {
                qsizetype end = text.indexOf(u' ', start);
                if (end < 0) end = text.size();
                if (end > start) out.words += line.glyphRuns(int(start), int(end - start));
                start = end + 1;
            }
        }
        return *lines.insert(text, std::move(out));
    }
};

// Metrics on the device being painted, kept for the fonts of a job, and the pictures that
// device needs in another form.
class DeviceMetrics {
public:
    explicit DeviceMetrics(const QPaintDevice *device) : m_device(device) {}
    FontMetrics &of(const QFont &font) {
        for (FontMetrics &f : m_cache)
            if (f.font == font) return f;
        m_cache.push_back({font, QFontMetricsF(font, m_device), m_device, {}});
        return m_cache.back();
    }
    // A seal prints on every statement of a job: made into ink once.
    const QImage &ink(const QImage &image) {
        auto it = m_ink.constFind(image.cacheKey());
        if (it == m_ink.constEnd()) it = m_ink.insert(image.cacheKey(), asInk(image));
        return *it;
    }

private:
    const QPaintDevice *m_device;
    std::deque<FontMetrics> m_cache;
    QHash<qint64, QImage> m_ink;
};

void paintImage(QPainter &p, DeviceMetrics &metrics, const PageItem &item, double k) {
    p.save();
    if (item.clip.isValid()) p.setClipRect(toDots(item.clip, k), Qt::IntersectClip);
    const QRectF target = toDots(item.rect, k);
    if (item.blend != ImageBlend::Multiply) {
        p.drawImage(target, item.image);
    } else if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(target, item.image);
    } else {
        // PDF and printers draw over: the picture as ink is the same on white paper.
        p.drawImage(target, metrics.ink(item.image));
    }
    p.restore();
}

void paintText(QPainter &p, DeviceMetrics &metrics, const PageItem &item, double k) {
    FontMetrics &font = metrics.of(item.font);
    const QFontMetricsF &fm = font.fm;
    const QRectF box = toDots(item.rect, k);
    const QStringList lines = item.lineHeight > 0 ? item.lines() : QStringList{item.text};
    const double slotHeight = item.lineHeight > 0 ? item.lineHeight * k : box.height();
    double top = item.lineHeight > 0 ? item.blockTop * k : box.top();
    const Qt::Alignment a = item.alignment;

    struct Placed {
        QPointF baseline;
        ShapedLine line;   // a copy: shaping the next line may move the kept ones
    };
    std::vector<Placed> placed;
    bool overflow = top + slotHeight * double(lines.size()) > box.bottom() + 0.5 || fm.height() > slotHeight + 0.5;
    for (const QString &line : lines) {
        const ShapedLine &shaped = font.shaped(line);
        const double width = shaped.advance;
        overflow = overflow || width > box.width() + 0.5;
        double x = box.left();
        if (a & Qt::AlignRight) x = box.right() - width;
        else if (a & Qt::AlignHCenter) x = box.left() + (box.width() - width) / 2;
        double y;
        if (a & Qt::AlignTop) y = top + fm.ascent();
        else if (a & Qt::AlignBottom) y = top + slotHeight - fm.descent();
        else y = top + (slotHeight - fm.height()) / 2 + fm.ascent();
        placed.push_back({QPointF(x, y), shaped});
        top += slotHeight;
    }
    p.setPen(item.color);
    if (overflow) {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
    }
    for (const Placed &at : placed)
        for (const QGlyphRun &word : at.line.words) p.drawGlyphRun(at.baseline - QPointF(0, at.line.ascent), word);
    if (overflow) p.restore();
}

void paintPageWith(QPainter &p, DeviceMetrics &metrics, const Page &page, double k) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            paintText(p, metrics, item, k);
            break;
        case PageItem::Kind::Line:
            p.setPen(penFor(item, k));
            p.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
            break;
        case PageItem::Kind::Rect: {
            const QRectF r = toDots(item.rect, k);
            if (item.fill.isValid()) p.fillRect(r, item.fill);
            if (item.penWidth > 0) {
                p.setPen(penFor(item, k));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        }
        case PageItem::Kind::Image:
            paintImage(p, metrics, item, k);
            break;
        }
    }
    p.restore();
}

} // namespace

void paintPage(QPainter &p, const Page &page, double k) {
    DeviceMetrics metrics(p.device());
    paintPageWith(p, metrics, page, k);
}

void preparePagedDevice(QPagedPaintDevice &device, const Document &doc) {
    if (doc.pages.empty()) return;
    device.setPageLayout(doc.pages.front().pageLayout());
}

void paintPages(QPainter &p, QPagedPaintDevice &device, const Document &doc) {
    const double k = device.logicalDpiX() / 25.4;
    DeviceMetrics metrics(p.device());
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const Page &page = doc.pages[i];
        if (i > 0) {
            const Page &before = doc.pages[i - 1];
            if (before.orientation != page.orientation || before.size != page.size)
                device.setPageLayout(page.pageLayout());
            device.newPage();
        }
        paintPageWith(p, metrics, page, k);
    }
}

bool writePdf(const Document &doc, const QString &path, QString *error) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("QINT reze"));
    preparePagedDevice(writer, doc);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("PDF 화일을 만들 수 없습니다.\r%1").arg(path);
        return false;
    }
    paintPages(painter, writer, doc);
    painter.end();
    // The writer reports no write errors of its own; an empty file is one.
    if (QFileInfo(path).size() == 0) {
        if (error) *error = QStringLiteral("PDF 화일을 저장하지 못했습니다.\r%1").arg(path);
        return false;
    }
    return true;
}

QImage renderPage(const Page &page, double dpi) {
    const double k = dpi / 25.4;
    const QSizeF mm = page.sizeMm();
    QImage image(qRound(mm.width() * k), qRound(mm.height() * k), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, k);
    return image;
}

QString jpegPageFileName(const QString &base, int pageNumber) {
    return base + QStringLiteral("%1").arg(pageNumber, 5, 10, QLatin1Char('0')) + QStringLiteral(".JPG");
}

namespace {

std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// rename(2): replaces a file of the target's name in one step.
bool moveOver(const QString &from, const QString &to) {
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}

// The page number of a file name that is exactly the base name, five digits and ".JPG"; -1 else.
int pageNumberOf(const QString &fileName, const QString &baseName) {
    if (fileName.size() != baseName.size() + 9 || !fileName.startsWith(baseName) || !fileName.endsWith(u".JPG")) return -1;
    const QStringView digits = QStringView(fileName).mid(baseName.size(), 5);
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return -1;
    return digits.toInt();
}

} // namespace

JpegResult writeJpegPages(const Document &doc, const QString &base, const JpegOptions &options,
                          const std::function<void(int)> &progress) {
    JpegResult result;
    const QFileInfo baseInfo(base);
    const QString folder = baseInfo.absolutePath();
    const QString baseName = baseInfo.fileName();
    const auto fail = [&result](const QString &file) {
        result.ok = false;
        result.pagesWritten = 0;
        result.failedFile = file;
        return result;
    };
    if (doc.pages.empty()) return result;

    // Temporary files in the same folder, so that moving them into place cannot fail for want
    // of room on another disk; the folder and whatever is left in it go when this returns.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".qz-pages-XXXXXX")));
    if (!work.isValid()) return fail(jpegPageFileName(base, doc.pages.front().number));

    struct Placed {
        QString temp, target, kept;
    };
    std::vector<Placed> pages;
    pages.reserve(doc.pages.size());
    for (const Page &page : doc.pages) {
        QImage image = renderPage(page, options.dpi);
        if (options.reduceTo256Colors) image = image.convertToFormat(QImage::Format_Indexed8);
        Placed placed{work.filePath(QStringLiteral("%1.jpg").arg(pages.size() + 1)), jpegPageFileName(base, page.number), {}};
        QImageWriter writer(placed.temp, "jpeg");
        if (options.quality >= 0) writer.setQuality(options.quality);
        if (!writer.write(image)) return fail(placed.target);
        // The pictures are sent on or opened by others: the user's usual mode, not the
        // temporary folder's.
        qz::os::givePlainFileMode(placed.temp);
        pages.push_back(placed);
        if (progress) progress(int(pages.size()));
    }

    // Into place: a file of the same name is moved aside first, to be put back when a later
    // page fails. Anything but a file under a page's name (a folder) is a failure.
    size_t done = 0;
    for (; done < pages.size(); ++done) {
        Placed &p = pages[done];
        const QFileInfo target(p.target);
        if (target.isSymLink() || target.isFile()) {
            const QString aside = work.filePath(QStringLiteral("kept-%1").arg(done + 1));
            if (!moveOver(p.target, aside)) break;
            p.kept = aside;
        } else if (target.exists()) {
            break;
        }
        if (!moveOver(p.temp, p.target)) break;
    }
    if (done < pages.size()) {
        for (size_t i = done + 1; i-- > 0;) {
            Placed &p = pages[i];
            if (i < done) moveOver(p.target, p.temp);
            if (!p.kept.isEmpty()) moveOver(p.kept, p.target);
        }
        return fail(pages[done].target);
    }
    result.pagesWritten = int(pages.size());

    const int last = doc.pages.back().number;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        const int number = pageNumberOf(name, baseName);
        if (number > last) QFile::remove(QDir(folder).filePath(name));
    }
    return result;
}

} // namespace qz::report
