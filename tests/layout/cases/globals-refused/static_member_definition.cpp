// The static member defined out of the class.
class TFmCar : public QWidget {
    Q_OBJECT
};

class Holder {
    static QPointer<TFmCar> s_car;
};
QPointer<TFmCar> Holder::s_car;
