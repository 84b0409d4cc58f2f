// The accounts windows' writes.

#include "SavingWindows.h"

namespace qz::test {

QList<SavingWindow> AccountsSavingWindows() { return {}; }

} // namespace qz::test
