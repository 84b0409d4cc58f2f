// A dispatch window that asks the data layer's engine helpers, which take no key, for the
// engine's utilities.
#include "platform/db/FbApi.h"

Firebird::IUtil *EngineUtilities() { return qz::db::fb::util(); }
