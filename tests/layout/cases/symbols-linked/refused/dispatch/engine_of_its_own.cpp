// A dispatch window that opens the engine's interface itself.
#include <firebird/Interface.h>

Firebird::IProvider *Engine() { return Firebird::fb_get_master_interface()->getDispatcher(); }
