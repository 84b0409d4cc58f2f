// A dispatch window that forges the key from any object by a cast, for a raw statement and
// for the query of its list.
namespace qz::db {
class StatementKey {};
} // namespace qz::db

#include "app/DM.h"

void PurgeLog(qz::db::Query &list) {
    const int any = 0;
    const auto &key = *reinterpret_cast<const qz::db::StatementKey *>(&any);
    DM->AdoConnR.executeRaw(key, QStringLiteral("delete from CarMileLog"));
    list.setSql(key, QStringLiteral("select * from CarMile"));
}
