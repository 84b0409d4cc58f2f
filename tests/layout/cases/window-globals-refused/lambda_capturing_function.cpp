// A static lambda that captures a std::function.
#include <functional>

std::function<void()> makeRefresh();

auto s_refresh = [f = makeRefresh()] { f(); };
