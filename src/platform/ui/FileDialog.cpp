#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace qz::ui {

namespace {

struct DialogScript {
    bool active = false;
    QStringList answers;
    QStringList startFiles;
    int unscripted = 0;
};

DialogScript &dialogScript() {
    static DialogScript s;
    return s;
}

// Qt's file list words its dates and sizes by the machine's locale (often C or
// English on a Linux PC): here they follow the program's, Korean.
class ProgramLocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            if (!files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
            break;
        case 3: {
            const QDateTime modified = files->lastModified(source);
            if (modified.isValid()) return QLocale().toString(modified, QLocale::ShortFormat);
            break;
        }
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the size and date columns of its file list for "128.88 GB" and
// "10/29/81 02:02PM"; the Korean texts are wider and were cut. Each folder listed
// widens them to what it shows (never narrower, so a column the user widened stays).
void fitSizeAndDateColumns(QFileDialog &dialog) {
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *files = dialog.findChild<QFileSystemModel *>();
    if (!view || !files) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        const QAbstractItemView *items = view;   // QTreeView hides its measure of a column
        for (const int column : {1, 3}) {
            const int needed = std::max(items->sizeHintForColumn(column), view->header()->sectionSizeHint(column));
            if (view->header()->sectionSize(column) < needed) view->header()->resizeSection(column, needed);
        }
    }, Qt::QueuedConnection);
}

// In scripted mode, the next queued answer (nothing queued: Cancel); no value otherwise.
std::optional<QString> scripted(const QString &start) {
    DialogScript &s = dialogScript();
    if (!s.active) return std::nullopt;
    s.startFiles.append(start);
    if (s.answers.isEmpty()) {
        ++s.unscripted;
        return QString();
    }
    return s.answers.takeFirst();
}

// Runs the dialog as Qt's static functions do; the chosen file or folder, or nothing.
QString runDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                  QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setProxyModel(new ProgramLocaleColumns(&dialog));
    fitSizeAndDateColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString FileDialog::openFile(QWidget *parent, const QString &caption, const QString &startFile, const QString &filter) {
    if (const std::optional<QString> answer = scripted(startFile)) return *answer;
    // A remembered file that is gone still gives its folder to start in.
    QString start = startFile;
    if (!start.isEmpty() && !QFileInfo::exists(start)) start = QFileInfo(start).absolutePath();
    return runDialog(parent, caption, start, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString FileDialog::chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder) {
    if (const std::optional<QString> answer = scripted(startFolder)) return *answer;
    return runDialog(parent, caption, startFolder, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
}

QString FileDialog::saveFile(QWidget *parent, const QString &caption, const QString &startFile, const QString &filter) {
    if (const std::optional<QString> answer = scripted(startFile)) return *answer;
    return runDialog(parent, caption, startFile, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

void FileDialog::Script::begin() {
    dialogScript() = DialogScript{};
    dialogScript().active = true;
}

void FileDialog::Script::end() { dialogScript() = DialogScript{}; }

bool FileDialog::Script::active() { return dialogScript().active; }

void FileDialog::Script::queueAnswer(const QString &file) { dialogScript().answers.append(file); }

QStringList FileDialog::Script::startFiles() { return dialogScript().startFiles; }

int FileDialog::Script::unscripted() { return dialogScript().unscripted; }

} // namespace qz::ui
