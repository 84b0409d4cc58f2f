#pragma once

#include <QString>

class WindowPlacer;

// What a menu entry or speed button checks before it opens its window.
enum class Gate {
    None,
    Probe,            // the connection check first
    Options,          // top administrator or grade A, and no other window open
    UserIds,          // the connection check, then the top administrator alone (refusal: the entry's message)
    TopOnly,          // the top administrator alone (refusal: the entry's message)
    NoChildWindows,   // no work window open (refusal: the entry's message)
};

// The window an entry of the main window's menu or speed bar opens, and what it checks
// first. Each entry names its own where the menu is built (FmMainMenu.cpp).
struct EntryOpens {
    const char16_t *window;              // the class of the window it opens
    Gate gate = Gate::None;
    const char16_t *refusal = nullptr;   // what the entry says when its check refuses
    const char16_t *mode = nullptr;      // "mode" handed to the window
    const char16_t *status = nullptr;    // "status" handed to the window
};

// Runs the entries of the main window: the check, then the window.
class MenuEntries {
public:
    explicit MenuEntries(const WindowPlacer &windows);

    // An entry's check (a refusal is told over the frame), then its window.
    void Run(const EntryOpens &entry) const;

private:
    const WindowPlacer &m_windows;
};
