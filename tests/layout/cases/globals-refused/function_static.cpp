// A function's static: the window lives for the program in the function.
class TFmCar : public QWidget {
    Q_OBJECT
};

TFmCar *carWindow() {
    static TFmCar *w = nullptr;
    if (!w) w = new TFmCar;
    return w;
}
