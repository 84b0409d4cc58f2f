// A table name put into the struct a writer takes, member by member.
struct KeyedTable {
    QString table;
    QString keyColumn;
};
bool DeleteKeyedRow(Connection &conn, const KeyedTable &table, const QString &key, RowVersion shown);
class TFmClient : public QWidget {
    void remove();
};
void TFmClient::remove() {
    KeyedTable clients;
    clients.table = QStringLiteral("Business");
    clients.keyColumn = QStringLiteral("CUSTNO");
    DeleteKeyedRow(DM->AdoConnR, clients, key, shown);
}
