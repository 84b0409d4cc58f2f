// A statement streamed with <<, the pieces words alone.
QString TFmList::listSql(const QString &columns, const QString &table) const {
    QString sql;
    QTextStream(&sql) << "select " << columns << " from " << table;
    return sql;
}
