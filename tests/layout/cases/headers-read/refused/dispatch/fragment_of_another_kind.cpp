// A dispatch window that includes a fragment of its source kept in a file of another kind
// (.inc), which a reader of headers and sources would pass by.
#include <QString>

#include "cases/DayList.inc"
