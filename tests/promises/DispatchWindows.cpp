// The dispatch windows' writes.

#include "SavingWindows.h"

namespace qz::test {

QList<SavingWindow> DispatchSavingWindows() { return {}; }

} // namespace qz::test
