/*
 * Declares Use, defined in Use.cpp, and brings in Width.h for its helpers.
 */
#pragma once

#include "Width.h"

class Use {
public:
    int width() const;
};
