// A generic writer given a table name.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

qint64 ChangeTableRow(Connection &conn, const QString &table, const ColumnValues &values, const QString &keyColumn, const QVariant &key);
void TFmClient::BtnSaveClick() {
    ChangeTableRow(conn, QStringLiteral("Business"), values, QStringLiteral("CustNo"), key);
}
