// An attribute in front of the declaration.
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

[[maybe_unused]] static QPointer<TFmCar> s_car;
