class TFmClient : public QWidget {
    void save();
};
void TFmClient::save() {
    Query q(conn, ClientUpdateSql());
    q.exec();
}
