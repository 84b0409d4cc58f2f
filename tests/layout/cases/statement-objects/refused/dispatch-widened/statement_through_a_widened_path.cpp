// A dispatch window whose library's compile options give it the whole source tree for its
// include path (-I src), with a statement made by a macro of its own.
#include <QString>

#define QZ_SQL(...) QStringLiteral(#__VA_ARGS__)

QString PurgeSql() { return QZ_SQL(delete from CarMileLog where LogDate < :DAY); }
