// Members and locals without static storage.
class TFmCar : public QWidget {
    Q_OBJECT
};

class Panel : public QWidget {
    TFmCar *m_car = nullptr;
    QPointer<TFmCar> m_other;
    static TFmCar *create(QWidget *parent);
};
void f() {
    auto *w = new TFmCar;
    TFmCar *p = w;
    static int count = 0;
}
