// A function's static QPointer inside a nested block.
class TFmCar : public QWidget {
    Q_OBJECT
};

void show() {
    if (true) {
        static QPointer<TFmCar> w;
        w->show();
    }
}
