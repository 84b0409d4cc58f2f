#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemView;

namespace qz::ui {

// Tells `chosen` of an item of `view` double clicked, once the mouse button is up again
// and the view has handled that release. What a double click opens (a modal window, most
// often) then runs outside the view's handling of the press: opened inside it, the window
// would take the release, and the view, still taking the button as down once the window
// is gone, would go on selecting the item under the pointer. A double click whose button
// is up already when it is told (a view driven without the window system) is told at once.
// The item told is the one the double click pressed, wherever the button came up, and it is
// the view's current item by then.
void chooseOnDoubleClick(QAbstractItemView *view, std::function<void(const QModelIndex &)> chosen);

} // namespace qz::ui
