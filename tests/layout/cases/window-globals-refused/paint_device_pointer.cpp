// A window kept as the other class it is built on.
#include <QWidget>

class TFmCar : public QWidget {};

static QPaintDevice *s_device = nullptr;

void keep(TFmCar *w) { s_device = w; }
