#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qz::ui {

namespace {

struct ScriptState {
    bool active = false;
    QStringList answers;
    QStringList startFiles;
    int unscripted = 0;
};

ScriptState &state() {
    static ScriptState s;
    return s;
}

} // namespace

QString FileDialog::openFile(QWidget *parent, const QString &caption, const QString &startFile, const QString &filter) {
    ScriptState &s = state();
    if (s.active) {
        s.startFiles.append(startFile);
        if (s.answers.isEmpty()) {
            ++s.unscripted;
            return {};
        }
        return s.answers.takeFirst();
    }
    // A remembered file that is gone still gives its folder to start in.
    QString start = startFile;
    if (!start.isEmpty() && !QFileInfo::exists(start)) start = QFileInfo(start).absolutePath();
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString FileDialog::chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder) {
    ScriptState &s = state();
    if (s.active) {
        s.startFiles.append(startFolder);
        if (s.answers.isEmpty()) {
            ++s.unscripted;
            return {};
        }
        return s.answers.takeFirst();
    }
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

void FileDialog::Script::begin() {
    state() = ScriptState{};
    state().active = true;
}

void FileDialog::Script::end() { state() = ScriptState{}; }

bool FileDialog::Script::active() { return state().active; }

void FileDialog::Script::queueAnswer(const QString &file) { state().answers.append(file); }

QStringList FileDialog::Script::startFiles() { return state().startFiles; }

int FileDialog::Script::unscripted() { return state().unscripted; }

} // namespace qz::ui
