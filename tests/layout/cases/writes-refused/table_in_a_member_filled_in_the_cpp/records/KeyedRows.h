/* The table and key column pair that DeleteKeyedRow takes. */
struct KeyedTable {
    QString table;
    QString keyColumn;
};
bool DeleteKeyedRow(Connection &conn, const KeyedTable &table, const QString &key, RowVersion shown);
