// Qt's macro for a global.
class TFmCar : public QWidget {
    Q_OBJECT
};

Q_GLOBAL_STATIC(QPointer<TFmCar>, carWindow)
