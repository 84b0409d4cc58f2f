// The last windows opened, in an array.
#include <QWidget>

class TFmCar : public QWidget {};

static TFmCar *recent[4] = {};
