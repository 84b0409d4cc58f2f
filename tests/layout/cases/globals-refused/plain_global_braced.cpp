// A plain global, brace-initialised.
class TFmCar : public QWidget {
    Q_OBJECT
};

TFmCar *g_car{nullptr};
