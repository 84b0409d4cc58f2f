// A std::any.
#include <any>

std::any s_last;
