#pragma once

class WindowPlacer;

// Tells the window opener how each work window is created and placed (through `windows`,
// which must outlive the registrations: the main window unregisters them when it goes).
void RegisterWorkWindows(WindowPlacer &windows);
