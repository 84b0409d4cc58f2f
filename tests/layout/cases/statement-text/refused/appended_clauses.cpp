// Select text grown with +=, a clause to a line.
QString TFmLog::logSql() const {
    QString sql = QStringLiteral("Select * ");
    sql += QStringLiteral("From CarMileLog ");
    sql += QStringLiteral("Where StartDay>=:D1");
    return sql;
}
