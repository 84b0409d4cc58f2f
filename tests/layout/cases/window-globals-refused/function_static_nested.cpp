// A function's static QPointer inside a nested block.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

void show(bool now) {
    if (now) {
        static QPointer<TFmCar> w;
        w->show();
    }
}
