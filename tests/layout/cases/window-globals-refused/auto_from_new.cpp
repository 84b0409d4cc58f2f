// The type left to the compiler: the window is in the initializer.
#include <QWidget>

class TFmCar : public QWidget {};

void showCar() {
    static auto *w = new TFmCar;
    w->show();
}
