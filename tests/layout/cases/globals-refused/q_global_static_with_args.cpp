// Qt's macro for a global, given arguments.
class TFmCar : public QWidget {
    Q_OBJECT
};

Q_GLOBAL_STATIC_WITH_ARGS(QPointer<TFmCar>, carWindow, (nullptr))
