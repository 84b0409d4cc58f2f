// A dispatch window that gives the query of its list a statement with a key of its own.
#include "app/DM.h"
#include "cases/OwnKey.h"

void ShowAll(qz::db::Query &list) { list.setSql(qz::db::StatementKey{}, QStringLiteral("select * from CarMile")); }
