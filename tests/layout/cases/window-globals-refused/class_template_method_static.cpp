// A static of a class template's member function, in the instance made with a window.
#include <QWidget>

class TFmCar : public QWidget {};

template <class W>
struct Keeper {
    W *window() {
        static W *w = nullptr;
        if (!w) w = new W;
        return w;
    }
};

void print() { Keeper<TFmCar>().window()->show(); }
