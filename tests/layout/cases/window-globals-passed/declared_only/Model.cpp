/*
 * Makes a new TCarModel on the heap; the caller owns it.
 */
#include "Model.h"

TCarModel *makeModel() { return new TCarModel; }
