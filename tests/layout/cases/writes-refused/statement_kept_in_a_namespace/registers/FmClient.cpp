class TFmClient : public QWidget {
    void remove();
};
void TFmClient::remove() {
    Query q(conn, ClientSql::kDelete);
    q.exec();
}
