/*
 * Defines SavedText from this folder's Texts.h, returning a fixed message literal.
 */
#include "Texts.h"

QString SavedText() { return QStringLiteral("저장하였습니다."); }
