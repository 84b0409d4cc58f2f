// A static lambda whose capture is a window.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

void open() {
    static auto show = [car = QPointer<TFmCar>(new TFmCar)] { car->show(); };
    show();
}
