#pragma once

#include <QString>

// A message with a default argument in braces, whose source is named otherwise.
QString SavedText(const QString &what = {});
