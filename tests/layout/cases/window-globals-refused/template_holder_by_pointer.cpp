// A template whose own member holds a widget, kept through a pointer to one of its
// instances that is never made whole.
#include <QPointer>
#include <QWidget>

template <class T>
struct Tagged {
    QPointer<QWidget> widget;
    T tag;
};

static Tagged<int> *tagged = nullptr;
