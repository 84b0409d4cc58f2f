// refused: no matching function for call to .qz::db::Query::Query\(qz::db::Connection&, QString\)
// A window that runs a statement of its own.
#include "app/DM.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        qz::db::Query q(DM->AdoConnR, QStringLiteral("delete from CarMileLog"));
        q.exec();
    }
};
