// An anonymous block that writes.
class TFmCar : public QWidget {
    void save();
};
void TFmCar::save() {
    Query(conn, QStringLiteral("execute block as begin delete from CarGubun where Gubun = ''; end")).exec();
}
