#include "platform/report/Output.h"

#include "platform/report/Pictures.h"
#include "platform/os/FileModes.h"
#include "platform/os/SaveFile.h"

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
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
// same dates, names and amounts row after row, and shaping is most of the cost of a text. A long
// job also prints a mileage or an amount on every row that never comes again: the lines are kept
// in two generations, the older dropped when the newer is full, so that what recurs stays and the
// memory stays bounded.
struct FontMetrics {
    static constexpr qsizetype kLinesPerGeneration = 8192;

    QFont font;
    QFontMetricsF fm;
    const QPaintDevice *device;
    QHash<QString, ShapedLine> lines, olderLines;

    // The reference holds until the next call.
    const ShapedLine &shaped(const QString &text) {
        auto it = lines.constFind(text);
        if (it != lines.constEnd()) return *it;
        if (lines.size() >= kLinesPerGeneration) {
            olderLines = std::move(lines);
            lines = {};
        }
        auto older = olderLines.constFind(text);
        if (older != olderLines.constEnd()) return *lines.insert(text, *older);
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
        m_cache.push_back({font, QFontMetricsF(font, m_device), m_device, {}, {}});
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

namespace {

// Qt's PDF engine (printers write PDF too) compresses every page through two new 10 MB buffers.
// By default glibc gives such memory back to the system as soon as it is freed at the top of the
// heap, so each page grew and shrank the heap by 20 MB: system calls, page faults and TLB flushes
// on every CPU the process's threads ran on, which doubled the time of a long job once pages
// stopped being held (a large heap had hidden it). Freed memory up to 64 MB now stays in the
// heap, and blocks up to 32 MB come from it rather than from mappings of their own.
void keepPageBuffers() {
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

// Pages on a paged device one after another, the layout switched where a page's paper or
// orientation differs from the one before.
class PageRun {
public:
    PageRun(QPainter &painter, QPagedPaintDevice &device)
        : m_device(device), m_metrics(painter.device()), m_painter(painter), m_k(device.logicalDpiX() / 25.4) {
        keepPageBuffers();
    }

    void paint(const Page &page) {
        if (m_pages > 0) {
            if (m_orientation != page.orientation || m_size != page.size) m_device.setPageLayout(page.pageLayout());
            m_device.newPage();
        }
        m_orientation = page.orientation;
        m_size = page.size;
        ++m_pages;
        paintPageWith(m_painter, m_metrics, page, m_k);
    }
    int pages() const { return m_pages; }

private:
    QPagedPaintDevice &m_device;
    DeviceMetrics m_metrics;
    QPainter &m_painter;
    double m_k;
    int m_pages = 0;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QSizeF m_size;
};

} // namespace

void paintPages(QPainter &p, QPagedPaintDevice &device, const Document &doc) {
    PageRun run(p, device);
    for (const Page &page : doc.pages) run.paint(page);
}

struct PagedOutput::Run {
    QPainter painter;
    std::optional<PageRun> pages;
};


PagedOutput::PagedOutput(QPagedPaintDevice &device) : m_device(device), m_run(std::make_unique<Run>()) {}

PagedOutput::~PagedOutput() {
    if (m_run->painter.isActive()) m_run->painter.end();
}

bool PagedOutput::begin(const Page *first) {
    if (m_failed) return false;
    if (first) m_device.setPageLayout(first->pageLayout());
    if (!m_run->painter.begin(&m_device)) {
        m_failed = true;
        return false;
    }
    m_run->pages.emplace(m_run->painter, m_device);
    return true;
}

bool PagedOutput::add(const Page &page) {
    if (!m_run->pages && !begin(&page)) return false;
    m_run->pages->paint(page);
    return true;
}

bool PagedOutput::finish() {
    if (!m_run->pages && !begin(nullptr)) return false;
    return m_run->painter.end();
}

bool PagedOutput::begun() const { return m_run->pages.has_value(); }
int PagedOutput::pageCount() const { return m_run->pages ? m_run->pages->pages() : 0; }

PdfFile::PdfFile(const QString &path, const QString &title) : m_path(path) {
    // Written beside the file and put in its place only when complete: a job that fails half
    // way leaves the file that was there. What is not a file (a device, a pipe) is written to.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        m_file = std::make_unique<QFile>(path);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        file->setDirectWriteFallback(true);
        m_file = std::move(file);
    }
    if (!m_file->open(QIODevice::WriteOnly)) return;
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(1200);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("QINT reze"));
    m_output = std::make_unique<PagedOutput>(*m_writer);
}

PdfFile::~PdfFile() {
    m_output.reset();
    m_writer.reset();
    if (auto *file = qobject_cast<QSaveFile *>(m_file.get()); file && file->isOpen()) file->cancelWriting();
}

bool PdfFile::add(const Page &page) { return m_output && m_output->add(page); }

int PdfFile::pageCount() const { return m_output ? m_output->pageCount() : 0; }

bool PdfFile::finish(QString *error) {
    if (!m_output || m_output->failedToBegin()) {
        if (error) *error = QStringLiteral("PDF 화일을 만들 수 없습니다.\r%1").arg(m_path);
        return false;
    }
    const bool painted = m_output->finish();
    m_output.reset();
    m_writer.reset();
    bool stored;
    if (auto *file = qobject_cast<QSaveFile *>(m_file.get())) {
        stored = qz::os::commitWhole(*file);
    } else {
        m_file->close();
        stored = m_file->error() == QFileDevice::NoError;
    }
    if (!painted || !stored) {
        if (error) *error = QStringLiteral("PDF 화일을 저장하지 못했습니다.\r%1").arg(m_path);
        return false;
    }
    return true;
}

bool writePdf(const Document &doc, const QString &path, QString *error) {
    PdfFile file(path, doc.title);
    for (const Page &page : doc.pages)
        if (!file.add(page)) break;
    return file.finish(error);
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

struct JpegPages::Set {
    struct Placed {
        QString temp, target, kept;
    };

    QString base, folder, baseName;
    JpegOptions options;
    std::function<void(int)> progress;
    std::unique_ptr<QTemporaryDir> work;
    std::vector<Placed> pages;
    int lastNumber = 0;
    QString failedFile;

    JpegResult fail(const QString &file) {
        JpegResult result;
        result.ok = false;
        result.failedFile = file;
        return result;
    }
};

JpegPages::JpegPages(const QString &base, const JpegOptions &options, std::function<void(int)> progress)
    : m_set(std::make_unique<Set>()) {
    const QFileInfo baseInfo(base);
    m_set->base = base;
    m_set->folder = baseInfo.absolutePath();
    m_set->baseName = baseInfo.fileName();
    m_set->options = options;
    m_set->progress = std::move(progress);
}

JpegPages::~JpegPages() = default;

bool JpegPages::add(const Page &page) {
    Set &s = *m_set;
    if (!s.failedFile.isEmpty()) return false;
    const QString target = jpegPageFileName(s.base, page.number);
    if (!s.work) {
        // Temporary files in the same folder, so that moving them into place cannot fail for
        // want of room on another disk; the folder and whatever is left in it go at the end.
        s.work = std::make_unique<QTemporaryDir>(QDir(s.folder).filePath(QStringLiteral(".qz-pages-XXXXXX")));
        if (!s.work->isValid()) {
            s.failedFile = target;
            return false;
        }
    }
    QImage image = renderPage(page, s.options.dpi);
    if (s.options.reduceTo256Colors) image = image.convertToFormat(QImage::Format_Indexed8);
    Set::Placed placed{s.work->filePath(QStringLiteral("%1.jpg").arg(s.pages.size() + 1)), target, {}};
    QImageWriter writer(placed.temp, "jpeg");
    if (s.options.quality >= 0) writer.setQuality(s.options.quality);
    if (!writer.write(image)) {
        s.failedFile = target;
        return false;
    }
    // The pictures are sent on or opened by others: the user's usual mode, not the
    // temporary folder's.
    qz::os::givePlainFileMode(placed.temp);
    s.pages.push_back(placed);
    s.lastNumber = page.number;
    if (s.progress) s.progress(int(s.pages.size()));
    return true;
}

JpegResult JpegPages::finish() {
    Set &s = *m_set;
    if (!s.failedFile.isEmpty()) return s.fail(s.failedFile);
    JpegResult result;
    if (s.pages.empty()) return result;

    // Into place: a file of the same name is moved aside first, to be put back when a later
    // page fails. Anything but a file under a page's name (a folder) is a failure.
    auto &pages = s.pages;
    size_t done = 0;
    for (; done < pages.size(); ++done) {
        Set::Placed &p = pages[done];
        const QFileInfo target(p.target);
        if (target.isSymLink() || target.isFile()) {
            const QString aside = s.work->filePath(QStringLiteral("kept-%1").arg(done + 1));
            if (!moveOver(p.target, aside)) break;
            p.kept = aside;
        } else if (target.exists()) {
            break;
        }
        if (!moveOver(p.temp, p.target)) break;
    }
    if (done < pages.size()) {
        for (size_t i = done + 1; i-- > 0;) {
            Set::Placed &p = pages[i];
            if (i < done) moveOver(p.target, p.temp);
            if (!p.kept.isEmpty()) moveOver(p.kept, p.target);
        }
        return s.fail(pages[done].target);
    }
    result.pagesWritten = int(pages.size());

    const QStringList names = QDir(s.folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        const int number = pageNumberOf(name, s.baseName);
        if (number > s.lastNumber) QFile::remove(QDir(s.folder).filePath(name));
    }
    return result;
}

JpegResult writeJpegPages(const Document &doc, const QString &base, const JpegOptions &options,
                          const std::function<void(int)> &progress) {
    JpegPages set(base, options, progress);
    for (const Page &page : doc.pages)
        if (!set.add(page)) break;
    return set.finish();
}

} // namespace qz::report
