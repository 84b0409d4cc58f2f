// A variable template: its type is seen where it is used.
#include <QWidget>

class TFmCar : public QWidget {};

template <class W>
W *s_open = nullptr;

void print() {
    if (!s_open<TFmCar>) s_open<TFmCar> = new TFmCar;
    s_open<TFmCar>->show();
}
