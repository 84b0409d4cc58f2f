// refused: no matching function for call to .qz::db::BoundSql::BoundSql\(QString\)
// A window that makes a statement with its values for a grid or a report.
#include "app/DM.h"
#include "platform/db/BoundSql.h"

#include <QWidget>

class TFmList : public QWidget {
public:
    void BtnSearchClick() {
        const qz::db::BoundSql all(QStringLiteral("select * from CarMile"));
        all.applyTo(QyList);
    }
    qz::db::Query QyList{DM->AdoConnR};
};
