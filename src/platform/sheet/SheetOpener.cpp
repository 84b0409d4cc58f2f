/*
 * Opens a finished spreadsheet file with the desktop's program unless a test script is active. The
 * script state is one shared static: a Script instance switches it on for its lifetime, and open()
 * then only records the path and returns the scripted answer.
 */
#include "platform/sheet/SheetOpener.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace qz::sheet {

namespace {

// The defaults match the no-script case: inactive, with a program reported as installed.
struct ScriptState {
    bool active = false;
    bool installed = true;
    QStringList opened;
};

ScriptState &script() {
    static ScriptState s;
    return s;
}

const QString kXlsxMime = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// Asks the desktop's MIME database for the program that opens .xlsx files. Without
// xdg-mime the desktop is asked directly when the file is opened.
bool desktopHasSpreadsheetProgram() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Without xdg-mime nothing can be checked, so the answer is yes and openUrl decides.
    if (xdgMime.isEmpty()) return true;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), kXlsxMime});
    // A query that runs past five seconds is killed and, like a missing tool, taken as yes.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    // A program counts as known only when the query succeeds and prints a non-empty name.
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool Opener::open(const QString &filePath) {
    ScriptState &s = script();
    if (s.active) {
        s.opened << filePath;
        return s.installed;
    }
    const QString platform = QGuiApplication::platformName();
    // Headless platforms have no desktop to hand the file to.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    if (!desktopHasSpreadsheetProgram()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

Opener::Script::Script(bool programInstalled) {
    ScriptState &s = script();
    s.active = true;
    s.installed = programInstalled;
    s.opened.clear();
}

// Resets to the defaults, so a later test starts without a script.
Opener::Script::~Script() {
    ScriptState &s = script();
    s.active = false;
    s.installed = true;
    s.opened.clear();
}

void Opener::Script::setProgramInstalled(bool installed) { script().installed = installed; }
QStringList Opener::Script::opened() { return script().opened; }
bool Opener::Script::active() { return script().active; }

} // namespace qz::sheet
