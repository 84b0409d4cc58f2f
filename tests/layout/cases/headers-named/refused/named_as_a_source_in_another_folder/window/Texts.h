#pragma once

#include <QString>

// Messages whose source beside them is named otherwise; the Texts.cpp of another folder is
// not theirs.
QString SavedText();
