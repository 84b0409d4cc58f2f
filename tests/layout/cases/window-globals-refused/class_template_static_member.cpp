// A class template's static member, made with a window.
#include <QWidget>

class TFmCar : public QWidget {};

template <class W>
struct One {
    static inline W *window = nullptr;
};

void print() {
    if (!One<TFmCar>::window) One<TFmCar>::window = new TFmCar;
}
