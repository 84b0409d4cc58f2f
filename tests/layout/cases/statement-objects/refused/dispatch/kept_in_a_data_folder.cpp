// A dispatch window that takes its statement from a header in a data/ folder of its own.
#include "cases/data/DayList.h"

QString DayList() { return DayListSql(); }
