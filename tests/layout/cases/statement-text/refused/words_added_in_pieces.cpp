// A statement whose pieces are single words, none of them a statement alone.
QString TFmLog::logSql(const QString &table) const {
    QString sql = "Select ";
    sql += "* ";
    sql += "From " + table;
    sql += " Where ";
    sql += "LogDate";
    return sql;
}
