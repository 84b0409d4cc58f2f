// The record module names the table; a local of its own shares a name with a window's.
KeyedTable ClientTable() {
    return {QStringLiteral("Business"), QStringLiteral("CUSTNO")};
}
bool RenameClient(Connection &conn, const QString &key, RowVersion loaded, const QString &name) {
    KeyedTable rows = ClientTable();
    return ChangeKeyedRow(conn, rows, key, loaded, {{QStringLiteral("CUSTNAME"), name}});
}
