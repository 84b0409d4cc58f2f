// The condition of a statement built elsewhere, on qualified names.
QString TFmList::condition() const { return QStringLiteral(" where A.StartDay between ") + from + QStringLiteral(" and ") + to; }
