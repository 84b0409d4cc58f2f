#pragma once

#include <QString>

// A message marked to be used, declared in a header whose source is named otherwise.
[[nodiscard]] QString SavedText();
