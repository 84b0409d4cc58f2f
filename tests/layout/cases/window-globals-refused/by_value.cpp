// A window held by value for the life of the program.
#include <QWidget>

class TFmCar : public QWidget {};

TFmCar carWindowItself;
