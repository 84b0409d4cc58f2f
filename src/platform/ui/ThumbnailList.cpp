/*
 * Lists the picture files of one folder as items whose text is the file name and whose
 * Qt::UserRole data is the full path; fileName and indexOfFile read that path back. applyGrid
 * switches between a single-column list and a wrapping icon grid whose cell width is derived from
 * the viewport width, so the grid is recomputed on each resize. Both a double click and Enter emit
 * chosen with the item's row.
 */
#include "platform/ui/ThumbnailList.h"

#include "platform/os/FileNames.h"
#include "platform/ui/DoubleClick.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>

#include <algorithm>

namespace qz::ui {

ThumbnailList::ThumbnailList(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    chooseOnDoubleClick(this, [this](const QModelIndex &index) { emit chosen(index.row()); });
    applyGrid();
}

void ThumbnailList::setThumbnailSize(int pixels) {
    m_size = pixels;
    applyGrid();
}

void ThumbnailList::setColumns(int columns) {
    m_columns = qMax(1, columns);
    applyGrid();
}

void ThumbnailList::applyGrid() {
    setIconSize(QSize(m_size, m_size));
    if (m_columns == 1) {
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        // An empty size drops the grid, so list mode sizes each row by its item.
        setGridSize(QSize());
    } else {
        setViewMode(QListView::IconMode);
        setWrapping(true);
        // The viewport width, less a 4-pixel margin, is shared among the columns but never below
        // the picture plus 8: a 604-pixel viewport with 6 columns of 100-pixel pictures gives 100,
        // raised to 108.
        const int width = qMax(m_size + 8, (viewport()->width() - 4) / m_columns);
        // Leaves room for two lines of name under the picture, plus 8 pixels.
        setGridSize(QSize(width, m_size + fontMetrics().height() * 2 + 8));
    }
}

void ThumbnailList::resizeEvent(QResizeEvent *event) {
    QListWidget::resizeEvent(event);
    // Only the grid cells depend on the viewport width; list mode needs nothing.
    if (m_columns > 1) applyGrid();
}

void ThumbnailList::showFolder(const QString &folder, const QStringList &extensions) {
    clear();
    m_folder = folder;
    // An empty folder leaves the list empty, with folder() empty too.
    if (folder.isEmpty()) return;
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
    for (const QFileInfo &f : entries)
        for (const QString &ext : extensions)
            if (f.suffix().compare(ext, Qt::CaseInsensitive) == 0) {
                names << f.fileName();
                // One match is enough; without the break, a file matching two extensions that
                // differ only in letter case would be listed twice.
                break;
            }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return qz::os::compareNatural(a, b) < 0; });
    const QDir dir(folder);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        auto *item = new QListWidgetItem(name, this);
        item->setData(Qt::UserRole, path);
        item->setToolTip(name);
        // Only the small picture is decoded: a folder of camera pictures stays quick to show.
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        // A size the reader cannot tell skips the scaling, and the picture is decoded at full
        // size.
        if (full.isValid() && !full.isEmpty()) reader.setScaledSize(full.scaled(m_size, m_size, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        // An unreadable picture still keeps its item, with the name alone.
        if (!image.isNull()) item->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

int ThumbnailList::selectedIndex() const {
    const QList<QListWidgetItem *> chosenItems = selectedItems();
    return chosenItems.isEmpty() ? -1 : row(chosenItems.first());
}

void ThumbnailList::setSelectedIndex(int index) {
    // Out of range only clears the selection; the current row stays where it was.
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index);
    item(index)->setSelected(true);
    scrollToItem(item(index));
}

QString ThumbnailList::fileName(int index) const {
    const QListWidgetItem *it = item(index);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

int ThumbnailList::indexOfFile(const QString &path) const {
    for (int i = 0; i < count(); ++i)
        if (fileName(i) == path) return i;
    return -1;
}

void ThumbnailList::keyPressEvent(QKeyEvent *event) {
    // Enter is consumed only when there is a current row; otherwise the list handles the key as
    // usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit chosen(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace qz::ui
