#pragma once

#include <QListWidget>
#include <QStringList>

namespace qz::ui {

// A list of the picture files of a folder with a small picture of each (the photo
// manager's lists). Files are shown in natural name order (letter case ignored, numbers
// as numbers); a file that cannot be read as a picture is listed with its name alone.
//   list = new qz::ui::ThumbnailList(this);
//   list->setThumbnailSize(100);
//   list->setColumns(6);
//   list->showFolder(folder, {u"jpg"_s, u"jpeg"_s});
//   connect(list, &qz::ui::ThumbnailList::chosen, this, [this](int index) { ... });   // double click, Enter
class ThumbnailList : public QListWidget {
    Q_OBJECT
public:
    explicit ThumbnailList(QWidget *parent = nullptr);

    void setThumbnailSize(int pixels);
    // 1: one picture under the other, its name beside it; more: a grid that many wide.
    void setColumns(int columns);

    // Empties the list, then shows every file of the folder whose extension (any letter case)
    // is one of `extensions` (without dots).
    void showFolder(const QString &folder, const QStringList &extensions);
    const QString &folder() const { return m_folder; }

    int itemCount() const { return count(); }
    int selectedIndex() const;   // -1 when none is selected
    void setSelectedIndex(int index);
    QString fileName(int index) const;   // full path; empty out of range
    int indexOfFile(const QString &path) const;   // -1 when absent

signals:
    // A double click or Enter on an item.
    void chosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyGrid();

    QString m_folder;
    int m_size = 100;
    int m_columns = 1;
};

} // namespace qz::ui
