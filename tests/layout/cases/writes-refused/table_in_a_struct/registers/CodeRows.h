// A writer that takes its table inside a struct.
struct CodeTable {
    QString table;
    QString nameColumn;
};
QString WriteCodeRow(Connection &conn, const CodeTable &t, const QString &name);
