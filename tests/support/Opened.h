#pragma once

#include "app/WindowOpen.h"

#include <QPointer>

namespace qz::test {

// The window of class T that the opener keeps, as the program opened it (its menu, a
// button of another window, the start-up); null while none is open.
template <class T>
QPointer<T> opened() {
    return qz::app::OpenedWindow<T>();
}

} // namespace qz::test
