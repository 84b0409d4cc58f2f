// A plain global, brace-initialised.
#include <QWidget>

class TFmCar : public QWidget {};

TFmCar *g_car{nullptr};
