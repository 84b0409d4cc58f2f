// A pointer to a std::function, made on the heap.
#include <functional>

std::function<void()> *s_hook = nullptr;
