// One per thread is still a global.
#include <QWidget>

class TFmCar : public QWidget {};

thread_local TFmCar *current = nullptr;
