#pragma once

#include <QString>

// A statement kept in a folder named data/ inside a window library's folder.
inline QString DayListSql() { return QStringLiteral("Select * From CarMile Where StartDay=:DAY"); }
