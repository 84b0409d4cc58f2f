/*
 * Defines DeletedText, the only function this folder's Texts.h declares.
 */
#include "Texts.h"

QString DeletedText() { return QStringLiteral("삭제하였습니다."); }
