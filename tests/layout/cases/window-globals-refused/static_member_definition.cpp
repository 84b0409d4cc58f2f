// The static member defined out of the class.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

class Holder {
    static QPointer<TFmCar> s_car;
};
QPointer<TFmCar> Holder::s_car;
