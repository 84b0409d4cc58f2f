// One pointer shared by every file that includes the header.
#pragma once
#include <QPointer>
#include <QWidget>

class TFmCar : public QWidget {};

inline QPointer<TFmCar> FmCar;
