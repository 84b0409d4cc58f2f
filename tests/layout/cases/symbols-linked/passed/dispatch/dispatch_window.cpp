// A dispatch window reads the rows its data library opened for it, asks its data library,
// saves in one transaction and shows its message boxes.
#include "app/DM.h"
#include "data/dispatch/CarMileRecord.h"
#include "data/dispatch/DispatchSearch.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

qint64 ShowDay(QWidget *window, qz::db::Query &list, const QString &day) {
    if (IsDayDispatched(DM->AdoConnR, day)) qz::ui::MessageBox::information(window, day, QStringLiteral("배차"));
    qz::db::Transaction t(DM->AdoConnR);
    DispatchGridSql({}, {}).applyTo(list);
    list.open();
    qint64 total = 0;
    for (list.first(); !list.eof(); list.next()) total += list.field(QStringLiteral("REQKEUM")).asMoney();
    t.commit();
    return total;
}
