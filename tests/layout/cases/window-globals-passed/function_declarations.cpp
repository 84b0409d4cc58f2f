// Functions that take or give windows hold none.
#include <QWidget>

class TFmCar : public QWidget {};

TFmCar *OpenCar(QWidget *parent = nullptr);
static TFmCar *make();
static void showCar(TFmCar *w);
TFmCar *later();
TFmCar *(*maker)() = nullptr;
