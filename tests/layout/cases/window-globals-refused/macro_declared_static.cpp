// A macro that declares the static.
#include <QWidget>

class TFmCar : public QWidget {};

#define QZ_ONE_OF(W) static W *the##W = nullptr
QZ_ONE_OF(TFmCar);

void print() { theTFmCar->show(); }
