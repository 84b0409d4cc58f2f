// A window kept in a scoped pointer of Qt's.
#include <QScopedPointer>
#include <QWidget>

class TFmCar : public QWidget {};

QScopedPointer<TFmCar> s_car;
