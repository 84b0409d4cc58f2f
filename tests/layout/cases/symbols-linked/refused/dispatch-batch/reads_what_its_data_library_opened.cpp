// passes: a dispatch window of the same batch that reads the rows its data library opened
// for it; only the two files that run statements with a key of their own are named.
#include "app/DM.h"
#include "data/dispatch/CarMileRecord.h"
#include "data/dispatch/DispatchSearch.h"

qint64 DayTotal(qz::db::Query &list, const QString &day) {
    if (!IsDayDispatched(DM->AdoConnR, day)) return 0;
    DispatchGridSql({}, {}).applyTo(list);
    list.open();
    qint64 total = 0;
    for (list.first(); !list.eof(); list.next()) total += list.field(QStringLiteral("REQKEUM")).asMoney();
    return total;
}
