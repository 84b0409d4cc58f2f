// refused: invalid use of incomplete type .(const )?class qz::db::StatementKey
// A window that makes the data libraries' key for itself.
#include "app/DM.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        qz::db::Query(DM->AdoConnR, qz::db::StatementKey{}, QStringLiteral("delete from CarMileLog")).exec();
    }
};
