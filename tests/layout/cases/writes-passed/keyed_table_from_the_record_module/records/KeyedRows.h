/* Carries a table and its key column to ChangeKeyedRow. */
struct KeyedTable {
    QString table;
    QString keyColumn;
};
bool ChangeKeyedRow(Connection &conn, const KeyedTable &table, const QString &key, RowVersion loaded,
                    const ColumnValues &values);
