#pragma once

#include <QString>

// Messages whose source is named otherwise.
QString SavedText();
QString ListNotReadText(const QString &done,
                        int rows);
