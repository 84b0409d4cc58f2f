// refused: no matching function for call to .qz::db::Connection::executeRaw\(QString\)
// A window that runs a raw statement on the connection.
#include "app/DM.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() { DM->AdoConnR.executeRaw(QStringLiteral("delete from CarMileLog")); }
};
