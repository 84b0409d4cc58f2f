// A dispatch window's file in a folder named data/ inside the window library's folder:
// only the data libraries' own files hold statements.
#include <QString>

#define QZ_SQL(...) QStringLiteral(#__VA_ARGS__)

QString CarListSql() { return QZ_SQL(select CarNo from Car order by CarNo); }
