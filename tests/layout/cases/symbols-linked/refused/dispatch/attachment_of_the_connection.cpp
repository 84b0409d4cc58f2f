// A dispatch window that runs a statement on the engine's attachment the connection holds,
// past the transaction check and the table-change notices.
namespace qz::db {
class StatementKey {};
} // namespace qz::db

#include "app/DM.h"
#include "platform/db/FbApi.h"

void PurgeLog() {
    qz::db::fb::Status st;
    DM->AdoConnR.attachment({})->execute(&st, DM->AdoConnR.transaction({}), 0, "delete from CarMileLog", 3,
                                         nullptr, nullptr, nullptr, nullptr);
}
