// The older alias, declared in one place and used in another.
#include <QWidget>

class TFmCar : public QWidget {};

typedef TFmCar *CarPtr;
namespace {
CarPtr s_car = nullptr;
}

void showCar() { s_car->show(); }
