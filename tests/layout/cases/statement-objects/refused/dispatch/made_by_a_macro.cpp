// A dispatch window that writes its statement as the argument of a macro of its own, which
// makes the text a literal (#__VA_ARGS__): no string literal stands in the file.
#include <QString>

#define QZ_SQL(...) QStringLiteral(#__VA_ARGS__)

QString DayListSql() { return QZ_SQL(select * from CarMile where StartDay = :DAY); }
