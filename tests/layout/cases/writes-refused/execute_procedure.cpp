// A procedure that writes.
class TFmClient : public QWidget {
    Q_OBJECT
public:
    void BtnSaveClick();
};

void TFmClient::BtnSaveClick() {
    Query(conn, QStringLiteral("execute procedure SET_BALANCE(:N)")).exec();
}
