// A window class declared and defined in its .cpp alone.
class TFmLocal : public QDialog {
public:
    void save() { Query(conn, QStringLiteral("insert into Car (CarNo) values (:N)")).exec(); }
};
