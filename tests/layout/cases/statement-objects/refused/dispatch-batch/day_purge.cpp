// A dispatch window that deletes a day's rows with a statement made by Qt's macro.
#include <QString>

QString PurgeSql() { return QString::fromLatin1(QT_STRINGIFY(delete from CarMile where StartDay = :StartDay)); }
