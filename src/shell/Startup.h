#pragma once

class QApplication;
class TFmMain;
class QIcon;

// What the whole program shares before any window exists: the Korean fonts, Qt's
// own texts in Korean, the Korean locale whatever the machine's, the caption of
// message boxes, the windows' icon and the icon theme. The test programs call it too.
void SetUpApplication();

// The icon every window of the program carries: the title picture's crane, drawn
// by src/tools/artwork.cpp in four sizes.
QIcon ProgramIcon();

// Qt's own texts in Korean (qtbase_ko from Qt's translations folder, Debian package
// qt6-translations-l10n), with the file dialog's words it keeps under Qt 5's names.
// False when they are not installed.
bool InstallQtTranslations();

// Opens the data module's connection. The database client library takes SIGINT
// and SIGTERM for itself on its first attachment; ours are put back right after.
void OpenConnection();

// The main window as the start-up makes it before the login: hidden, and kept by
// the window opener as the one main window (the login frees it when it fails).
TFmMain *CreateMainWindow();

// The program's entry sequence up to the main window's message loop.
// Returns true when the main window is shown and the loop is to run; false when
// the program ends (every failure has already shown its one message).
bool RunStartup();

// main(): the single-instance guard, the start-up, the message loop and the end.
int RunProgram(QApplication &app);

// SIGTERM, SIGINT or SIGHUP: the open transaction is rolled back, the connection
// closed for good and every event loop left, so that the program ends through
// RunProgram's own end (exit code 0) without asking anything.
void EndOnSignal(int signalNumber);

extern const char *const AppTitle;   // "QINT reze"
