// A namespace-scope list of callbacks.
#include <QList>
#include <functional>

namespace {
QList<std::function<void(int)>> s_listeners;
}
