// A dispatch window, of a library defined in its folder's own CMakeLists.txt, that gives
// the query of its list a statement with a key of its own.
namespace qz::db {
class StatementKey {};
} // namespace qz::db

#include "app/DM.h"

void ShowAllRows(qz::db::Query &list) { list.setSql(qz::db::StatementKey{}, QStringLiteral("select * from CarMile")); }
