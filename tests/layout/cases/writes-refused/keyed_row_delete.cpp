// The shared delete of keyed rows, handed the window's table.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

bool DeleteKeyedRow(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key);
void TFmClient::BtnSaveClick() {
    DeleteKeyedRow(this, QStringLiteral("Business"), QStringLiteral("CustNo"), key);
}
