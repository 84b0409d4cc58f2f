// The older form: a window pointer declared for other files.
class TFmCar : public QWidget {
    Q_OBJECT
};

extern QPointer<TFmCar> FmCar;
