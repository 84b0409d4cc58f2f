// refused: parameter 1 of .qz::db::RowVersion qz::db::CurrentRowVersion\(StatementKey, .* has incomplete type .qz::db::StatementKey.
// A window that asks for the version of a "row" of a table text of its own: the statement
// it goes into reads whatever the text says (here how many user IDs there are).
#include "app/DM.h"
#include "platform/db/RowVersion.h"

#include <QWidget>

class TFmPeek : public QWidget {
public:
    qint64 BtnPeekClick() {
        return qz::db::CurrentRowVersion(DM->AdoConnR,
                                         QStringLiteral("CarMile where 0=1 union all select cast(count(*) as bigint) from USERID"),
                                         QStringLiteral("1"), 1)
            .number;
    }
};
