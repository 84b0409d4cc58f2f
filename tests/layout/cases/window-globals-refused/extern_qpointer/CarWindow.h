// The older form: a window pointer declared for other files.
#pragma once
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

extern QPointer<TFmCar> FmCar;
