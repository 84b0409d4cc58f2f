// A shared pointer to void that keeps whatever it was made from alive.
#include <memory>

std::shared_ptr<void> s_keep;
