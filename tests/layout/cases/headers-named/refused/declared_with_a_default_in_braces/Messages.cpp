/*
 * Appends a fixed message to what. With the default empty argument, the result starts with the
 * message's leading space.
 */
#include "Texts.h"

QString SavedText(const QString &what) { return what + QStringLiteral(" 저장하였습니다."); }
