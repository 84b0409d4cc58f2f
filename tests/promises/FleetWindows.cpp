// The fleet windows' writes.

#include "SavingWindows.h"

namespace qz::test {

QList<SavingWindow> FleetSavingWindows() { return {}; }

} // namespace qz::test
