// A function-local registry of callbacks, each of which may capture a window.
#include <QHash>
#include <QString>
#include <functional>

QHash<QString, std::function<void()>> &refreshers() {
    static QHash<QString, std::function<void()>> all;
    return all;
}
