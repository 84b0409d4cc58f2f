// Functions that take or give windows hold none.
class TFmCar : public QWidget {
    Q_OBJECT
};

TFmCar *OpenCar(QWidget *parent = nullptr);
static TFmCar *make();
static void showCar(TFmCar *w);
TFmCar *later();
