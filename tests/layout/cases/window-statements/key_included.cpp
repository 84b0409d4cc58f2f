// refused: platform/db/key/StatementKey.h: No such file
// A window that reaches for the data libraries' key.
#include "platform/db/key/StatementKey.h"
#include "app/DM.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() { qz::db::Query(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("delete from CarMileLog")).exec(); }
};
