// Firebird's upsert.
class TFmCar : public QWidget {
    void save();
};
void TFmCar::save() {
    // Updates the CarGubun row matching Gubun, or inserts one if none matches.
    Query(conn, QStringLiteral("update or insert into CarGubun (Gubun) values (:G) matching (Gubun)")).exec();
}
