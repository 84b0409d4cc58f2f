// A widget held by a member of the holder's base.
#include <QPointer>
#include <QWidget>

struct Base {
    QPointer<QWidget> widget;
};
struct Derived : Base {
    int count = 0;
};

static Derived derived;
