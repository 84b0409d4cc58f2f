class TFmCar : public QWidget {
    void remove();
};
void TFmCar::remove() {
    Query q(conn, Statements::kRemove);
    q.exec();
}
