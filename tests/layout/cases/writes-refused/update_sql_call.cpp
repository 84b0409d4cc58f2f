// The data layer's builder of an UPDATE, called by a window.
class TFmCar : public QWidget {
    void save();
};
void TFmCar::save() {
    conn.exec(updateSql(QStringLiteral("Car"), columns, QStringLiteral("CarNo")), values);
}
