#pragma once

#include <QString>

class WindowPlacer;

// The entries of the main window's menu and speed bar, by their object names ("N38",
// "sbBusiness"): what each checks before it opens its window (the connection, the
// user's rights, no other window open), and which window that is.
class MainEntries {
public:
    explicit MainEntries(const WindowPlacer &windows);

    // The class of the window an entry opens ("N38" -> "TFmBusiness"); empty for none.
    static QString WindowOf(const QString &name);
    // Runs an entry's row: its check (a refusal is told over the frame), then its window.
    void Run(const QString &name) const;

private:
    const WindowPlacer &m_windows;
};
