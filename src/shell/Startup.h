#pragma once

class QApplication;

// The program's entry sequence up to the main window's message loop.
// Returns true when the main window is shown and the loop is to run; false when
// the program ends (every failure has already shown its one message).
bool RunStartup();

// main(): the single-instance guard, the start-up, the message loop and the end.
int RunProgram(QApplication &app);

extern const char *const AppTitle;   // "QINT reze"
