// refused: invalid use of incomplete type .(const )?class qz::db::StatementKey
// A window that forges the data libraries' key from any object by a cast: the key is taken
// by value, and a window sees the class only declared.
#include "app/DM.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        const int any = 0;
        qz::db::Query(DM->AdoConnR, *reinterpret_cast<const qz::db::StatementKey *>(&any),
                      QStringLiteral("delete from CarMileLog")).exec();
    }
};
