/*
 * Every Page holds a PageCounter, so building, copying or moving a Page raises a process-wide live
 * count, and destroying one lowers it. The peak keeps the highest live count since resetPeak. The
 * Page and Document queries scan items and bands in drawing order and keep no state of their own.
 */
#include "platform/report/Document.h"

#include <atomic>

namespace qz::report {

namespace {
std::atomic<int> livePages{0};
std::atomic<int> peakPages{0};
} // namespace

void PageCounter::born() noexcept {
    const int now = livePages.fetch_add(1, std::memory_order_relaxed) + 1;
    int peak = peakPages.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads peak, so the loop repeats until peak is at least
    // now. Two threads reaching 5 and 6 leave 6 whichever stores first.
    while (now > peak && !peakPages.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

PageCounter::~PageCounter() { livePages.fetch_sub(1, std::memory_order_relaxed); }
int PageCounter::live() { return livePages.load(std::memory_order_relaxed); }
int PageCounter::peak() { return peakPages.load(std::memory_order_relaxed); }
// The reset is to the current live count, not zero, so pages already alive still count toward the
// next peak.
void PageCounter::resetPeak() { peakPages.store(livePages.load(std::memory_order_relaxed), std::memory_order_relaxed); }

QPageSize Page::pageSize() const {
    // Standard sizes are recognised again by their measures (A4 stays A4 for the printer).
    const QSizeF portrait = orientation == QPageLayout::Landscape ? size.transposed() : size;
    return QPageSize(portrait, QPageSize::Millimeter);
}

QPageLayout Page::pageLayout() const {
    return QPageLayout(pageSize(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

const PageItem *Page::find(QStringView name) const {
    for (const PageItem &item : items)
        if (item.name == name) return &item;
    return nullptr;
}

std::vector<const PageItem *> Page::findAll(QStringView name) const {
    std::vector<const PageItem *> found;
    for (const PageItem &item : items)
        if (item.name == name) found.push_back(&item);
    return found;
}

QStringList Page::texts() const {
    QStringList out;
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text) out << item.text;
    return out;
}

QStringList Page::textsNamed(QStringView name) const {
    QStringList out;
    for (const PageItem *item : findAll(name)) out << item->text;
    return out;
}

int Page::detailCount(bool fillOnly) const {
    int n = 0;
    for (const PlacedBand &b : bands)
        if (b.kind == BandKind::Detail && (!fillOnly || b.fill)) ++n;
    return n;
}

QStringList Document::textsNamed(QStringView name) const {
    QStringList out;
    for (const Page &page : pages) out << page.textsNamed(name);
    return out;
}

QString Document::describeTexts() const {
    QString out;
    for (const Page &page : pages) {
        for (const PageItem &item : page.items) {
            if (item.kind != PageItem::Kind::Text) continue;
            QString text = item.text;
            text.replace(u'\n', QStringLiteral("\\n"));
            out += QStringLiteral("%1 %2 %3 %4: %5\n")
                       .arg(page.number)
                       .arg(item.rect.x(), 0, 'f', 1)
                       .arg(item.rect.y(), 0, 'f', 1)
                       .arg(item.name.isEmpty() ? QStringLiteral("-") : item.name, text);
        }
    }
    return out;
}

} // namespace qz::report
