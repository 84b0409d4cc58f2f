// A file's own global pointer.
#include <QWidget>

class TFmCar : public QWidget {};

static TFmCar *FmCar = nullptr;

void showCar() { FmCar->show(); }
