// A record module may write: it defines no window.
qint64 ChangeTableRow(Connection &conn, const QString &table, const ColumnValues &values, const QString &keyColumn, const QVariant &key);
void StoreClient(Connection &conn) {
    Query(conn, QStringLiteral("insert into Business (CarNo) values (:N)")).exec();
    ChangeTableRow(conn, QStringLiteral("Business"), {}, QStringLiteral("CustNo"), 1);
}
