// A task kept to run later, whose callable captured what it was given.
#include <future>

std::packaged_task<void()> s_later;
