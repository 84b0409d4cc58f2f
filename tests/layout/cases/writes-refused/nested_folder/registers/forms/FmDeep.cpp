// A window file two folders deep.
class TFmDeep : public QWidget {
    void save();
};
void TFmDeep::save() {
    Query(conn, QStringLiteral("insert into Car (CarNo) values (:N)")).exec();
}
