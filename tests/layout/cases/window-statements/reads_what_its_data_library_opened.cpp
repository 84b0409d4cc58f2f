// builds
// A window reads the rows its data library opened for it, hands a statement of its
// data library on, and names its keys and widgets as it likes.
#include "app/DM.h"
#include "data/dispatch/DispatchSearch.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QWidget>

class TFmList : public QWidget {
public:
    TFmList() {
        new QShortcut(QKeySequence(QStringLiteral("Delete")), this);
        (new QLabel(this))->setObjectName(QStringLiteral("Update"));
    }
    void BtnSearchClick() {
        DispatchGridSql({}, {}).applyTo(QyList);
        QyList.open();
        for (QyList.first(); !QyList.eof(); QyList.next()) m_total += QyList.field(QStringLiteral("REQKEUM")).asMoney();
    }
    qz::db::Query QyList{DM->AdoConnR};
    qint64 m_total = 0;
};
