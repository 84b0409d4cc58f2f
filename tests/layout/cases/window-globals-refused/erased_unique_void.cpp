// A unique pointer to void with a deleter of its own, which frees whatever it was given.
#include <memory>

void dropAny(void *) {}
std::unique_ptr<void, void (*)(void *)> s_held(nullptr, dropAny);
