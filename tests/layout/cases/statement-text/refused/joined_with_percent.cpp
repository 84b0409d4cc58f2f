// A statement joined with %, the pieces words alone.
QString TFmList::listSql(const QString &columns, const QString &table) const {
    return QStringLiteral("select ") % columns % QStringLiteral(" from ") % table;
}
