#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qz::ui {

// The program's way to ask for a file to open. Tests switch it to scripted mode,
// where no dialog is shown: each request takes the next queued answer (an empty
// answer is Cancel) and is recorded with the file the dialog would have started on.
// Qt's own dialog (where the desktop offers none of its own) shows its files'
// dates and sizes in Korean, whatever the machine's locale, in columns wide enough
// for them. GUI thread only.
class FileDialog {
public:
    // The chosen file, or an empty text when the user cancelled.
    static QString openFile(QWidget *parent, const QString &caption, const QString &startFile,
                            const QString &filter);
    // A folder, or an empty text when the user cancelled. Scripted like openFile
    // (the same queue of answers; the start folder is recorded among startFiles).
    static QString chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder);
    // A file to write (asking before it replaces one), or an empty text when the
    // user cancelled. Scripted like openFile.
    static QString saveFile(QWidget *parent, const QString &caption, const QString &startFile, const QString &filter);

    class Script {
    public:
        Script() { begin(); }
        ~Script() { end(); }
        Script(const Script &) = delete;
        Script &operator=(const Script &) = delete;

        static void begin();
        static void end();
        static bool active();

        static void queueAnswer(const QString &file);
        static void queueCancel() { queueAnswer(QString()); }
        // Start files of the dialogs asked for so far, in order.
        static QStringList startFiles();
        // Requests that found no queued answer (they were cancelled). A test should expect zero.
        static int unscripted();
    };
};

} // namespace qz::ui
