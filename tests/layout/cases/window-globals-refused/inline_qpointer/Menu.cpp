#include "CarWindow.h"
