// A file's own global pointer.
class TFmCar : public QWidget {
    Q_OBJECT
};

static TFmCar *FmCar = nullptr;
