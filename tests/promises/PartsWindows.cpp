// The parts windows' writes.

#include "SavingWindows.h"

namespace qz::test {

QList<SavingWindow> PartsSavingWindows() { return {}; }

} // namespace qz::test
