// A table name filled into the writer's struct as a braced temporary at the call.
struct KeyedTable {
    QString table;
    QString keyColumn;
};
bool DeleteKeyedRow(Connection &conn, const KeyedTable &table, const QString &key, RowVersion shown);

class TFmClient : public QWidget {
    void remove();
};
void TFmClient::remove() {
    DeleteKeyedRow(conn, {QStringLiteral("Business"), QStringLiteral("CUSTNO")}, key, shown);
}
