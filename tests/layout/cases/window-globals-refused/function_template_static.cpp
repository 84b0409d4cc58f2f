// A function template's static: each instance has one, of the type it was made with.
#include <QWidget>

class TFmCar : public QWidget {};

template <class W>
W *oneOf() {
    static W *w = nullptr;
    if (!w) w = new W;
    return w;
}

void print() { oneOf<TFmCar>()->show(); }
