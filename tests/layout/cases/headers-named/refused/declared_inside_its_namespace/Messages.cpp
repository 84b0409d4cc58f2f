/*
 * Defines qz::texts::SavedText, which returns a fixed message literal.
 */
#include "Texts.h"

namespace qz::texts {

QString SavedText() { return QStringLiteral("저장하였습니다."); }

} // namespace qz::texts
