// A table name filled into the writer's struct by a function of the window's file.
struct KeyedTable {
    QString table;
    QString keyColumn;
};
bool DeleteKeyedRow(Connection &conn, const KeyedTable &table, const QString &key, RowVersion shown);

namespace {
KeyedTable clients() {
    return {QStringLiteral("Business"), QStringLiteral("CUSTNO")};
}
}
class TFmClient : public QWidget {
    void remove();
};
void TFmClient::remove() {
    DeleteKeyedRow(conn, clients(), key, shown);
}
