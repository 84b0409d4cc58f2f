// Select text grown with += one word at a time, no word a statement alone.
QString TFmLog::logSql(const QString &table) const {
    QString sql = "Select ";
    sql += "* ";
    sql += "From " + table;
    sql += " Where ";
    sql += "LogDate";
    return sql;
}
