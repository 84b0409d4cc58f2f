// The window kit builds the statement of a window's fields.
QString ColumnFields::insertSql(const QString &table) const {
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns().join(u','), params().join(u','));
}
