// A tree checked out under a folder named platform/db: a window of it writes all the
// same, whatever lies above the tree.
class TFmClient : public QWidget {
    void save();
};
void TFmClient::save() {
    Query(conn, QStringLiteral("delete from Business where CustNo=:K")).exec();
}
