// The data layer's builder of a DELETE, called by a window.
class TFmCar : public QWidget {
    void remove();
};
void TFmCar::remove() {
    conn.exec(deleteSql(QStringLiteral("Car"), QStringLiteral("CarNo")), {carNo});
}
