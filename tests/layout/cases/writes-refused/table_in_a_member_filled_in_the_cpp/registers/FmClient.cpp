// ...is given the table name in its .cpp.
TFmClient::TFmClient(QWidget *parent) : QWidget(parent) {
    m_rows.table = QStringLiteral("Business");
    m_rows.keyColumn = QStringLiteral("CUSTNO");
}
void TFmClient::remove() {
    DeleteKeyedRow(conn, m_rows, key, shown);
}
