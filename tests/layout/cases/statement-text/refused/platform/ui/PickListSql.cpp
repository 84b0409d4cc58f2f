// The kit is no data library: a pick list that writes its own statement is refused.
QString PickList::defaultSql() const { return QStringLiteral("select CarNo from Business where CarNo like :TEXT"); }
