// A dispatch window with a statement made by a macro, whose handler deleteRows() names the
// words of the next file's statement; compiled in one batch with it, the next file's
// statement must be named there, not here.
#include <QString>

#define QZ_SQL(...) QStringLiteral(#__VA_ARGS__)

class TFmDayList {
public:
    QString listSql() const { return QZ_SQL(select CarNo from CarMile where StartDay = :StartDay); }
    void deleteRows() {}
};

QString DayListSql() { return TFmDayList().listSql(); }
