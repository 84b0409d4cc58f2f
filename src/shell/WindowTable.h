#pragma once

#include "app/WindowOpen.h"

#include <QList>
#include <QString>

class QWidget;
class WindowPlacer;

// How a window of the table shows when it is opened without arguments (as its menu
// entry or speed button opens it).
enum class WindowShows {
    InWorkspace,   // a child of the main window's workspace
    OwnWindow,     // a window of its own beside the frame
    Dialog,        // a modal dialog, over the window that opened it
    Nothing,       // no window: the name runs an output of the window that asks
};

// A window of the table as the rest of the program knows it.
struct TableWindow {
    QString className;     // the name it is opened and kept by ("TFmCarRun")
    WindowShows shows;
    bool tab;              // it has a tab in the tab bar while it is open
    QString tabCaption;    // the tab's text; empty: the window's own caption
};

// The work windows of the program, in the table's order: every window the menus, the
// speed bar and the windows themselves open is a row of this one table.
QList<TableWindow> TableWindows();

// Tells the window opener how each window of the table is created and placed (through
// `windows`, which must outlive the registrations: the main window unregisters them
// when it goes).
void RegisterWorkWindows(WindowPlacer &windows);

// The window of a row made as its opener makes it from `args`, neither placed nor
// shown; null for a name that makes no window. The caller owns it.
QWidget *MakeTableWindow(const QString &className, const qz::app::WindowArgs &args = {}, QWidget *parent = nullptr);
