// A statement whose columns and table come in with .arg() and +, the pieces words alone.
QString TFmList::listSql(const QString &columns, const QString &table) const {
    return QStringLiteral("select %1").arg(columns) + QStringLiteral(" from ") + table;
}
