/*
 * Defines Entry::Save with an empty body, and EntryText returning a fixed literal.
 */
#include "Entry.h"

void Entry::Save() {}

QString EntryText() { return QStringLiteral("입력"); }
