// A static inside a lambda at file scope.
#include <QWidget>

class TFmCar : public QWidget {};

auto carWindow = [] {
    static TFmCar *w = new TFmCar;
    return w;
};
