// A function's static: the window lives for the program in the function.
#include <QWidget>

class TFmCar : public QWidget {};

TFmCar *carWindow() {
    static TFmCar *w = nullptr;
    if (!w) w = new TFmCar;
    return w;
}
