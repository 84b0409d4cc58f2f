// A static inside a lambda at file scope.
class TFmCar : public QWidget {
    Q_OBJECT
};

auto carWindow = [] {
    static TFmCar *w = new TFmCar;
    return w;
};
