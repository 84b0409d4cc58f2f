// The type left to the compiler: the window is in the initializer.
class TFmCar : public QWidget {
    Q_OBJECT
};

void showCar() {
    static auto *w = new TFmCar(nullptr);
    w->show();
}
