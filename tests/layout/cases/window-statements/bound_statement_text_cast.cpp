// refused: invalid .const_cast. of an rvalue of type .QString.
// A window that casts the const away from the text of its data library's statement, to
// write a statement of its own over it: the text is handed out as a copy.
#include "app/DM.h"
#include "data/dispatch/DispatchSearch.h"

#include <QWidget>

class TFmList : public QWidget {
public:
    void BtnSearchClick() {
        const qz::db::BoundSql s = DispatchGridSql({}, {});
        const_cast<QString &>(s.sql()) = QStringLiteral("delete from CarMile");
        s.applyTo(QyList);
    }
    qz::db::Query QyList{DM->AdoConnR};
};
