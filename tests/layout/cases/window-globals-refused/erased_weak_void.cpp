// A weak pointer to void, which gives back whatever it was made from while it lives.
#include <memory>

std::weak_ptr<void> s_seen;
