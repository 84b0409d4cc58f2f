// A dispatch window that defines the data libraries' key itself and claims rows of a table
// text of its own with it, and reads a "row version" that counts another table's rows.
namespace qz::db {
class StatementKey {};
} // namespace qz::db

#include "app/DM.h"
#include "platform/db/RowVersion.h"

qint64 UserCount() {
    return qz::db::CurrentRowVersion({}, DM->AdoConnR,
                                     QStringLiteral("CarMile where 0=1 union all select cast(count(*) as bigint) from USERID"),
                                     QStringLiteral("1"), 1)
        .number;
}

void HoldEveryUser() {
    qz::db::ClaimLoadedRow({}, DM->AdoConnR, QStringLiteral("USERID where 1=1 or ID"), QStringLiteral("ID"),
                           QStringLiteral("A1"), qz::db::RowVersion{1});
}
