/*
 * Makes a new parentless TFmCar window; the caller owns it.
 */
#include "Car.h"

TFmCar *makeCar() { return new TFmCar; }
