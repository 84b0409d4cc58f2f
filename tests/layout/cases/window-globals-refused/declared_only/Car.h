// The window, defined where the global is not.
#pragma once
#include <QWidget>

class TFmCar : public QWidget {};

