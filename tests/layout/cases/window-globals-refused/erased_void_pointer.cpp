// A pointer to void, the window cast away.
static void *s_window = nullptr;
