// refused: no matching function for call to .qz::db::Query::setSql\(QString\)
// A window that gives the query of its list a statement of its own.
#include "app/DM.h"

#include <QWidget>

class TFmList : public QWidget {
public:
    void BtnSearchClick() {
        QyList.setSql(QStringLiteral("select * from CarMile"));
        QyList.open();
    }
    qz::db::Query QyList{DM->AdoConnR};
};
