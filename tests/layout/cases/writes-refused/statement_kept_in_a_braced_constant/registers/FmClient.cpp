// A window runs the braced constant's delete through its own query.
class TFmClient : public QWidget {
    void remove();
};
void TFmClient::remove() {
    Query q(conn, kDeleteClient);
    q.exec();
}
