// A helper that hands the table it is given on to a writer writes too.
bool KeepRow(Connection &conn, QStringView tbl, const ColumnValues &values, const QString &key) {
    return Persist(conn, tbl.toString(), values, key) > 0;
}
