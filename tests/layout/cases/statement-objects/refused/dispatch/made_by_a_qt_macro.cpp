// A dispatch window that writes its statement as the argument of Qt's own macro that makes
// a literal of it.
#include <QString>

QString PurgeSql() { return QString::fromLatin1(QT_STRINGIFY(delete from CarMileLog where LogDate < :DAY)); }
