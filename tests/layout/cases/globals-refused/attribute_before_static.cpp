// An attribute in front of the declaration.
class TFmCar : public QWidget {
    Q_OBJECT
};

[[maybe_unused]] static QPointer<TFmCar> s_car;
