// refused: no matching function for call to .qz::db::BoundSql::sqlText\(\)
// A window that changes the statement its data library handed it.
#include "app/DM.h"
#include "data/dispatch/DispatchSearch.h"

#include <QWidget>

class TFmList : public QWidget {
public:
    void BtnSearchClick() {
        qz::db::BoundSql s = DispatchGridSql({}, {});
        s.sqlText() = QStringLiteral("delete from CarMile");
        s.applyTo(QyList);
    }
    qz::db::Query QyList{DM->AdoConnR};
};
