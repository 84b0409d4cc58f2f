#pragma once

#include <QString>

// Messages declared indented inside their namespace, whose source is named otherwise.
namespace qz::texts {
    QString SavedText();
}
