// SQL built by the entry fields of the kit.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    const QString sql = fields.insertSql(QStringLiteral("Business"), {});
}
