// The window takes the table from the record module and hands the writer its values
// braced; it names tables only for what it reads.
ListForm listOf() {
    return {QStringLiteral("Business"), QStringLiteral("거래처")};
}
void TFmClient::fill() {
    ListForm rows;
    rows.table = QStringLiteral("Business");
    m_keyed = ClientTable();
}
void TFmClient::save() {
    ChangeKeyedRow(conn, m_keyed, key, loaded, {{QStringLiteral("CUSTNAME"), name}});
}
