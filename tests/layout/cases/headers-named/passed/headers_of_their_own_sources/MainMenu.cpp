// The window's menu, a part of Main.cpp kept apart.

#include "Main.h"

void Main::BuildMenu() {}
