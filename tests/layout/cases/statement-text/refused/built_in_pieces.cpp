// A statement built line by line, each piece added on to the last.
QString TFmLog::logSql() const {
    QString sql = QStringLiteral("Select * ");
    sql += QStringLiteral("From CarMileLog ");
    sql += QStringLiteral("Where StartDay>=:D1");
    return sql;
}
