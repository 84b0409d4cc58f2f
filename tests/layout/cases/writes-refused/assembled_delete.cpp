// A statement assembled from its first word and a table name.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    const QString sql = QStringLiteral("delete ") + QStringLiteral("from ") + table;
}
