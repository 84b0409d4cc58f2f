// A thread_local callback.
#include <functional>

thread_local std::function<bool()> t_check;
