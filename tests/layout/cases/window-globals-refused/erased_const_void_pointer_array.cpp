// An array of pointers to const void.
const void *s_seen[4] = {};
