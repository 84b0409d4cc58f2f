// A static lambda that captures a window by reference.
#include <QWidget>

class TFmCar : public QWidget {};

void open(TFmCar &car) {
    static auto raise = [&car] { car.raise(); };
    raise();
}
