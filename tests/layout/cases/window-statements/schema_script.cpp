// refused: no matching function for call to .qz::db::Schema::apply\(qz::db::Connection&, QString\)
// A window that runs a statement of its own as a script of the database's schema.
#include "app/DM.h"
#include "platform/db/Schema.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() { qz::db::Schema::apply(DM->AdoConnR, QStringLiteral("delete from CarMileLog")); }
};
