/*
 * The constructor calls BuildMenu, which MainMenu.cpp defines with an empty body.
 */
#include "Main.h"

Main::Main() { BuildMenu(); }
