// One per thread is still a global.
class TFmCar : public QWidget {
    Q_OBJECT
};

thread_local TFmCar *current = nullptr;
