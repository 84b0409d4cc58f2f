#include "app/WindowOpen.h"

#include <QHash>

namespace qz::app {

namespace {
QHash<QString, WindowOpenFn> &openers() {
    static QHash<QString, WindowOpenFn> table;
    return table;
}
} // namespace

void RegisterWindow(const QString &className, WindowOpenFn open) { openers().insert(className, std::move(open)); }

void UnregisterWindows() { openers().clear(); }

bool WindowRegistered(const QString &className) { return openers().contains(className); }

bool OpenWindow(const QString &className, const WindowArgs &args) {
    const auto it = openers().constFind(className);
    if (it == openers().constEnd()) return false;
    // A copy: the window opened may replace the table's entries while it runs modally.
    const WindowOpenFn open = it.value();
    open(args);
    return true;
}

} // namespace qz::app
