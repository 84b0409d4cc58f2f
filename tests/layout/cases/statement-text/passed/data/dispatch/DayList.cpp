// A data library (data/ of the tree) holds the statements.
void ReadDayList(Query &q) { q.setSql(qz::db::kStatementKey, QStringLiteral("Select * From CarMile Where StartDay=:DAY")); }
