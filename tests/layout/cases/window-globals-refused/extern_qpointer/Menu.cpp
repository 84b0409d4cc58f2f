/*
 * Shows the shared FmCar window only while its guarded pointer is non-null.
 */
#include "CarWindow.h"

void showCar() {
    if (FmCar) FmCar->show();
}
